#pragma once

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// The small tweening library: value tweens and delayed calls, each known by an id of
// its own. They run on the main library's tweens and frame rules (first update in the
// next frame's Tween phase), with these differences:
// - the ease is linear unless set;
// - their ids are separate from the main library's, so the main library's kill-by-id
//   never reaches them, and Cancel reaches nothing else.
class ValueTween {
public:
  ValueTween() = default;

  // A float going from `from` to `to` over `seconds`; SetOnUpdate receives each value.
  static ValueTween Value(float from, float to, float seconds);
  // Runs `callback` once, `seconds` of game time from the next frame (0: next frame).
  static ValueTween DelayedCall(float seconds, std::function<void()> callback);

  // Stops without completing (or with it, running OnComplete). False when the id is
  // not running.
  static bool Cancel(int id, bool callOnComplete = false);
  static void CancelAll();
  static bool IsTweening(int id);

  // Unique for the run; 0 for an empty handle.
  int Id() const { return id_; }
  ValueTween& SetOnUpdate(std::function<void(float)> fn);
  ValueTween& SetOnComplete(std::function<void()> fn);
  ValueTween& SetEase(Ease ease);
  ValueTween& SetDelay(float seconds);
  ValueTween& SetIgnoreTimeScale(bool ignore);
  // The main library's handle, for tasks and anything else.
  const Tween& AsTween() const { return tween_; }

private:
  ValueTween(int id, Tween tween, std::shared_ptr<float> value)
      : id_(id), tween_(std::move(tween)), value_(std::move(value)) {}
  static ValueTween Register(Tween tween, std::shared_ptr<float> value);

  int id_ = 0;
  Tween tween_;
  std::shared_ptr<float> value_; // the current value, for SetOnUpdate
};

} // namespace engine
