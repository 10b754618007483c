#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/WorkScope.h"

namespace engine {

// Raised into an awaiting coroutine when what it awaits was cancelled; a coroutine that
// lets it escape ends as cancelled, not failed.
class OperationCanceledException : public std::runtime_error {
public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

// Several failures at once (WhenAll with more than one failed task).
class AggregateException : public std::runtime_error {
public:
  explicit AggregateException(std::vector<std::exception_ptr> errors);
  const std::vector<std::exception_ptr>& Errors() const { return errors_; }

private:
  std::vector<std::exception_ptr> errors_;
};

// "InvalidOperation" failures (a collection changed while a run walked it, ...).
class InvalidOperationException : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

// The message of an exception_ptr, for logs.
std::string DescribeException(const std::exception_ptr& error);

template <class T> class Task;

namespace detail {

// Tracks one coroutine frame: whether it still exists and whether it was told to stop.
// Anything that will resume a frame later holds this, never the raw handle alone.
struct FrameLife {
  std::coroutine_handle<> handle;
  bool alive = true;
  bool stopRequested = false;
  // The scope the frame was made in; it runs with that scope as the ambient one.
  std::shared_ptr<ScopeState> scope;
};

// Resumes a frame unless it was destroyed or stopped in the meantime.
struct Resumer {
  std::shared_ptr<FrameLife> life;
  void operator()() const {
    if (!life || !life->alive || life->stopRequested) return;
    ScopeGuard guard(life->scope);
    life->handle.resume();
  }
};

// A frame made in a scope that has already ended never runs: it is stopped before its
// first statement and destroyed at the scheduler's next safe point.
void StopUnstartedFrame(const std::shared_ptr<FrameLife>& life);

// Every live frame, so that shutdown can end frames that wait for something that never comes.
void RegisterFrame(FrameLife* life);
void UnregisterFrame(FrameLife* life);
// Stops and destroys every live frame without resuming any of them.
void DestroyAllFrames();
// The same for the frames of scopes that have ended.
void DestroyFramesOfEndedScopes();
std::size_t LiveFrameCount();

struct TaskStateBase {
  TaskStatus status = TaskStatus::Pending;
  std::exception_ptr error;
  bool observed = false;
  std::vector<std::function<void()>> continuations;
  std::weak_ptr<FrameLife> frame; // the coroutine that produces this task, when there is one

  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  ~TaskStateBase();

  bool IsDone() const { return status != TaskStatus::Pending; }
  // Sets the outcome once and runs the continuations in the order they were added.
  void Finish(TaskStatus outcome, std::exception_ptr failure = nullptr);
  // Runs `fn` when the task ends; at once when it already has.
  void OnDone(std::function<void()> fn);
};

template <class T> struct TaskState : TaskStateBase { std::optional<T> value; };

template <> struct TaskState<void> : TaskStateBase {};

// The part of every task promise that awaiters need.
struct PromiseBase {
  std::shared_ptr<FrameLife> life = std::make_shared<FrameLife>();
  TaskStatus pendingStatus = TaskStatus::Completed;
  std::exception_ptr pendingError;
  std::shared_ptr<const void> keepAlive;

  PromiseBase() {
    life->scope = AmbientScope();
    RegisterFrame(life.get());
  }
  ~PromiseBase() {
    life->alive = false;
    UnregisterFrame(life.get());
  }

  struct InitialAwaiter {
    std::shared_ptr<FrameLife> life;
    bool await_ready() const noexcept { return !ScopeEnded(life->scope); }
    void await_suspend(std::coroutine_handle<>) const noexcept { StopUnstartedFrame(life); }
    void await_resume() const noexcept {}
  };
  InitialAwaiter initial_suspend() noexcept { return {life}; }

  void unhandled_exception() noexcept {
    try {
      throw;
    } catch (const OperationCanceledException&) {
      pendingStatus = TaskStatus::Canceled;
    } catch (...) {
      pendingStatus = TaskStatus::Faulted;
      pendingError = std::current_exception();
    }
  }
};

// Frames destroy themselves when they finish; the outcome goes to the shared state, and
// its continuations run after the frame is gone.
template <class State> struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P> void await_suspend(std::coroutine_handle<P> h) const noexcept {
    auto& promise = h.promise();
    std::shared_ptr<State> state = std::move(promise.state);
    TaskStatus status = promise.pendingStatus;
    std::exception_ptr error = std::move(promise.pendingError);
    h.destroy();
    state->Finish(status, std::move(error));
  }
  void await_resume() const noexcept {}
};

template <class T> struct PromiseStorage : PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  ~PromiseStorage() {
    // Destroyed before finishing (stopped, or shut down): the task counts as cancelled.
    if (state && !state->IsDone()) state->Finish(TaskStatus::Canceled);
  }
  FinalAwaiter<TaskState<T>> final_suspend() noexcept { return {}; }
};

// A member coroutine of an object owned by shared_ptr keeps that object alive until the
// frame ends, so a stopped caller cannot leave a waiting frame with a dangling `this`.
template <class Storage> struct KeepsOwnerAlive : Storage {
  KeepsOwnerAlive() = default;
  template <class First, class... Rest> explicit KeepsOwnerAlive(First& first, Rest&...) {
    if constexpr (requires { first.weak_from_this(); }) this->keepAlive = first.weak_from_this().lock();
  }
};

template <class T> struct Promise : KeepsOwnerAlive<PromiseStorage<T>> {
  using KeepsOwnerAlive<PromiseStorage<T>>::KeepsOwnerAlive;
  Task<T> get_return_object();
  template <class U> void return_value(U&& v) { this->state->value.emplace(std::forward<U>(v)); }
};

template <> struct Promise<void> : KeepsOwnerAlive<PromiseStorage<void>> {
  using KeepsOwnerAlive<PromiseStorage<void>>::KeepsOwnerAlive;
  Task<void> get_return_object();
  void return_void() {}
};

template <class P> std::shared_ptr<FrameLife> LifeOf(std::coroutine_handle<P> h) {
  static_assert(std::is_base_of_v<PromiseBase, P>, "only engine tasks can await engine awaitables");
  return h.promise().life;
}

} // namespace detail

// A coroutine task that starts at once and runs synchronously until its first real wait.
// It ends completed, failed or cancelled. Copies share one outcome. A failure that nobody
// observes is logged when the last copy goes, never thrown.
template <class T = void> class [[nodiscard]] Task {
public:
  using promise_type = detail::Promise<T>;
  using State = detail::TaskState<T>;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Pending; }
  bool IsDone() const { return state_ && state_->IsDone(); }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // The failure, marking it observed; null unless faulted.
  std::exception_ptr Exception() const {
    if (!state_) return nullptr;
    state_->observed = true;
    return state_->error;
  }

  // The result of a completed task; throws as awaiting would otherwise.
  decltype(auto) Result() const requires(!std::is_void_v<T>) {
    Check();
    return static_cast<const T&>(*state_->value);
  }

  // Runs `fn` when the task ends (at once when it has); does not observe a failure.
  void OnDone(std::function<void()> fn) const {
    if (state_) state_->OnDone(std::move(fn));
  }

  // Drops interest explicitly; failures are still logged.
  void Forget() const {}

  // The frame state, for schedulers that own routines.
  const std::shared_ptr<State>& StateHandle() const { return state_; }

  static Task FromException(std::exception_ptr error) {
    auto s = std::make_shared<State>();
    s->Finish(TaskStatus::Faulted, std::move(error));
    return Task(std::move(s));
  }
  static Task FromCanceled() {
    auto s = std::make_shared<State>();
    s->Finish(TaskStatus::Canceled);
    return Task(std::move(s));
  }
  template <class U = T>
  requires(!std::is_void_v<U>) static Task FromResult(U value) {
    auto s = std::make_shared<State>();
    s->value.emplace(std::move(value));
    s->Finish(TaskStatus::Completed);
    return Task(std::move(s));
  }
  static Task CompletedTask() requires std::is_void_v<T> {
    auto s = std::make_shared<State>();
    s->Finish(TaskStatus::Completed);
    return Task(std::move(s));
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return !state || state->IsDone(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
      state->OnDone(detail::Resumer{detail::LifeOf(h)});
    }
    decltype(auto) await_resume() const {
      // Work of an ended scope goes no further, whatever it awaited.
      if (detail::AmbientScopeEnded()) throw OperationCanceledException();
      if (!state) throw InvalidOperationException("awaited an empty task");
      state->observed = true;
      if (state->status == TaskStatus::Faulted) std::rethrow_exception(state->error);
      if (state->status == TaskStatus::Canceled) throw OperationCanceledException();
      if constexpr (!std::is_void_v<T>) {
        return T(*state->value);
      }
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

private:
  void Check() const {
    if (!state_ || !state_->IsDone()) throw InvalidOperationException("the task has not ended");
    state_->observed = true;
    if (state_->status == TaskStatus::Faulted) std::rethrow_exception(state_->error);
    if (state_->status == TaskStatus::Canceled) throw OperationCanceledException();
  }

  std::shared_ptr<State> state_;
};

namespace detail {
template <class T> Task<T> Promise<T>::get_return_object() {
  this->life->handle = std::coroutine_handle<Promise<T>>::from_promise(*this);
  this->state->frame = this->life;
  return Task<T>(this->state);
}
inline Task<void> Promise<void>::get_return_object() {
  this->life->handle = std::coroutine_handle<Promise<void>>::from_promise(*this);
  this->state->frame = this->life;
  return Task<void>(this->state);
}
} // namespace detail

// A task ended by hand: SDK callbacks, tween completions, anything that is not a coroutine.
template <class T = void> class TaskCompletionSource {
public:
  using State = detail::TaskState<T>;
  TaskCompletionSource() : state_(std::make_shared<State>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }
  bool IsDone() const { return state_->IsDone(); }

  // The first ending wins; a later one answers false and changes nothing. Most sources
  // are raced (a result against a cancel) and the loser has nothing to undo, so these
  // answers may be dropped without a word, unlike the other Try* calls.
  template <class U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U value) {
    if (state_->IsDone()) return false;
    state_->value.emplace(std::move(value));
    state_->Finish(TaskStatus::Completed);
    return true;
  }
  bool TrySetResult() requires std::is_void_v<T> {
    if (state_->IsDone()) return false;
    state_->Finish(TaskStatus::Completed);
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (state_->IsDone()) return false;
    state_->Finish(TaskStatus::Faulted, std::move(error));
    return true;
  }
  bool TrySetCanceled() {
    if (state_->IsDone()) return false;
    state_->Finish(TaskStatus::Canceled);
    return true;
  }

private:
  std::shared_ptr<State> state_;
};

} // namespace engine
