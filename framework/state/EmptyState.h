#pragma once

#include "framework/state/StateInterface.h"

namespace framework {

// The shared do-nothing state: one instance for the process, stored in every machine,
// so a machine always has a current state. Never active. Its machine is the machine
// that added it last.
class EmptyState final : public StateInterface {
public:
  static EmptyState& NullState();

  EmptyState(const EmptyState&) = delete;
  EmptyState& operator=(const EmptyState&) = delete;

  bool IsActive() const override { return false; }
  void machine(MachineInterface* owner) override { machine_.Set(owner); }
  MachineInterface* machine() const override { return machine_.Get(); }

  // The machine as a T; null without one; a plain InvalidCastException otherwise.
  template <class T> T* GetMachine() const { return detail::CastMachine<T>(machine(), false); }

  void InitializeStateMachine() override {}
  void Enter() override {}
  void Execute() override {}
  void Exit() override {}
  void Reset() override {}
  void OnAnimatorIK(int /*layerIndex*/) {}
  void PhysicsExecute() {}
  void PostExecute() {}

private:
  EmptyState() = default;

  MachineLink machine_;
};

} // namespace framework
