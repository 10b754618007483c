#pragma once

// ProcessState plus the game's scene routes, which the screens and scene tests set for
// their stub scenes. Hold it as ProcessState is held.

#include <filesystem>

#include "game/scenes/SceneRoutes.h"
#include "support/ProcessState.h"

namespace testsupport {

class GameState : public ProcessState {
public:
  GameState() { game::SceneRoutes::Clear(); }
  explicit GameState(const std::filesystem::path& dataDir) : ProcessState(dataDir) { game::SceneRoutes::Clear(); }
  ~GameState() { game::SceneRoutes::Clear(); }
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;
};

} // namespace testsupport
