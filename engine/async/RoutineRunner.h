#pragma once

#include <vector>

#include "engine/async/Task.h"

namespace engine {

// Owns routines (tasks that run across frames) so that they can be stopped together.
// Stopping marks a routine's frame: it is never resumed again, and it is destroyed (its
// task then ends as cancelled) at the scheduler's next safe point, never while it runs.
// A routine that stops all keeps running until its next wait.
class RoutineRunner {
public:
  RoutineRunner() = default;
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Takes a started routine; one that has already ended is not kept.
  Task<void> Start(Task<void> routine);
  void Stop(const Task<void>& routine);
  // Stops every routine started before this call; later ones go on.
  void StopAll();
  std::size_t RunningCount();

private:
  void Prune();
  std::vector<Task<void>> routines_;
};

} // namespace engine
