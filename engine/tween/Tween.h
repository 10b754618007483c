#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
}

// What a loop does when it starts again: jump back, play backwards, or carry on from
// where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// What a tween belongs to, for kill-by-target. An engine object is tracked: once it is
// destroyed, its tweens stop at their next update without a callback and never touch
// it again. A key is only compared.
class TweenTarget {
public:
  TweenTarget() = default;
  TweenTarget(const Object* object);
  template <class T> TweenTarget(const Ref<T>& ref) : TweenTarget(static_cast<const Object*>(ref.Get())) {}
  static TweenTarget Key(const void* key);

  bool IsSet() const { return key_ != nullptr; }
  // False only for a tracked object that has been destroyed.
  bool IsAlive() const { return !anchor_ || anchor_->object != nullptr; }
  // Same key, and not a destroyed object (whose address may be in use again).
  bool Matches(const TweenTarget& other) const { return IsSet() && key_ == other.key_ && IsAlive(); }

private:
  const void* key_ = nullptr;
  std::shared_ptr<ObjectAnchor> anchor_;
};

// A start value handed to From(); it must be of the tween's value type (float and int
// convert to each other, and a rotation tween takes Euler angles as a Vec3).
using TweenValue = std::variant<float, int, Vec2, Vec3, Quat, Color>;

// The handle operations shared by tweens and sequences. A handle is weak: once its
// tween has been killed or has completed and gone, every operation does nothing and
// the queries answer as for a tween that is not there.
class TweenHandleBase {
public:
  TweenHandleBase() = default;
  explicit TweenHandleBase(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // Still there: not killed, and not completed-and-removed.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  bool IsPlaying() const;
  bool IsComplete() const;
  // Inside a sequence, which alone moves it.
  bool IsNested() const;
  // Seconds played, the delay included.
  float Elapsed() const;
  // One loop, or every loop with the delay (negative for endless loops).
  float Duration(bool withLoopsAndDelay = false) const;
  int CompletedLoops() const;

  // Stops where it is; OnKill runs, the completion does not. With `complete`, it first
  // jumps to its end and completes (callbacks included).
  void Kill(bool complete = false) const;
  // Jumps to the end and completes; endless loops are left alone.
  void Complete() const;
  void Pause() const;
  void Play() const;
  // Plays again from the start (delay included), keeping the start values read before.
  void Restart() const;

  // Completes with the tween, cancelled when it is killed or stops with its target.
  // A handle whose tween is already gone gives a cancelled task.
  Task<void> AsTask() const;

  bool operator==(const TweenHandleBase& other) const;

protected:
  void DoSetDelay(float seconds) const;
  void DoSetLoops(int count, LoopType type) const;
  void DoSetEase(Ease ease, const EaseOptions& options) const;
  void DoSetId(int id) const;
  void DoSetId(std::string id) const;
  void DoSetTarget(TweenTarget target) const;
  void DoSetUpdate(bool unscaledTime) const;
  void DoSetAutoKill(bool autoKill) const;
  void DoSetRelative(bool relative) const;
  void DoFrom(const TweenValue& start) const;
  void DoOnStart(std::function<void()> fn) const;
  void DoOnUpdate(std::function<void()> fn) const;
  void DoOnStepComplete(std::function<void()> fn) const;
  void DoOnComplete(std::function<void()> fn) const;
  void DoOnKill(std::function<void()> fn) const;

  std::shared_ptr<detail::TweenCore> Lock() const { return core_.lock(); }
  const std::weak_ptr<detail::TweenCore>& Core() const { return core_; }

private:
  friend class Sequence;
  std::weak_ptr<detail::TweenCore> core_;
};

// The chainable setters, returning the concrete handle.
template <class Self> class TweenHandle : public TweenHandleBase {
public:
  using TweenHandleBase::TweenHandleBase;

  // Seconds before it starts; its start value is read when the delay is over.
  Self& SetDelay(float seconds) {
    DoSetDelay(seconds);
    return self();
  }
  // -1 loops for ever; 0 counts as 1.
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    DoSetLoops(count, type);
    return self();
  }
  Self& SetEase(Ease ease) {
    DoSetEase(ease, {});
    return self();
  }
  Self& SetEase(Ease ease, float overshoot) {
    DoSetEase(ease, EaseOptions{overshoot, {}});
    return self();
  }
  Self& SetEase(Ease ease, float amplitude, float period) {
    DoSetEase(ease, EaseOptions{amplitude, period});
    return self();
  }
  Self& SetId(int id) {
    DoSetId(id);
    return self();
  }
  Self& SetId(std::string id) {
    DoSetId(std::move(id));
    return self();
  }
  Self& SetTarget(TweenTarget target) {
    DoSetTarget(std::move(target));
    return self();
  }
  // True: advances by unscaled time, ignoring the time scale.
  Self& SetUpdate(bool unscaledTime) {
    DoSetUpdate(unscaledTime);
    return self();
  }
  // False: stays, completed, until killed.
  Self& SetAutoKill(bool autoKill) {
    DoSetAutoKill(autoKill);
    return self();
  }
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true) {
    DoSetRelative(relative);
    return self();
  }
  Self& From(const TweenValue& start) {
    DoFrom(start);
    return self();
  }
  Self& OnStart(std::function<void()> fn) {
    DoOnStart(std::move(fn));
    return self();
  }
  Self& OnUpdate(std::function<void()> fn) {
    DoOnUpdate(std::move(fn));
    return self();
  }
  Self& OnStepComplete(std::function<void()> fn) {
    DoOnStepComplete(std::move(fn));
    return self();
  }
  Self& OnComplete(std::function<void()> fn) {
    DoOnComplete(std::move(fn));
    return self();
  }
  Self& OnKill(std::function<void()> fn) {
    DoOnKill(std::move(fn));
    return self();
  }

private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenHandle<Tween> {
public:
  using TweenHandle<Tween>::TweenHandle;
};

// A tween of a value read through `getter` and written through `setter`, to `end` over
// `duration` seconds. The start value is read when the tween starts (after its delay)
// unless From() gives one. T is one of float, int, Vec2, Vec3, Quat, Color (an int is
// rounded at each step; a Quat turns the shortest way).
//
// Timing: the tween first advances in the Tween phase of the next frame, so nothing
// moves, and no callback runs, inside the call that made it; a duration of 0 completes
// at that first update. Needs a running engine.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter, T end,
         float duration);

// A tween that only waits `seconds`: its OnComplete is a delayed call.
Tween Interval(float seconds);

} // namespace engine
