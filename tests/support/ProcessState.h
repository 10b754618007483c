#pragma once

// The process-wide state of the engine and the framework (service locator, event bus
// tables, modal dialog order), put back to its start when a fixture begins and again when
// it ends. Hold it as the fixture's last member (see EngineState); engine-only tests use
// EngineState.

#include <filesystem>

#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "support/EngineState.h"

namespace testsupport {

class ProcessState : public EngineState {
public:
  ProcessState() { ResetFramework(); }
  explicit ProcessState(const std::filesystem::path& dataDir) : EngineState(dataDir) { ResetFramework(); }
  // The framework goes first: its services may still hold engine objects.
  ~ProcessState() { ResetFramework(); }
  ProcessState(const ProcessState&) = delete;
  ProcessState& operator=(const ProcessState&) = delete;

  static void ResetFramework() {
    framework::ServiceLocator::Clear();
    framework::EventBus::Cleanup(true);
    framework::BaseModalDialog::ResetAdditionalSortOrder();
  }
};

} // namespace testsupport
