#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Log.h"
#include "framework/state/StateInterface.h"
#include "framework/state/TypeNames.h"

namespace framework {

// A state machine whose states are kept by type. The typed forms are shorthands for
// the forms that take a type.
class MachineInterface {
public:
  virtual ~MachineInterface() = default;

  template <class T> void SetInitialState() { SetInitialState(std::type_index(typeid(T))); }
  // The stored state of that type; none when the type is missing.
  virtual void SetInitialState(std::type_index type) = 0;

  template <class T> void ChangeState() { ChangeState(std::type_index(typeid(T))); }
  virtual void ChangeState(std::type_index type) = 0;

  // With `allowBaseType`, a current state derived from T counts too.
  template <class T> bool IsCurrentState(bool allowBaseType = false) const {
    const StateInterface* current = CurrentState();
    if (!current) return false;
    if (allowBaseType) return dynamic_cast<const T*>(current) != nullptr;
    return std::type_index(typeid(*current)) == std::type_index(typeid(T));
  }
  // Exact type.
  virtual bool IsCurrentState(std::type_index type) const = 0;

  // The state stored under T; null, logged, when there is none.
  template <class T> T* GetState() const {
    StateInterface* state = GetState(std::type_index(typeid(T)));
    if (!state) {
      engine::Log::Error("Missing State: " + FullTypeName(typeid(T)));
      return nullptr;
    }
    return dynamic_cast<T*>(state);
  }
  // Null when the type is missing; not logged.
  virtual StateInterface* GetState(std::type_index type) const = 0;

  // Stores the state under its own exact type; false, and nothing changes, when that
  // type is already present.
  virtual bool AddState(StateInterface& state) = 0;
  template <class T> bool AddState(StateInterface& state) { return AddState(std::type_index(typeid(T)), state); }
  virtual bool AddState(std::type_index type, StateInterface& state) = 0;

  // Removing never exits a state, not even the current one.
  template <class T> bool RemoveState() { return RemoveState(std::type_index(typeid(T))); }
  virtual bool RemoveState(std::type_index type) = 0;

  template <class T> bool HasState() const { return HasState(std::type_index(typeid(T))); }
  virtual bool HasState(std::type_index type) const = 0;

  virtual void RemoveAllStates() = 0;
  virtual void Reset() = 0;

  virtual std::string name() const = 0;
  virtual void name(std::string value) = 0;

  virtual StateInterface* CurrentState() const = 0;
};

} // namespace framework
