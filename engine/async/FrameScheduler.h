#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine {

enum class TimeKind { Scaled, Unscaled };

// How a frame wait ended; lives in the awaiting frame and is written only while that
// frame is alive.
struct WaitOutcome {
  TaskStatus status = TaskStatus::Pending;
  std::exception_ptr error;
};

// Resumes waiting coroutines on the frame loop. A wait registered during frame N is
// first looked at on frame N+1's scheduler step, so a delay counts from the next frame
// and a condition is never tested when the wait starts. A cancelled token is noticed at
// that step, before time or the condition; so is the end of the waiting frame's scope.
class FrameScheduler {
public:
  FrameScheduler();
  ~FrameScheduler();
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;

  static FrameScheduler& Current();
  static FrameScheduler* TryCurrent();

  void AddDelay(double ms, TimeKind kind, CancellationToken token, detail::Resumer resume, WaitOutcome* outcome);
  void AddWaitUntil(std::function<bool()> predicate, CancellationToken token, detail::Resumer resume,
                    WaitOutcome* outcome);
  void AddNextFrame(CancellationToken token, detail::Resumer resume, WaitOutcome* outcome);
  void AddEndOfFrame(detail::Resumer resume, WaitOutcome* outcome);

  // Frames stopped by a routine runner are destroyed here, at a point where none runs.
  void ScheduleReap(std::weak_ptr<detail::FrameLife> life);

  // The scheduler phase of a frame.
  void Step();
  // The end-of-frame phase.
  void StepEndOfFrame();
  // Ends every waiting frame without resuming it.
  void Shutdown();

  std::size_t PendingCount() const { return entries_.size() + endOfFrame_.size(); }

private:
  enum class Kind { Delay, WaitUntil, NextFrame };
  struct Entry {
    Kind kind;
    std::int64_t startFrame;
    double targetMs;
    double elapsedMs;
    TimeKind timeKind;
    std::function<bool()> predicate;
    CancellationToken token;
    detail::Resumer resume;
    WaitOutcome* outcome;
    bool done;
  };
  struct EndEntry {
    detail::Resumer resume;
    WaitOutcome* outcome;
  };
  void Add(Entry entry);
  void Reap();
  static void Resolve(const detail::Resumer& resume, WaitOutcome* outcome, TaskStatus status,
                      std::exception_ptr error = nullptr);

  std::vector<Entry> entries_;
  std::vector<EndEntry> endOfFrame_;
  std::vector<std::weak_ptr<detail::FrameLife>> reap_;
  FrameScheduler* previous_ = nullptr;
  // Scope ends seen by the last step; work of a scope that ended gets one step to unwind
  // as cancelled, and what is left of it is destroyed at that frame's end.
  std::uint64_t seenScopeEnds_ = 0;
  bool sweepEndedScopes_ = false;
};

} // namespace engine
