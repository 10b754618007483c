/*
 * Moves one tween along its own timeline and decides which callbacks run on the way. Goto takes an
 * absolute time with the delay included, turns it into a loop index and raw progress, and passes
 * both to the subclass's Apply. Completion and kill requests act at once from outside, but a
 * completion asked for inside a callback is only flagged and waits for FinishRequests. Every
 * ending goes through MarkKilled or FinishCompletion, which also settle the task.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::detail {
namespace {
// Frame times are sums of float steps: a tween due at exactly 1 s must not miss its
// last frame by a rounding hair.
constexpr double kTimeSlack = 1e-6;

// Casting NaN or an out-of-range double to int is undefined, so both are handled first; the
// negated test also sends NaN to 0.
int ToLoopCount(double loops) {
  if (!(loops > 0)) return 0;
  if (loops >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(loops);
}
} // namespace

TweenCore::TweenCore() : createdFrame(Time::FrameCount()) {}
TweenCore::~TweenCore() = default;

double TweenCore::FullLength() const {
  if (Endless()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

// Needs a duration above zero. With duration 2 and 3 loops, t = 6 would floor to 3, so the end is
// held at the last index, 2.
int TweenCore::LoopIndexAt(double t) const {
  if (!Endless() && t >= static_cast<double>(duration) * loops - kTimeSlack) return loops - 1;
  return ToLoopCount(std::floor((t + kTimeSlack) / duration));
}

float TweenCore::RawProgressAt(double t, int loop) const {
  if (!Endless() && t >= static_cast<double>(duration) * loops - kTimeSlack) return 1.0f;
  double local = t - static_cast<double>(loop) * duration;
  // The slack can pick the next loop a hair early, which leaves local slightly negative; that
  // counts as the loop's start.
  if (local < kTimeSlack) return 0.0f;
  return static_cast<float>(std::fmin(1.0, local / duration));
}

float TweenCore::Eased(int loop, float r) const {
  // Odd loops run backwards. Mirroring before the ease makes them retrace the same curve: r = 0.25
  // in loop 1 is eased at 0.75.
  bool mirrored = loopType == LoopType::Yoyo && loop % 2 == 1;
  return EvaluateEase(ease, mirrored ? 1.0f - r : r, easeOptions);
}

// Unlike LoopIndexAt this reaches loops at the end: with duration 2 and 3 loops, t = 6 gives 3. A
// zero-length tween has done all its loops as soon as t is above 0.
int TweenCore::CompletedLoopsAt(double t) const {
  if (duration <= 0) return t > 0 ? std::max(loops, 0) : 0;
  if (!Endless() && t >= static_cast<double>(duration) * loops - kTimeSlack) return loops;
  return ToLoopCount(std::floor((t + kTimeSlack) / duration));
}

void TweenCore::ApplyAt(double t) {
  if (duration <= 0) {
    Apply(0, t > 0 ? 1.0f : 0.0f);
    return;
  }
  int loop = LoopIndexAt(t);
  Apply(loop, RawProgressAt(t, loop));
}

namespace {
// Restores the previous value instead of false, so a nested Goto does not clear the flag under the
// outer one. It also runs when a callback throws.
struct UpdatingScope {
  bool& flag;
  bool previous;
  explicit UpdatingScope(bool& f) : flag(f), previous(f) { flag = true; }
  ~UpdatingScope() { flag = previous; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;
};
} // namespace

void TweenCore::Goto(double to) {
  if (killed) return;
  // An unstarted tween must go on even at an unchanged time, or a first Goto(0) without delay
  // would never start it.
  if (started && to == elapsed) return;
  // Callbacks may kill or complete this tween (or its sequence) while it moves.
  auto self = shared_from_this();
  UpdatingScope scope(updating);

  const double previous = elapsed;
  const bool forward = to >= previous;
  elapsed = to;

  if (to < delay) {
    // Only a nested tween moves back; before its start it shows its start value.
    if (started && !forward) {
      ApplyAt(0);
      complete = false;
      completedLoops = 0;
    }
    return;
  }

  // Time spent in the delay counts as 0: with delay 1, going from 0.9 to 1.3 gives tPrev 0 and t
  // 0.3.
  double tPrev = std::fmax(0.0, previous - delay);
  if (!started) {
    started = true;
    Startup();
    Invoke(onStart);
    if (killed) return;
  }
  const double t = to - delay;

  if (!forward) {
    if (duration > 0) {
      int from = LoopIndexAt(tPrev), loop = LoopIndexAt(t);
      if (VisitsLoopEnds()) {
        // Walks back through each boundary. From loop 2 to 0 it applies 2 at 0, 1 at 1, 1 at 0,
        // then 0 at 1.
        for (int k = from; k > loop && !killed; --k) {
          Apply(k, 0.0f);
          Apply(k - 1, 1.0f);
        }
      }
      if (killed) return;
      Apply(loop, RawProgressAt(t, loop));
    } else {
      ApplyAt(t);
    }
    // Taken afresh from the time, so a tween moved back from its end can complete again.
    completedLoops = CompletedLoopsAt(t);
    complete = !Endless() && completedLoops >= loops;
    return;
  }

  if (duration <= 0) {
    if (Endless()) {
      // One loop per update, so a zero-length endless tween cannot spin for ever.
      Apply(completedLoops, 1.0f);
      Invoke(onUpdate);
      if (killed) return;
      if (completedLoops < std::numeric_limits<int>::max()) ++completedLoops;
      Invoke(onStepComplete);
      return;
    }
    if (complete) return;
    Apply(loops - 1, 1.0f);
    Invoke(onUpdate);
    // With 3 loops this runs onStepComplete three times after a single onUpdate.
    while (!killed && completedLoops < loops) {
      ++completedLoops;
      Invoke(onStepComplete);
    }
    if (killed) return;
    complete = true;
    FinishCompletion();
    return;
  }

  int from = LoopIndexAt(tPrev), loop = LoopIndexAt(t);
  if (VisitsLoopEnds()) {
    for (int k = from; k < loop; ++k) {
      Apply(k, 1.0f);
      if (killed) return;
      // Counted before the callback, so the loop after onUpdate does not report this one again.
      completedLoops = k + 1;
      Invoke(onStepComplete);
      if (killed) return;
      Apply(k + 1, 0.0f);
      if (killed) return;
    }
  }
  Apply(loop, RawProgressAt(t, loop));
  if (killed) return;
  Invoke(onUpdate);
  if (killed) return;
  int done = CompletedLoopsAt(t);
  // Catches up on loops passed in one step: duration 2 and t = 5 give two onStepComplete calls
  // from a count of 0.
  while (completedLoops < done) {
    ++completedLoops;
    Invoke(onStepComplete);
    if (killed) return;
  }
  if (!Endless() && completedLoops >= loops && !complete) {
    complete = true;
    FinishCompletion();
  }
}

void TweenCore::GotoEnd() {
  if (Endless() || killed) return;
  if (complete) return;
  Goto(FullLength());
}

void TweenCore::Rewind() {
  // A time below any delay takes Goto's early branch, which shows the start value without
  // callbacks. started stays true, so start values are not read again.
  if (started) Goto(-1.0);
  elapsed = 0;
  completedLoops = 0;
  complete = false;
  completeRequested = false;
  if (completion && completion->IsDone()) completion.reset();
}

void TweenCore::RequestComplete() {
  if (killed || Nested()) return;
  if (TargetDead()) {
    MarkKilled(true);
    return;
  }
  if (Endless() || complete) return;
  // Finishing here would move the tween beneath a Goto that still holds its old loop and time.
  if (updating) {
    completeRequested = true;
    return;
  }
  Guarded([&] {
    GotoEnd();
    if (autoKill && complete) MarkKilled(false);
  });
}

void TweenCore::RequestKill(bool withCompletion) {
  if (killed) return;
  if (TargetDead()) {
    MarkKilled(true);
    return;
  }
  if (withCompletion && !Nested() && !Endless() && !complete) {
    if (updating) {
      completeRequested = true;
      killRequested = true;
      return;
    }
    Guarded([&] { GotoEnd(); });
  }
  // Does nothing if the completion above threw, because Fail has already killed the tween.
  Guarded([&] { MarkKilled(false); });
}

void TweenCore::FinishRequests() {
  if (!completeRequested || killed) return;
  completeRequested = false;
  bool kill = std::exchange(killRequested, false);
  Guarded([&] {
    GotoEnd();
    if (kill || (autoKill && complete)) MarkKilled(false);
  });
}

void TweenCore::Fail(std::exception_ptr error) {
  Log::Error("A tween stopped on an error: " + DescribeException(error));
  try {
    MarkKilled(true, error);
  } catch (...) {
    // Silent kills run no user code; nothing else can throw here.
  }
}

void TweenCore::FinishCompletion() {
  // Runs before the task is settled, so a throw here can still reach the task as a failure through
  // Guarded.
  Invoke(onComplete);
  if (completion) completion->TrySetResult();
}

void TweenCore::MarkKilled(bool silent, std::exception_ptr error) {
  if (killed) return;
  // Set before any hook runs, so a kill asked for from onKill returns at once.
  killed = true;
  auto self = shared_from_this();
  OnKilled();
  // The task says how the tween ended, even when OnKill throws.
  auto finishTask = [&] {
    if (!completion) return;
    // Tested before complete, since a tween whose onComplete threw is already marked complete.
    if (error)
      completion->TrySetException(error);
    else if (complete)
      completion->TrySetResult();
    else
      completion->TrySetCanceled();
  };
  if (!silent && onKill) {
    try {
      onKill();
    } catch (...) {
      // Guarded will log the rethrown error, but its MarkKilled finds killed set, so the outcome
      // has to be given to the task here.
      finishTask();
      throw;
    }
  }
  finishTask();
}

} // namespace engine::detail
