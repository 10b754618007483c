#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"
#include "framework/Callback.h"

namespace engine {
class Engine;
class SceneLoader;
} // namespace engine

namespace app {

// Finds the first frame in which the game answers a touch: the frame a level's play starts
// in (a first start goes straight into level 1), or the first frame the home screen is up
// (a returning player lands there), uncovered by the loading screen. The start-up benchmark
// runs the game to that frame.
class FirstInteractiveFrame {
public:
  FirstInteractiveFrame(engine::Engine& engine, engine::SceneLoader& loader, bool quitWhenReached);
  ~FirstInteractiveFrame();
  FirstInteractiveFrame(const FirstInteractiveFrame&) = delete;
  FirstInteractiveFrame& operator=(const FirstInteractiveFrame&) = delete;

  bool Reached() const { return frame_ > 0; }
  // 0 until reached.
  std::int64_t Frame() const { return frame_; }
  // "level play" or "home screen"; empty until reached.
  std::string_view What() const { return what_; }

private:
  void Reach(std::string_view what);

  engine::Engine& engine_;
  bool quitWhenReached_;
  std::int64_t frame_ = 0;
  std::string_view what_;
  bool menuLoaded_ = false;
  std::uint64_t endOfFrameSystem_ = 0;
  engine::Subscription sceneLoaded_;
  framework::Callback<> startPlaying_;
};

} // namespace app
