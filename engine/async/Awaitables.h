#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/FrameScheduler.h"
#include "engine/async/Task.h"

namespace engine {

// GCC 12 destroys braced temporaries inside a co_await expression twice: awaiters in
// coroutines here are always named locals.

namespace detail {

// Waits on the current frame scheduler. A token that is already cancelled ends the wait
// at once, without suspending.
struct FrameWait {
  enum class Kind { Delay, WaitUntil, NextFrame, EndOfFrame };
  Kind kind;
  double ms = 0;
  TimeKind timeKind = TimeKind::Scaled;
  std::function<bool()> predicate;
  CancellationToken token;
  WaitOutcome outcome;

  bool await_ready() const {
    if (kind == Kind::Delay && ms < 0) throw std::out_of_range("Delay must not be negative");
    return token.IsCancellationRequested() || AmbientScopeEnded();
  }
  template <class P> void await_suspend(std::coroutine_handle<P> h) {
    Resumer resume{LifeOf(h)};
    auto& scheduler = FrameScheduler::Current();
    switch (kind) {
    case Kind::Delay: scheduler.AddDelay(ms, timeKind, token, std::move(resume), &outcome); break;
    case Kind::WaitUntil: scheduler.AddWaitUntil(std::move(predicate), token, std::move(resume), &outcome); break;
    case Kind::NextFrame: scheduler.AddNextFrame(token, std::move(resume), &outcome); break;
    case Kind::EndOfFrame: scheduler.AddEndOfFrame(std::move(resume), &outcome); break;
    }
  }
  void await_resume() const {
    if (outcome.status == TaskStatus::Faulted) std::rethrow_exception(outcome.error);
    if (outcome.status == TaskStatus::Canceled || outcome.status == TaskStatus::Pending) {
      // Pending here means the wait never suspended: the token was already cancelled.
      throw OperationCanceledException();
    }
  }
};

// Resumes the awaiting frame when every task of the list has ended.
struct AllDone {
  std::vector<std::shared_ptr<TaskStateBase>> states;
  bool await_ready() const {
    for (const auto& s : states) {
      if (!s->IsDone()) return false;
    }
    return true;
  }
  template <class P> void await_suspend(std::coroutine_handle<P> h) {
    auto remaining = std::make_shared<std::size_t>(0);
    for (const auto& s : states) {
      if (!s->IsDone()) ++*remaining;
    }
    Resumer resume{LifeOf(h)};
    // Copy the list: resuming can end the frame that holds this awaiter.
    auto pending = states;
    for (const auto& s : pending) {
      if (s->IsDone()) continue;
      s->OnDone([remaining, resume] {
        if (--*remaining == 0) resume();
      });
    }
  }
  void await_resume() const {
    if (AmbientScopeEnded()) throw OperationCanceledException();
  }
};

// Resumes the awaiting frame when the first task of the list ends; gives its index.
struct FirstDone {
  std::vector<std::shared_ptr<TaskStateBase>> states;
  std::shared_ptr<int> winner = std::make_shared<int>(-1);
  bool await_ready() {
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i]->IsDone()) {
        *winner = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }
  template <class P> void await_suspend(std::coroutine_handle<P> h) {
    Resumer resume{LifeOf(h)};
    auto pending = states;
    auto won = winner;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      pending[i]->OnDone([won, resume, i] {
        if (*won >= 0) return;
        *won = static_cast<int>(i);
        resume();
      });
    }
  }
  int await_resume() const {
    if (AmbientScopeEnded()) throw OperationCanceledException();
    return *winner;
  }
};

template <class T> std::vector<std::shared_ptr<TaskStateBase>> StatesOf(const std::vector<Task<T>>& tasks) {
  std::vector<std::shared_ptr<TaskStateBase>> states;
  states.reserve(tasks.size());
  for (const auto& t : tasks) {
    if (!t.IsValid()) throw std::invalid_argument("an empty task was given");
    states.push_back(t.StateHandle());
  }
  return states;
}

} // namespace detail

// Waits `ms` milliseconds of game time (scaled by the time scale unless `kind` says
// otherwise), counted from the next frame: 0 ends at the next frame's scheduler step.
// A negative length fails with std::out_of_range.
inline Task<void> Delay(double ms, CancellationToken token = {}, TimeKind kind = TimeKind::Scaled) {
  detail::FrameWait wait{detail::FrameWait::Kind::Delay, ms, kind, {}, std::move(token), {}};
  co_await wait;
}

// Tests `predicate` once per frame at the scheduler step, first on the next frame.
inline Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
  detail::FrameWait wait{
      detail::FrameWait::Kind::WaitUntil, 0, TimeKind::Scaled, std::move(predicate), std::move(token), {}};
  co_await wait;
}

// Tests the flag once per frame at the scheduler step, first on the next frame, until it is
// set. The flag is held weakly, so the wait never keeps its owner alive; a flag that is gone
// reads as unset and the wait then ends only through `token`.
inline Task<void> WaitForFlag(std::weak_ptr<const bool> flag, CancellationToken token = {}) {
  auto isSet = [flag = std::move(flag)] {
    std::shared_ptr<const bool> live = flag.lock();
    return live && *live;
  };
  detail::FrameWait wait{
      detail::FrameWait::Kind::WaitUntil, 0, TimeKind::Scaled, std::move(isSet), std::move(token), {}};
  co_await wait;
}

// Resumes at the next frame's scheduler step.
inline Task<void> NextFrame(CancellationToken token = {}) {
  detail::FrameWait wait{detail::FrameWait::Kind::NextFrame, 0, TimeKind::Scaled, {}, std::move(token), {}};
  co_await wait;
}

// Resumes in this frame's end-of-frame step (the next frame's, when already there).
inline Task<void> EndOfFrame() {
  detail::FrameWait wait{detail::FrameWait::Kind::EndOfFrame, 0, TimeKind::Scaled, {}, {}, {}};
  co_await wait;
}

// Ends when every task has ended: failed if any failed (the one failure, or an
// AggregateException of several), otherwise cancelled if any was, otherwise completed.
template <class T> Task<void> WhenAll(std::vector<Task<T>> tasks) {
  auto states = detail::StatesOf(tasks);
  detail::AllDone waiter{states};
  co_await waiter;
  std::vector<std::exception_ptr> errors;
  bool canceled = false;
  for (const auto& t : tasks) {
    if (t.IsFaulted()) errors.push_back(t.Exception());
    if (t.IsCanceled()) canceled = true;
  }
  if (errors.size() == 1) std::rethrow_exception(errors.front());
  if (errors.size() > 1) throw AggregateException(std::move(errors));
  if (canceled) throw OperationCanceledException();
}

// Ends with the index of the first task to end (list order when several already have).
// The winner's outcome is not rethrown; an empty list fails.
template <class T> Task<int> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
  auto states = detail::StatesOf(tasks);
  detail::FirstDone waiter{states};
  int index = co_await waiter;
  co_return index;
}

} // namespace engine
