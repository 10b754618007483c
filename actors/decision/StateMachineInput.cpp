/*
 * Turns a brain's decisions into state change requests on the actor. Tick runs the core list each
 * active frame and, once the timer is full, the global list and then the list of the current
 * state. A core or global list that ends on a yes branch with a state stops the tick there, so the
 * earlier lists take precedence. Initialize has to supply the actor before Tick does any of this.
 */
#include "actors/decision/StateMachineInput.h"

#include <nlohmann/json.hpp>

#include "actors/core/Actor.h"
#include "engine/core/Time.h"
#include "engine/templates/ComponentFields.h"

namespace actors {
namespace {

// Asking for the state the actor is already in is dropped, so a decision that stays true does not
// request the same state again and again.
void Request(Actor& actor, std::type_index state) {
  if (!actor.IsCurrentState(state)) actor.ChangeState(state);
}

} // namespace

void StateMachineInput::Initialize(Actor& actor) {
  BaseInputHandler::Initialize(actor);
  actor_ = &actor;
  aiTimer_ = 0;
}

// The first transition whose chosen branch names a state ends the list; one without a state on
// that branch passes to the next. A no branch also ends the list but returns false, so Tick still
// goes on to the later lists.
bool StateMachineInput::CheckResultTransitions(Actor& actor, const std::vector<BrainTransition>& transitions) {
  for (const BrainTransition& transition : transitions) {
    if (transition.Decision->Decide(actor)) {
      if (!transition.TrueBranchState) continue;
      Request(actor, *transition.TrueBranchState);
      return true;
    }
    if (!transition.FalseBranchState) continue;
    Request(actor, *transition.FalseBranchState);
    return false;
  }
  return false;
}

// Unlike CheckResultTransitions this runs to the end of the list, so a later transition can
// request another state after an earlier one did.
void StateMachineInput::CheckTransitions(Actor& actor, const std::vector<BrainTransition>& transitions) {
  for (const BrainTransition& transition : transitions) {
    const auto& next = transition.Decision->Decide(actor) ? transition.TrueBranchState : transition.FalseBranchState;
    if (next) Request(actor, *next);
  }
}

void StateMachineInput::Tick() {
  if (!Active()) return;
  BaseInputHandler::Tick();
  Actor* actor = actor_.Get();
  // Held for the whole tick: a decision may not take the brain away under it.
  const std::shared_ptr<const MachineBrain> brain = brain_;
  if (!actor || !brain) return;
  // Returning here also skips the timer, so frames claimed by a core transition do not count
  // towards the period.
  if (brain->CoreTransitions && CheckResultTransitions(*actor, *brain->CoreTransitions)) return;
  aiTimer_ += engine::Time::DeltaTime();
  if (aiTimer_ < AiPeriod) return;
  // The surplus is dropped, not carried over: with frames of 0.04 s the lists run on the third
  // frame, at 0.12, and counting restarts from 0.
  aiTimer_ = 0;
  if (brain->GlobalTransitions && CheckResultTransitions(*actor, *brain->GlobalTransitions)) return;
  if (!brain->LocalTransitions) return;
  // The first entry matching the current state is used; further entries for that state are not
  // reached.
  for (const MachineNeuron& neuron : *brain->LocalTransitions) {
    if (neuron.StateType && actor->IsCurrentState(*neuron.StateType)) {
      CheckTransitions(*actor, neuron.Transitions);
      return;
    }
  }
}

void StateMachineInput::ReadFields(StateMachineInput& input, engine::ComponentFields& fields) {
  BaseInputHandler::ReadFields(input, fields);
  if (const nlohmann::json* json = fields.Raw("brain")) {
    std::vector<std::string> problems;
    input.brain_ = MachineBrain::Parse(*json, problems);
    for (const std::string& problem : problems)
      fields.Warn("brain: " + problem);
  }
}

} // namespace actors
