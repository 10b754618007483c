/*
 * Ends tasks, runs their continuations and tracks the live coroutine frames, independent of the
 * result type. A promise registers its frame when built and unregisters it when destroyed, so the
 * end of a scope or a shutdown can find frames that nothing would resume. Finish sets the outcome
 * and then calls the continuations, which is how the end of one coroutine resumes another that
 * awaits it.
 */
#include "engine/async/Task.h"

#include <unordered_set>

#include "engine/async/FrameScheduler.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::string JoinMessages(const std::vector<std::exception_ptr>& errors) {
  std::string text = std::to_string(errors.size()) + " errors occurred:";
  for (const auto& e : errors)
    text += " [" + DescribeException(e) + "]";
  return text;
}

std::unordered_set<detail::FrameLife*>& LiveFrames() {
  static std::unordered_set<detail::FrameLife*> frames;
  return frames;
}
} // namespace

// The base is initialised before errors_, so the messages are read before the vector is moved
// away.
AggregateException::AggregateException(std::vector<std::exception_ptr> errors)
    : std::runtime_error(JoinMessages(errors)), errors_(std::move(errors)) {}

std::string DescribeException(const std::exception_ptr& error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

namespace detail {

void RegisterFrame(FrameLife* life) { LiveFrames().insert(life); }
void UnregisterFrame(FrameLife* life) { LiveFrames().erase(life); }
std::size_t LiveFrameCount() { return LiveFrames().size(); }

void StopUnstartedFrame(const std::shared_ptr<FrameLife>& life) {
  std::shared_ptr<FrameLife> keep = life; // the caller's reference lives in the frame
  keep->stopRequested = true;
  if (auto* scheduler = FrameScheduler::TryCurrent()) {
    scheduler->ScheduleReap(keep);
  } else {
    // No reap will come without a scheduler, so the suspended frame goes at once and its task ends
    // as cancelled.
    keep->handle.destroy();
  }
}

void DestroyFramesOfEndedScopes() {
  // Collected first, because each destruction erases from the set and may run code that adds to
  // it.
  std::vector<std::pair<FrameLife*, std::coroutine_handle<>>> frames;
  for (auto* life : LiveFrames()) {
    if (!ScopeEnded(life->scope)) continue;
    life->stopRequested = true;
    frames.emplace_back(life, life->handle);
  }
  for (auto [life, h] : frames) {
    // Membership is tested before `life` is read, since an earlier destruction may have freed it;
    // the handle test covers an address reused by a newer frame.
    if (LiveFrames().count(life) && life->handle == h) h.destroy();
  }
}

// Gives up after 64 passes, so continuations that keep making frames cannot hold up shutdown for
// ever.
void DestroyAllFrames() {
  // Stop every frame first so that no continuation resumes one while others go.
  // Destroying a frame may make new frames (continuations that are not resumptions),
  // so repeat until nothing is left.
  for (int pass = 0; pass < 64 && !LiveFrames().empty(); ++pass) {
    std::vector<std::pair<FrameLife*, std::coroutine_handle<>>> frames;
    for (auto* life : LiveFrames()) {
      life->stopRequested = true;
      frames.emplace_back(life, life->handle);
    }
    for (auto [life, h] : frames) {
      // An earlier destruction may already have released this one.
      if (LiveFrames().count(life) && life->handle == h) h.destroy();
    }
  }
}

TaskStateBase::~TaskStateBase() {
  if (status == TaskStatus::Faulted && !observed) {
    // Building or logging the message may throw, and an exception that leaves a destructor ends
    // the program.
    try {
      Log::Error("Unobserved task failure: " + DescribeException(error));
    } catch (...) {
    }
  }
}

void TaskStateBase::Finish(TaskStatus outcome, std::exception_ptr failure) {
  if (status != TaskStatus::Pending) return;
  status = outcome;
  error = std::move(failure);
  // With the status set and the list moved out, a continuation that calls OnDone on this task runs
  // its function at once and leaves the list being walked unchanged.
  auto pending = std::move(continuations);
  continuations.clear();
  for (auto& fn : pending) {
    try {
      // A failing continuation is logged and the rest still run; FinalAwaiter calls Finish from a
      // noexcept function, where an escaping exception would end the program.
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Task continuation failed: ") + e.what());
    } catch (...) {
      Log::Error("Task continuation failed");
    }
  }
}

void TaskStateBase::OnDone(std::function<void()> fn) {
  if (IsDone()) {
    fn();
  } else {
    continuations.push_back(std::move(fn));
  }
}

} // namespace detail
} // namespace engine
