/*
 * Keeps a copy of each running routine's task and stops it by flagging its frame, leaving the
 * destruction to the scheduler's Reap. Nothing tells the runner that a routine has ended, so Start
 * and RunningCount prune the list first.
 */
#include "engine/async/RoutineRunner.h"

#include <algorithm>

#include "engine/async/FrameScheduler.h"

namespace engine {
namespace {
void StopFrame(const Task<void>& routine) {
  if (!routine.IsValid() || routine.IsDone()) return;
  auto life = routine.StateHandle()->frame.lock();
  // The flag also guards against queuing the same frame twice.
  if (!life || !life->alive || life->stopRequested) return;
  life->stopRequested = true;
  if (auto* scheduler = FrameScheduler::TryCurrent()) scheduler->ScheduleReap(life);
}
} // namespace

RoutineRunner::~RoutineRunner() { StopAll(); }

void RoutineRunner::Prune() {
  std::erase_if(routines_, [](const Task<void>& t) { return t.IsDone(); });
}

Task<void> RoutineRunner::Start(Task<void> routine) {
  Prune();
  if (routine.IsValid() && !routine.IsDone()) routines_.push_back(routine);
  return routine;
}

void RoutineRunner::Stop(const Task<void>& routine) {
  StopFrame(routine);
  // Compares the shared state, so any copy of the task matches the kept one; an empty task matches
  // none, as Start keeps only valid ones.
  std::erase_if(routines_, [&](const Task<void>& t) { return t.StateHandle() == routine.StateHandle(); });
}

void RoutineRunner::StopAll() {
  auto stopping = std::move(routines_);
  routines_.clear();
  for (const auto& routine : stopping)
    StopFrame(routine);
}

std::size_t RoutineRunner::RunningCount() {
  Prune();
  return routines_.size();
}

} // namespace engine
