#pragma once

#include "framework/state/MachineBehaviour.h"
#include "framework/state/StateInterface.h"

namespace framework {

// A state that is itself a machine. Its own states run in its own per-frame step, so
// Enter, Execute and Exit do nothing; initializing or resetting it as a state
// initializes or resets it as a machine.
class MachineState : public MachineBehaviour, public StateInterface {
public:
  bool IsActive() const override;
  void machine(MachineInterface* owner) override { machine_.Set(owner); }
  MachineInterface* machine() const override { return machine_.Get(); }

  template <class T> T* GetMachine() const { return detail::CastMachine<T>(machine(), true); }

  void InitializeStateMachine() override { MachineBehaviour::InitializeStateMachine(); }
  void Reset() override { MachineBehaviour::Reset(); }
  void Enter() override {}
  void Execute() override {}
  void Exit() override {}

protected:
  MachineState() = default;

private:
  MachineLink machine_;
};

// A machine state that knows its owning machine's type.
template <class M> class TypedMachineState : public MachineState {
public:
  M* Machine() const { return dynamic_cast<M*>(machine()); }

protected:
  TypedMachineState() = default;
};

} // namespace framework
