#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"

namespace framework {

class MachineInterface;
class MachineBehaviour;
class MachineState;

// Raised by the machine's consistency checks: a machine without a valid state.
class StateMachineException : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

// A machine asked for as a type it is not.
class InvalidCastException : public std::runtime_error {
public:
  InvalidCastException(std::type_index from, std::type_index to);
  explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

// The machine a state belongs to. Reads as null once that machine's component is
// destroyed, so a state that outlives its machine (the shared empty state above all)
// never reaches into freed memory.
class MachineLink {
public:
  void Set(MachineInterface* machine);
  MachineInterface* Get() const;

private:
  MachineInterface* machine_ = nullptr;
  engine::Ref<engine::Object> life_;
  bool tracked_ = false;
};

// One state of a machine. The machine calls InitializeStateMachine once when it is
// initialized, then Enter, Execute every step and Exit around changes, and Reset with
// the machine's Reset.
class StateInterface {
public:
  virtual ~StateInterface() = default;

  virtual bool IsActive() const = 0;
  virtual void machine(MachineInterface* owner) = 0;
  virtual MachineInterface* machine() const = 0;
  virtual void InitializeStateMachine() = 0;
  virtual void Enter() = 0;
  virtual void Execute() = 0;
  virtual void Exit() = 0;
  virtual void Reset() = 0;
};

namespace detail {

enum class RequestedMachineKind { MachineState, MachineBehaviour, Other };

[[noreturn]] void ThrowMachineCastError(MachineInterface& machine, std::type_index requested, RequestedMachineKind kind,
                                        bool describe);

// The owning machine as a T; null without a machine. `describe` prefixes the cast
// error with the machine's name and a hint, as states and machine states do.
template <class T> T* CastMachine(MachineInterface* machine, bool describe) {
  if (!machine) return nullptr;
  if (auto* typed = dynamic_cast<T*>(machine)) return typed;
  RequestedMachineKind kind = RequestedMachineKind::Other;
  if constexpr (std::is_base_of_v<MachineState, T>) {
    kind = RequestedMachineKind::MachineState;
  } else if constexpr (std::is_base_of_v<MachineBehaviour, T>) {
    kind = RequestedMachineKind::MachineBehaviour;
  }
  ThrowMachineCastError(*machine, std::type_index(typeid(T)), kind, describe);
}

} // namespace detail

} // namespace framework
