/*
 * Parks waiting coroutines in lists and resumes them from two points of the frame, Step and
 * StepEndOfFrame. Each wait holds a Resumer and a pointer into the waiting frame; Resolve writes
 * the outcome there and then resumes. Both phases begin by destroying the frames queued through
 * ScheduleReap. Step also notes whether scopes have ended, and the StepEndOfFrame that follows
 * destroys what is left of them.
 */
#include "engine/async/FrameScheduler.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
FrameScheduler* g_current = nullptr;
}

FrameScheduler::FrameScheduler() : previous_(g_current) { g_current = this; }

FrameScheduler::~FrameScheduler() {
  // Comes before the pointer is restored, so code set off by the dying frames still finds a
  // scheduler.
  Shutdown();
  if (g_current == this) g_current = previous_;
}

FrameScheduler& FrameScheduler::Current() {
  if (!g_current) throw InvalidOperationException("no frame scheduler is running");
  return *g_current;
}

FrameScheduler* FrameScheduler::TryCurrent() { return g_current; }

void FrameScheduler::Add(Entry entry) { entries_.push_back(std::move(entry)); }

void FrameScheduler::AddDelay(double ms, TimeKind kind, CancellationToken token, detail::Resumer resume,
                              WaitOutcome* outcome) {
  Add({Kind::Delay, Time::FrameCount(), ms, 0.0, kind, {}, std::move(token), std::move(resume), outcome, false});
}

void FrameScheduler::AddWaitUntil(std::function<bool()> predicate, CancellationToken token, detail::Resumer resume,
                                  WaitOutcome* outcome) {
  Add({Kind::WaitUntil, Time::FrameCount(), 0.0, 0.0, TimeKind::Scaled, std::move(predicate), std::move(token),
       std::move(resume), outcome, false});
}

void FrameScheduler::AddNextFrame(CancellationToken token, detail::Resumer resume, WaitOutcome* outcome) {
  Add({Kind::NextFrame,
       Time::FrameCount(),
       0.0,
       0.0,
       TimeKind::Scaled,
       {},
       std::move(token),
       std::move(resume),
       outcome,
       false});
}

void FrameScheduler::AddEndOfFrame(detail::Resumer resume, WaitOutcome* outcome) {
  // No start frame is kept, so a wait added during Step is resolved by the StepEndOfFrame that
  // follows it.
  endOfFrame_.push_back({std::move(resume), outcome});
}

void FrameScheduler::ScheduleReap(std::weak_ptr<detail::FrameLife> life) { reap_.push_back(std::move(life)); }

void FrameScheduler::Resolve(const detail::Resumer& resume, WaitOutcome* outcome, TaskStatus status,
                             std::exception_ptr error) {
  // The outcome lives in the waiting frame: write it only while that frame exists.
  if (!resume.life || !resume.life->alive) return;
  outcome->status = status;
  outcome->error = std::move(error);
  // The coroutine may run to its end here and destroy its frame, and the outcome with it, so
  // nothing may touch the outcome after this call.
  resume();
}

void FrameScheduler::Reap() {
  // Moved out first, because destroying a frame can end its task and run continuations that queue
  // more frames; those are left for the next Reap.
  auto pending = std::move(reap_);
  reap_.clear();
  for (auto& weak : pending) {
    if (auto life = weak.lock(); life && life->alive) life->handle.destroy();
  }
}

void FrameScheduler::Step() {
  Reap();
  // A scope that ends later in this step changes the count too late for this test, so it is the
  // next Step that sets the sweep flag for it.
  if (const std::uint64_t ends = detail::ScopeEndCount(); ends != seenScopeEnds_) {
    seenScopeEnds_ = ends;
    sweepEndedScopes_ = true;
  }
  const std::int64_t frame = Time::FrameCount();
  const double scaledMs = static_cast<double>(Time::DeltaTime()) * 1000.0;
  const double unscaledMs = static_cast<double>(Time::UnscaledDeltaTime()) * 1000.0;
  // Resumptions can add entries (and reallocate the vector): walk by index over the
  // entries that existed when the step began, copying what a resumption needs first.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].done || entries_[i].startFrame >= frame) continue;
    auto& e = entries_[i];
    if (!e.resume.life || !e.resume.life->alive) {
      e.done = true;
      continue;
    }
    if (e.resume.life->stopRequested) continue; // kept until reaped
    TaskStatus status = TaskStatus::Pending;
    std::exception_ptr error;
    if (e.token.IsCancellationRequested() || detail::ScopeEnded(e.resume.life->scope)) {
      status = TaskStatus::Canceled;
    } else {
      switch (e.kind) {
      case Kind::Delay:
        // Time is added before the test: a 100 ms delay at 40 ms a frame stands at 40, 80, then
        // 120 and ends on the third step, with the extra 20 dropped.
        e.elapsedMs += e.timeKind == TimeKind::Scaled ? scaledMs : unscaledMs;
        if (e.elapsedMs >= e.targetMs) status = TaskStatus::Completed;
        break;
      case Kind::NextFrame: status = TaskStatus::Completed; break;
      case Kind::WaitUntil:
        try {
          if (e.predicate()) status = TaskStatus::Completed;
        } catch (...) {
          // A condition that throws ends its wait as faulted, so the exception reaches the waiter
          // and the other entries are still stepped.
          status = TaskStatus::Faulted;
          error = std::current_exception();
        }
        break;
      }
    }
    if (status == TaskStatus::Pending) continue;
    entries_[i].done = true;
    detail::Resumer resume = entries_[i].resume;
    WaitOutcome* outcome = entries_[i].outcome;
    Resolve(resume, outcome, status, std::move(error));
  }
  // Removal waits until the loop is over, so that the indexes below `count` stay valid while
  // coroutines run.
  std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

void FrameScheduler::StepEndOfFrame() {
  Reap();
  // Taken out whole, so a coroutine that waits for the end of the frame again lands in the fresh
  // list and is not resumed twice in one call.
  auto pending = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& e : pending) {
    if (e.resume.life && e.resume.life->stopRequested) continue;
    const bool ended = e.resume.life && detail::ScopeEnded(e.resume.life->scope);
    Resolve(e.resume, e.outcome, ended ? TaskStatus::Canceled : TaskStatus::Completed);
  }
  if (sweepEndedScopes_) {
    sweepEndedScopes_ = false;
    detail::DestroyFramesOfEndedScopes();
  }
}

void FrameScheduler::Shutdown() {
  // The waits go first, since their outcome pointers lead into frames that are about to be
  // destroyed.
  entries_.clear();
  endOfFrame_.clear();
  reap_.clear();
  detail::DestroyAllFrames();
  // Destroying frames runs continuations, which may have queued new waits or reaps; these are
  // dropped too.
  entries_.clear();
  endOfFrame_.clear();
  reap_.clear();
}

} // namespace engine
