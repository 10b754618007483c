#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenCore;
}

// Runs every tween of one engine in its Tween frame phase. Each engine gets its own
// manager on first use, which goes with the engine, so a fresh engine starts with no
// tweens and the default settings.
//
// Frame rules:
// - A tween first advances in the Tween phase of the frame after the one it was made in
//   (made between frames: the next frame), by that frame's scaled delta, or unscaled
//   delta with SetUpdate(true). Tweens advance in the order they were made, so when two
//   write one value the later one wins.
// - Its start value is read at that first update after its delay; its callbacks and its
//   completion run in the Tween phase of the frame in which its time reaches its end.
// - Callbacks may kill, complete or make tweens: a tween made there first advances in the
//   next frame; a killed one never runs again.
// - A tween whose tracked target is destroyed, or whose work scope has ended, stops at its
//   next update without any callback; its task is cancelled.
// - A tween whose callback or setter throws is logged and killed; its task fails.
//
// The operations by id or target act on tweens that are not inside a sequence (the
// sequence itself matches by its own id and target), and answer how many they reached.
class TweenManager {
public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The running engine's manager, made on first use; throws without a running engine.
  static TweenManager& Current();
  // Null when the running engine has no manager yet (or there is no engine).
  static TweenManager* TryCurrent();

  // The ease of new tweens that set none (OutQuad unless changed). Sequences are linear.
  static void SetDefaultEase(Ease ease);
  static Ease DefaultEase();

  static int Kill(int id, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const TweenTarget& target, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(int id);
  static int Complete(std::string_view id);
  static int Complete(const TweenTarget& target);
  static int Pause(int id);
  static int Pause(std::string_view id);
  static int Pause(const TweenTarget& target);
  static int PauseAll();
  static int Play(int id);
  static int Play(std::string_view id);
  static int Play(const TweenTarget& target);
  static int PlayAll();
  // A tween with this id or target is running or waiting to (paused counts, completed does not).
  static bool IsTweening(int id);
  static bool IsTweening(std::string_view id);
  static bool IsTweening(const TweenTarget& target);
  // Tweens not inside a sequence and not yet gone.
  static std::size_t ActiveCount();

  // Engine side.
  void Add(std::shared_ptr<detail::TweenCore> core, bool isSequence);
  void Update();

private:
  using Filter = std::function<bool(const detail::TweenCore&)>;
  using Action = std::function<void(detail::TweenCore&)>;
  static int ForEach(const Filter& filter, const Action& action);
  static bool Has(const Filter& filter);

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  Ease defaultEase_ = Ease::OutQuad;
  bool updating_ = false;
};

} // namespace engine
