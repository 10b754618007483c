/*
 * Carries out what tween handles promise and makes the basic tweens. Each handle method locks its
 * weak pointer and reads or changes the shared core, or does nothing when the core is gone. Delay,
 * relative mode and start value are refused once the tween has started, because they shape how it
 * starts. The factories build a core and pass it to Register, which hands ownership to the
 * TweenManager and returns a weak handle.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {

// Keeps the shared anchor beside the address, so IsAlive can ask the anchor without touching an
// object that may be gone. A null object leaves the target unset.
TweenTarget::TweenTarget(const Object* object) {
  if (!object) return;
  key_ = object;
  anchor_ = object->Anchor();
}

// Without an anchor, IsAlive stays true whatever happens to the memory behind the key.
TweenTarget TweenTarget::Key(const void* key) {
  TweenTarget target;
  target.key_ = key;
  return target;
}

namespace detail {
Quat TweenMath<Quat>::Blend(const Quat& a, const Quat& bIn, float e) {
  Quat b = bIn;
  float d = Quat::Dot(a, b);
  // q and -q are the same rotation. A negative dot means b is on the far side, so flipping it
  // gives the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations the sine below comes close to 0 and the division loses precision,
  // so a straight blend, normalized, is used instead.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.z + (b.z - a.z) * e, a.w + (b.w - a.w) * e}
        .Normalized();
  }
  float theta = std::acos(std::fmin(d, 1.0f));
  float s = std::sin(theta);
  // The weights are 1 and 0 at e = 0, and 0 and 1 at e = 1. With theta at 90 degrees and e = 0.5,
  // both are about 0.707.
  float wa = std::sin((1 - e) * theta) / s, wb = std::sin(e * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}
} // namespace detail

// --- handle queries ---

bool TweenHandleBase::IsActive() const {
  auto core = Lock();
  return core && !core->killed;
}

// A tween still waiting out its delay counts as playing, since `started` is not tested.
bool TweenHandleBase::IsPlaying() const {
  auto core = Lock();
  return core && !core->killed && !core->paused && !core->complete;
}

bool TweenHandleBase::IsComplete() const {
  auto core = Lock();
  return core && core->complete;
}

bool TweenHandleBase::IsNested() const {
  auto core = Lock();
  return core && core->Nested();
}

float TweenHandleBase::Elapsed() const {
  auto core = Lock();
  // A negative elapsed time is reported as 0.
  return core ? static_cast<float>(std::fmax(0.0, core->elapsed)) : 0.0f;
}

float TweenHandleBase::Duration(bool withLoopsAndDelay) const {
  auto core = Lock();
  if (!core) return 0;
  if (!withLoopsAndDelay) return core->duration;
  return core->Endless() ? -1.0f : static_cast<float>(core->FullLength());
}

int TweenHandleBase::CompletedLoops() const {
  auto core = Lock();
  return core ? core->completedLoops : 0;
}

// Compares ownership, not the pointed-to core, so two handles to one tween stay equal after it is
// gone. Two default handles are equal too.
bool TweenHandleBase::operator==(const TweenHandleBase& other) const {
  return !core_.owner_before(other.core_) && !other.core_.owner_before(core_);
}

// --- handle controls ---

void TweenHandleBase::Kill(bool complete) const {
  if (auto core = Lock()) core->RequestKill(complete);
}

void TweenHandleBase::Complete() const {
  if (auto core = Lock()) core->RequestComplete();
}

void TweenHandleBase::Pause() const {
  if (auto core = Lock()) core->paused = true;
}

void TweenHandleBase::Play() const {
  if (auto core = Lock()) core->paused = false;
}

void TweenHandleBase::Restart() const {
  auto core = Lock();
  if (!core || core->killed || core->Nested()) return;
  // Rewinding here would change the core's state in the middle of its own update.
  if (core->updating) {
    Log::Warning("A tween cannot restart from inside its own callback");
    return;
  }
  core->Guarded([&] { core->Rewind(); });
  // Restart also sets a paused tween going.
  core->paused = false;
}

Task<void> TweenHandleBase::AsTask() const {
  auto core = Lock();
  if (!core) return Task<void>::FromCanceled();
  // The source is made on the first call and shared by later ones. A tween that has already ended
  // settles it at once, and complete is tested before killed, so a kept tween that completed and
  // was then killed still gives a finished task.
  if (!core->completion) {
    core->completion = std::make_shared<TaskCompletionSource<void>>();
    if (core->complete)
      core->completion->TrySetResult();
    else if (core->killed)
      core->completion->TrySetCanceled();
  }
  return core->completion->GetTask();
}

// --- settings ---

namespace {
// NaN also gives 0, because the comparison is false.
float NonNegative(float seconds) { return seconds > 0 ? seconds : 0.0f; }
} // namespace

void TweenHandleBase::DoSetDelay(float seconds) const {
  auto core = Lock();
  if (!core) return;
  if (core->started) {
    Log::Warning("SetDelay on a tween that has started is ignored");
    return;
  }
  core->delay = NonNegative(seconds);
}

void TweenHandleBase::DoSetLoops(int count, LoopType type) const {
  auto core = Lock();
  if (!core) return;
  // The sequence needs a finite length from each child; Adopt applies the same rule when a tween
  // is added.
  if (count < 0 && core->Nested()) {
    Log::Warning("A tween inside a sequence cannot loop for ever; it plays once");
    count = 1;
  }
  // Any negative count becomes -1: -5 gives -1, 0 gives 1 and 3 stays 3.
  core->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
  core->loopType = type;
}

void TweenHandleBase::DoSetEase(Ease ease, const EaseOptions& options) const {
  if (auto core = Lock()) {
    core->ease = ease;
    // Replaces both options, so a later SetEase without an overshoot drops the earlier one.
    core->easeOptions = options;
  }
}

void TweenHandleBase::DoSetId(int id) const {
  if (auto core = Lock()) core->intId = id;
}

void TweenHandleBase::DoSetId(std::string id) const {
  if (auto core = Lock()) core->stringId = std::move(id);
}

void TweenHandleBase::DoSetTarget(TweenTarget target) const {
  if (auto core = Lock()) {
    core->target = std::move(target);
    // Stops a sequence from taking over a child's target, even if the target set here is empty.
    core->targetExplicit = true;
  }
}

void TweenHandleBase::DoSetUpdate(bool unscaledTime) const {
  if (auto core = Lock()) core->unscaled = unscaledTime;
}

void TweenHandleBase::DoSetAutoKill(bool autoKill) const {
  if (auto core = Lock()) core->autoKill = autoKill;
}

void TweenHandleBase::DoSetRelative(bool relative) const {
  auto core = Lock();
  if (!core) return;
  if (core->started) {
    Log::Warning("SetRelative on a tween that has started is ignored");
    return;
  }
  core->relative = relative;
}

void TweenHandleBase::DoFrom(const TweenValue& start) const {
  auto core = Lock();
  if (!core) return;
  if (core->started) {
    Log::Warning("From on a tween that has started is ignored");
    return;
  }
  if (!core->SetStart(start)) Log::Error("From: the start value is not of this tween's type");
}

// Each event holds one function, so setting it again replaces the one before. The same goes for
// the four below.
void TweenHandleBase::DoOnStart(std::function<void()> fn) const {
  if (auto core = Lock()) core->onStart = std::move(fn);
}
void TweenHandleBase::DoOnUpdate(std::function<void()> fn) const {
  if (auto core = Lock()) core->onUpdate = std::move(fn);
}
void TweenHandleBase::DoOnStepComplete(std::function<void()> fn) const {
  if (auto core = Lock()) core->onStepComplete = std::move(fn);
}
void TweenHandleBase::DoOnComplete(std::function<void()> fn) const {
  if (auto core = Lock()) core->onComplete = std::move(fn);
}
void TweenHandleBase::DoOnKill(std::function<void()> fn) const {
  if (auto core = Lock()) core->onKill = std::move(fn);
}

// --- factories ---

namespace {
Tween Register(std::shared_ptr<detail::TweenCore> core, float duration) {
  core->duration = NonNegative(duration);
  // Taken before the move, which leaves `core` empty.
  std::weak_ptr<detail::TweenCore> weak = core;
  TweenManager::Current().Add(std::move(core), false);
  return Tween(std::move(weak));
}
} // namespace

// type_identity_t keeps the two functions out of deduction, so T comes from `end` alone and plain
// lambdas can be passed.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter, T end,
         float duration) {
  return Register(std::make_shared<detail::ValueTweenCore<T>>(std::move(getter), std::move(setter), end), duration);
}

// The template's body is in this source file, so only the types listed here link elsewhere. A new
// value type needs a line of its own.
template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween To<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);
template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Interval(float seconds) { return Register(std::make_shared<detail::IntervalCore>(), seconds); }

namespace detail {
// Lets other source files use Register, which is local to this one, with their own cores.
Tween RegisterTween(std::shared_ptr<TweenCore> core, float duration) { return Register(std::move(core), duration); }
} // namespace detail

} // namespace engine
