#pragma once

#include "engine/core/Component.h"
#include "framework/state/StateInterface.h"

namespace framework {

// A state component. Every hook is empty here; derived states fill in what they need.
class State : public engine::Component, public StateInterface {
public:
  // The machine's current state is of exactly this state's type.
  bool IsActive() const override;
  void machine(MachineInterface* owner) override { machine_.Set(owner); }
  MachineInterface* machine() const override { return machine_.Get(); }

  // The owning machine as a T; null without one. A machine that is no T raises
  // InvalidCastException, its message led by the machine's name and a hint.
  template <class T> T* GetMachine() const { return detail::CastMachine<T>(machine(), true); }

  void Execute() override {}
  void InitializeStateMachine() override {}
  void Enter() override {}
  void Exit() override {}
  void Reset() override {}

protected:
  State() = default;

private:
  MachineLink machine_;
};

// A state that knows its machine's type: Machine() is the machine as an M, or null.
template <class M> class TypedState : public State {
public:
  M* Machine() const { return dynamic_cast<M*>(machine()); }

protected:
  TypedState() = default;
};

} // namespace framework
