#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/state/MachineInterface.h"
#include "framework/state/StateInterface.h"

namespace framework {

// A component state machine. Its states are components on its own object (or added by
// hand), kept by type; exactly one is current once it is initialized. A change asked for
// at any time takes effect at the next per-frame step: the old state exits, the new one
// enters and then executes, all in that step. The shared EmptyState stands in when no
// state is wanted.
//
// The owner calls InitializeStateMachine; until then the per-frame step does nothing.
class MachineBehaviour : public engine::Component, public MachineInterface {
public:
  ~MachineBehaviour() override;

  using MachineInterface::AddState;
  using MachineInterface::ChangeState;
  using MachineInterface::GetState;
  using MachineInterface::HasState;
  using MachineInterface::IsCurrentState;
  using MachineInterface::RemoveState;
  using MachineInterface::SetInitialState;

  void SetInitialState(std::type_index type) override;
  // A missing type is logged and changes nothing; a later request before the next step
  // replaces an earlier one. Changing to the current state exits and re-enters it.
  void ChangeState(std::type_index type) override;
  bool IsCurrentState(std::type_index type) const override;
  StateInterface* GetState(std::type_index type) const override;
  bool AddState(StateInterface& state) override;
  bool AddState(std::type_index type, StateInterface& state) override;
  // The component of type T on the machine's object, added when there is none, stored
  // under T; false when T is already present.
  template <class T> bool AddState();
  bool RemoveState(std::type_index type) override;
  bool HasState(std::type_index type) const override;
  void RemoveAllStates() override;
  // Back to the initial state at the next step, entered again without the current state
  // being exited; a pending change is dropped. Then every state's Reset.
  void Reset() override;
  // The name of the machine's object.
  std::string name() const override;
  void name(std::string value) override;
  StateInterface* CurrentState() const override;

  template <class T> T* CurrentState() const { return dynamic_cast<T*>(CurrentState()); }

  virtual void InitializeStateMachine();
  // The per-frame step: a pending change, a pending enter, then Execute.
  void Update() override;

  void ChangeToEmptyState();
  void BackToDefaultState();
  void BackToPreviousState();
  bool IsInEmptyState() const;
  bool IsInDefaultState() const;
  // The previous state's exact type, or with `allowBaseType` its direct base type, is T.
  template <class T> bool IsPreviousState(bool allowBaseType = false) const {
    return IsPreviousState(std::type_index(typeid(T)), allowBaseType);
  }
  bool IsPreviousState(std::type_index type, bool allowBaseType) const;

  // The state to start in, as authored; may be empty.
  std::optional<std::type_index> StartingStateType() const { return startingState_; }
  void SetStartingStateType(std::optional<std::type_index> type) { startingState_ = type; }
  template <class T> void SetStartingStateType() { startingState_ = std::type_index(typeid(T)); }

  bool IsInitialized() const { return isInitialized_; }

protected:
  MachineBehaviour();

  // For derived machines that add their states in code during initialization.
  virtual void AddStatesManually() {}

private:
  // A state held across frames: its pointer, its exact type and, for a component,
  // a handle that reads as gone once it is destroyed.
  class Slot {
  public:
    Slot() = default;
    explicit Slot(StateInterface* state);
    StateInterface* Get() const;
    bool IsSet() const { return type_.has_value(); }
    const std::optional<std::type_index>& Type() const { return type_; }

  private:
    StateInterface* state_ = nullptr;
    std::optional<std::type_index> type_;
    engine::Ref<engine::Object> life_;
    bool tracked_ = false;
  };

  bool Store(std::type_index type, StateInterface& state);
  std::vector<StateInterface*> StoredStates() const;
  [[noreturn]] void ThrowNoCurrentState() const;

  std::optional<std::type_index> startingState_;
  Slot previousState_;
  Slot currentState_;
  Slot nextState_;
  Slot initialState_;
  bool onEnter_ = false;
  bool onExit_ = false;
  bool isInitialized_ = false;
  bool initializing_ = false;
  std::unordered_map<std::type_index, Slot> states_;
  std::vector<std::type_index> order_;
};

template <class T> bool MachineBehaviour::AddState() {
  static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<StateInterface, T>,
                "a state added by type is a component that implements StateInterface");
  const std::type_index type(typeid(T));
  if (HasState(type)) return false;
  T* component = Owner()->GetComponent<T>();
  if (!component) component = Owner()->AddComponent<T>();
  if (!component) return false;
  return Store(type, *component);
}

} // namespace framework
