#pragma once

#include "engine/async/Task.h"

namespace level::commands {

// Something a level does: executed and undone, each as an awaitable task.
class ICommand {
public:
  virtual ~ICommand() = default;
  virtual engine::Task<void> Execute() = 0;
  virtual engine::Task<void> Undo() = 0;
};

} // namespace level::commands
