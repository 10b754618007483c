#pragma once

// Small commands for the command-tree tests: they finish at once and write down what
// happened to them, or fail.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "level/runtime/commands/BaseCommand.h"

namespace testsupport {

using CommandLog = std::vector<std::string>;

// Finishes at once; writes its runs ("name") and undos ("undo name") to `log`, and with
// `logsCancel` the Cancel calls it gets ("cancel name").
class RecordingStep : public level::commands::BaseCommand {
  KELVRA_COMMAND(RecordingStep)

public:
  RecordingStep(CommandLog* log, std::string name, bool logsCancel = false)
      : log_(log), name_(std::move(name)), logsCancel_(logsCancel) {}
  void Cancel() noexcept override {
    if (logsCancel_) log_->push_back("cancel " + name_);
  }

protected:
  engine::Task<void> OnExecute() override {
    log_->push_back(name_);
    co_return;
  }
  engine::Task<void> OnUndo() override {
    log_->push_back("undo " + name_);
    co_return;
  }

private:
  CommandLog* log_;
  std::string name_;
  bool logsCancel_;
};

// Fails every run with "command failed".
class FailingCommand : public level::commands::BaseCommand {
  KELVRA_COMMAND(FailingCommand)

protected:
  engine::Task<void> OnExecute() override {
    throw std::runtime_error("command failed");
    co_return;
  }
  engine::Task<void> OnUndo() override { co_return; }
};

} // namespace testsupport
