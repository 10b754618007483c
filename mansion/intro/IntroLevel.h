#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/context/GameContext.h"

namespace mansion {

class MansionIntroView;

// The intro's scripted scene: "Levels/Mansion" on the level machinery (world, actor
// builders, command factory, Lua), which lives above the mansion, so the game's
// composition names its maker at start-up. Everything it starts ends at Dispose.
class IIntroLevel {
public:
  virtual ~IIntroLevel() = default;
  // Builds the world over the view's world view and camera and runs the script.
  virtual void Start(game::GameContext& context, MansionIntroView& view) = 0;
  // Starts a dialog bubble of the script's command factory, without waiting for it.
  virtual void ShowDialog(const std::string& dialogId, const std::string& localizeId) = 0;
  // Stops the script's work and closes its Lua state; safe to call again.
  virtual void Dispose() = 0;

  using Maker = std::function<std::unique_ptr<IIntroLevel>()>;
  static void SetMaker(Maker maker);
  // Null when no maker is set (the intro then shows its scenery and waits).
  static std::unique_ptr<IIntroLevel> Make();
};

} // namespace mansion
