/*
 * Runs a component state machine in two halves: a request for a change just records the wanted
 * state and raises a flag, and Update carries it out on the next step. States sit in a map by
 * type, while a separate list keeps the order in which they were added. The current, previous,
 * next and initial states are slots that hold their own copies of pointer and type, so they do not
 * depend on the map. InitializeStateMachine has to run first, as it collects the states and picks
 * the initial one.
 */
#include "framework/state/MachineBehaviour.h"

#include <cxxabi.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "framework/state/EmptyState.h"
#include "framework/state/TypeNames.h"

namespace framework {
namespace {

// The first base class named in the type's definition (the class a state derives from),
// read from the runtime type information; null for a type without bases.
const std::type_info* DirectBaseOf(const std::type_info& type) {
  // The C++ ABI describes a lone public, non-virtual base with one class and other base lists with
  // another, so both are tried. For a type declared as "A : B, C" the second branch gives B.
  if (auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) return single->__base_type;
  if (auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
    if (multiple->__base_count > 0) return multiple->__base_info[0].__base_type;
  }
  return nullptr;
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

private:
  bool& flag_;
};

} // namespace

MachineBehaviour::Slot::Slot(StateInterface* state) : state_(state) {
  if (!state) return;
  // The exact type is kept by value, so it can still be named and compared after the object is
  // gone.
  type_ = std::type_index(typeid(*state));
  // A state that is no engine object, such as EmptyState, has no handle to watch: its pointer is
  // returned as it is, and the state must outlive the slot.
  auto* object = dynamic_cast<engine::Object*>(state);
  tracked_ = object != nullptr;
  life_ = engine::Ref<engine::Object>(object);
}

StateInterface* MachineBehaviour::Slot::Get() const {
  if (tracked_ && !life_) return nullptr;
  return state_;
}

MachineBehaviour::MachineBehaviour() = default;
MachineBehaviour::~MachineBehaviour() = default;

std::string MachineBehaviour::name() const { return Owner() ? Owner()->Name() : std::string(); }

void MachineBehaviour::name(std::string value) {
  if (Owner()) Owner()->SetName(std::move(value));
}

StateInterface* MachineBehaviour::CurrentState() const { return currentState_.Get(); }

bool MachineBehaviour::Store(std::type_index type, StateInterface& state) {
  // The first state under a type wins. A refused one keeps the machine it had, since its link is
  // set only after storing.
  if (states_.contains(type)) return false;
  states_.emplace(type, Slot(&state));
  order_.push_back(type);
  state.machine(this);
  return true;
}

bool MachineBehaviour::AddState(StateInterface& state) { return Store(std::type_index(typeid(state)), state); }

bool MachineBehaviour::AddState(std::type_index type, StateInterface& state) { return Store(type, state); }

bool MachineBehaviour::RemoveState(std::type_index type) {
  // The map and the order list must change together. The slots are untouched, so a removed current
  // state goes on executing.
  if (states_.erase(type) == 0) return false;
  std::erase(order_, type);
  return true;
}

bool MachineBehaviour::HasState(std::type_index type) const { return states_.contains(type); }

void MachineBehaviour::RemoveAllStates() {
  states_.clear();
  order_.clear();
}

StateInterface* MachineBehaviour::GetState(std::type_index type) const {
  auto it = states_.find(type);
  return it == states_.end() ? nullptr : it->second.Get();
}

std::vector<StateInterface*> MachineBehaviour::StoredStates() const {
  // A snapshot: a state's hook may add or remove states.
  std::vector<StateInterface*> out;
  out.reserve(order_.size());
  // The map has no useful order, so hooks run in the order of adding. Destroyed components are
  // left out.
  for (const auto& type : order_) {
    auto it = states_.find(type);
    if (it == states_.end()) continue;
    if (StateInterface* state = it->second.Get()) out.push_back(state);
  }
  return out;
}

void MachineBehaviour::SetInitialState(std::type_index type) {
  auto it = states_.find(type);
  // An unknown type empties the slot without a log entry; initialization then falls back to the
  // starting state.
  initialState_ = it == states_.end() ? Slot() : it->second;
}

void MachineBehaviour::ChangeState(std::type_index type) {
  auto it = states_.find(type);
  if (it == states_.end()) {
    engine::Log::Error("Missing state " + ShortTypeName(type) + " on machine " + name());
    return;
  }
  // The slot is copied, so removing the type before the next step does not cancel the change.
  nextState_ = it->second;
  onExit_ = true;
}

void MachineBehaviour::ChangeToEmptyState() {
  // Taken from the shared instance and not from the map, so this works even after RemoveAllStates.
  nextState_ = Slot(&EmptyState::NullState());
  onExit_ = true;
}

void MachineBehaviour::BackToDefaultState() {
  // Without a starting state the machine starts in the empty state, so that is its default.
  if (startingState_) {
    ChangeState(*startingState_);
  } else {
    ChangeToEmptyState();
  }
}

void MachineBehaviour::BackToPreviousState() {
  if (previousState_.IsSet()) {
    // Only one step of history is kept: after A to B, going back twice in separate steps leads to
    // A and then to B again. The state is looked up anew by type, so a type removed meanwhile is
    // logged and nothing changes.
    ChangeState(*previousState_.Type());
  } else {
    BackToDefaultState();
  }
}

bool MachineBehaviour::IsCurrentState(std::type_index type) const {
  const StateInterface* current = currentState_.Get();
  // Compares the object's own type, which may differ from the type it was stored under.
  return current && std::type_index(typeid(*current)) == type;
}

bool MachineBehaviour::IsInEmptyState() const { return currentState_.Get() == &EmptyState::NullState(); }

bool MachineBehaviour::IsInDefaultState() const {
  // False without a starting state, even while the machine rests in the empty state.
  return startingState_ && currentState_.Get() && currentState_.Type() == startingState_;
}

bool MachineBehaviour::IsPreviousState(std::type_index type, bool allowBaseType) const {
  if (!previousState_.IsSet()) return false;
  const std::type_index previous = *previousState_.Type();
  if (previous == type) return true;
  // The exact match above needs just the stored type, but finding the base needs a living object.
  // Only one level is looked at: with Run derived from Walk and Walk from Move, a previous Run
  // matches Walk but not Move.
  if (!allowBaseType || !previousState_.Get()) return false;
  const std::type_info* base = DirectBaseOf(typeid(*previousState_.Get()));
  return base && std::type_index(*base) == type;
}

void MachineBehaviour::InitializeStateMachine() {
  // A state that leads back to this machine must not start its initialization over.
  if (initializing_) return;
  // The flag is also cleared when the check below throws.
  FlagScope scope(initializing_);

  isInitialized_ = true;
  Store(std::type_index(typeid(EmptyState)), EmptyState::NullState());
  for (StateInterface* state : Owner()->GetComponents<StateInterface>()) {
    // A machine state lives on the object it collects states from: never its own state.
    if (dynamic_cast<engine::Component*>(state) == this) continue;
    // With two components of the same type, the second is not stored.
    AddState(*state);
  }
  AddStatesManually();
  // An initial state chosen in AddStatesManually goes first, then the starting state, then the
  // empty state. A starting type that was never stored leaves the slot empty, which raises the
  // exception below.
  if (!initialState_.Get()) {
    if (startingState_) {
      SetInitialState(*startingState_);
    } else {
      initialState_ = Slot(&EmptyState::NullState());
    }
  }
  previousState_ = initialState_;
  currentState_ = initialState_;
  if (!initialState_.Get()) {
    throw StateMachineException("\n" + name() +
                                ".nextState is null on Initialize()!\tDid you forget to call SetInitialState()?\n");
  }
  for (StateInterface* state : StoredStates())
    state->InitializeStateMachine();
  // Enter waits for the first Update, when every stored state has had its initialization hook.
  onEnter_ = true;
}

void MachineBehaviour::Reset() {
  // The slots and flags are set before the hooks run, so a change that a state's Reset asks for is
  // kept.
  previousState_ = initialState_;
  currentState_ = initialState_;
  nextState_ = Slot();
  onEnter_ = true;
  onExit_ = false;
  for (StateInterface* state : StoredStates())
    state->Reset();
}

void MachineBehaviour::Update() {
  if (!isInitialized_) return;
  if (onExit_) {
    // Taken before Exit runs, so a change that Exit asks for waits for the next step
    // instead of replacing this one.
    Slot next = std::exchange(nextState_, Slot());
    onExit_ = false;
    // The leaving state is still current during its Exit; a destroyed one gets no Exit.
    if (StateInterface* leaving = currentState_.Get()) leaving->Exit();
    previousState_ = currentState_;
    currentState_ = next;
    // Stays raised while Enter runs, so an Enter that throws is tried again on the next step.
    onEnter_ = true;
    if (StateInterface* entering = currentState_.Get()) entering->Enter();
    onEnter_ = false;
  } else if (onEnter_) {
    if (StateInterface* entering = currentState_.Get()) entering->Enter();
    onEnter_ = false;
  }
  // Read again because Enter may have destroyed the component. If B's Enter asks for C, B still
  // executes in this step; the next one runs B's Exit, then C's Enter and Execute.
  StateInterface* current = currentState_.Get();
  if (!current) ThrowNoCurrentState();
  current->Execute();
}

void MachineBehaviour::ThrowNoCurrentState() const {
  // An initial state that was set means the current one was lost later, and its slot can still
  // supply the type name.
  if (initialState_.IsSet()) {
    const std::string type = currentState_.IsSet() ? ShortTypeName(*currentState_.Type()) : std::string();
    throw StateMachineException("\n" + name() + ".currentState " + type +
                                " is null when calling Execute()!\tDid you change state to a valid state?\n");
  }
  throw StateMachineException("\n" + name() +
                              ".currentState is null when calling Execute()!\tDid you set initial state?\n");
}

} // namespace framework
