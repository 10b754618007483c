#pragma once

// Internal to engine/tween: the state behind a tween handle.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/WorkScope.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
  TweenCore();
  virtual ~TweenCore();
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings.
  float delay = 0;
  float duration = 0;
  int loops = 1; // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  EaseOptions easeOptions;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  std::optional<int> intId;
  std::optional<std::string> stringId;
  TweenTarget target;
  bool targetExplicit = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  double elapsed = 0; // seconds moved through, the delay included
  int completedLoops = 0;
  bool started = false; // start values read, OnStart run
  bool complete = false;
  bool killed = false;
  bool paused = false;
  bool updating = false; // inside its own Goto (callbacks may call back into it)
  bool completeRequested = false;
  bool killRequested = false;      // with completeRequested: Kill(true) from a callback
  std::weak_ptr<TweenCore> parent; // the sequence that holds it
  std::int64_t createdFrame = 0;
  std::shared_ptr<TaskCompletionSource<void>> completion;
  // The work scope it was made in: it stops, without callbacks, when that scope ends, and
  // its callbacks run in it.
  std::shared_ptr<ScopeState> scope = AmbientScope();

  bool Endless() const { return loops < 0; }
  bool Nested() const { return !parent.expired(); }
  // Delay plus every loop; infinity for endless loops.
  double FullLength() const;
  bool HasTarget() const { return target.IsSet(); }
  bool TargetDead() const { return target.IsSet() && !target.IsAlive(); }
  bool ScopeGone() const { return ScopeEnded(scope); }

  // Moves to `to` seconds (delay included), running the callbacks of what it passes
  // on the way forward. Moving back (a nested tween in a yoyo) runs none.
  void Goto(double to);
  // Goes to the end as a completion (callbacks included); not for endless loops.
  void GotoEnd();
  // Puts the tween back before its delay, ready to play again.
  virtual void Rewind();

  // A start value from From(); false when the type does not fit.
  virtual bool SetStart(const TweenValue&) { return false; }
  // Whether Goto must visit each loop's end and start on its way (a sequence does,
  // so its children finish and rewind in order); value tweens jump straight there.
  virtual bool VisitsLoopEnds() const { return false; }
  // Holds `other` somewhere below it (a sequence).
  virtual bool Contains(const TweenCore*) const { return false; }

  // The handle's Kill and Complete. Inside the tween's own callbacks the completion
  // waits until the callback has returned.
  void RequestKill(bool complete);
  void RequestComplete();
  // After an update: carries out a completion asked for during it.
  void FinishRequests();

  // Runs `fn`; a throw is logged and kills the tween with a failed task.
  template <class Fn> void Guarded(Fn&& fn) {
    try {
      fn();
    } catch (...) {
      Fail(std::current_exception());
    }
  }
  void Fail(std::exception_ptr error);

  // Marks it killed; runs OnKill unless `silent`; cancels (or fails) its task.
  void MarkKilled(bool silent, std::exception_ptr error = nullptr);
  void FinishCompletion();

  static void Invoke(const std::function<void()>& fn) {
    if (fn) fn();
  }

protected:
  // A sequence stops its children with it.
  virtual void OnKilled() {}
  // Reads the start values (the first time the tween starts).
  virtual void Startup() {}
  // Shows loop `loop` at raw progress `r` (0..1, before ease and yoyo).
  virtual void Apply(int loop, float r) = 0;

  // Eased progress of loop `loop` at raw progress `r`, with yoyo loops mirrored.
  float Eased(int loop, float r) const;

private:
  void ApplyAt(double t);
  int LoopIndexAt(double t) const;
  float RawProgressAt(double t, int loop) const;
  int CompletedLoopsAt(double t) const;
};

// Gives a new tween its duration and default settings and hands it to the running
// engine's manager.
Tween RegisterTween(std::shared_ptr<TweenCore> core, float duration);

} // namespace engine::detail
