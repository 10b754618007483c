#pragma once

#include <memory>
#include <vector>

#include "level/runtime/commands/ICommand.h"

namespace level::commands::histories {

using CommandList = std::vector<std::shared_ptr<ICommand>>;

class IHistoryOverflowStrategy {
public:
  virtual ~IHistoryOverflowStrategy() = default;
  // Takes the remembered commands oldest first; gives the ones to keep.
  virtual CommandList Process(const CommandList& commands) = 0;
};

// Keeps all but the oldest.
class DiscardOldest : public IHistoryOverflowStrategy {
public:
  CommandList Process(const CommandList& commands) override;
};

class ICommandHistory {
public:
  virtual ~ICommandHistory() = default;
  virtual bool Full() const = 0;
  virtual bool Empty() const = 0;
  virtual engine::Task<void> Execute(std::shared_ptr<ICommand> command) = 0;
  virtual engine::Task<void> Undo() = 0;
  virtual void Remember(std::shared_ptr<ICommand> command) = 0;
  virtual void Clear() = 0;
};

// An undo stack with a capacity; when full, the overflow strategy decides what stays.
class StackHistory : public ICommandHistory {
public:
  StackHistory(int capacity, std::shared_ptr<IHistoryOverflowStrategy> overflowStrategy);

  bool Full() const override;
  bool Empty() const override { return commandStack_.empty(); }
  engine::Task<void> Execute(std::shared_ptr<ICommand> command) override;
  engine::Task<void> Undo() override;
  // Pushes without running and without the capacity test.
  void Remember(std::shared_ptr<ICommand> command) override { commandStack_.push_back(std::move(command)); }
  void Clear() override { commandStack_.clear(); }
  std::size_t Count() const { return commandStack_.size(); }
  // Oldest first.
  const CommandList& Commands() const { return commandStack_; }

private:
  int capacity_;
  std::shared_ptr<IHistoryOverflowStrategy> overflowStrategy_;
  CommandList commandStack_; // back is the most recent
};

} // namespace level::commands::histories
