/*
 * Builds a brain of state transitions from JSON and evaluates the decision groups in it. Parse
 * reads the lists of transitions, and MakeDecision turns each decision into a nested group or
 * hands it to a factory registered by name. Mistakes go into the caller's problems list while
 * reading goes on with what is usable. State and decision types must be registered before parsing,
 * because their names are looked up then.
 */
#include "actors/decision/MachineBrain.h"

#include <nlohmann/json.hpp>

#include "actors/core/ActorComponents.h"

namespace actors {
namespace {

// Built on the first call, so types can be registered even during another file's static
// initialisation.
std::map<std::string, DecisionFactory, std::less<>>& DecisionTypes() {
  static std::map<std::string, DecisionFactory, std::less<>> types;
  return types;
}

// An absent or null entry gives nullopt without a problem, since a branch may be left out; a wrong
// type or an unknown name gives nullopt and is reported.
std::optional<std::type_index> ReadState(const nlohmann::json& json, std::string_view key,
                                         std::vector<std::string>& problems) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    problems.push_back("'" + std::string(key) + "' should name a state");
    return std::nullopt;
  }
  auto type = FindActorStateType(it->get<std::string>());
  if (!type) problems.push_back("state '" + it->get<std::string>() + "' is not registered");
  return type;
}

std::optional<std::vector<BrainTransition>> ReadTransitions(const nlohmann::json& json, std::string_view key,
                                                            std::vector<std::string>& problems) {
  auto it = json.find(key);
  // An absent key stays nullopt, while a key of the wrong type gives an empty list and a problem,
  // so the two can be told apart.
  if (it == json.end()) return std::nullopt;
  std::vector<BrainTransition> list;
  if (!it->is_array()) {
    problems.push_back("'" + std::string(key) + "' should be a list of transitions");
    return list;
  }
  for (const auto& entry : *it) {
    if (!entry.is_object()) {
      problems.push_back("a transition should be an object");
      continue;
    }
    BrainTransition transition;
    if (auto d = entry.find("decision"); d != entry.end()) transition.Decision = MakeDecision(*d, problems);
    // A decision that fails to build has already added its own problem, so it leaves two messages.
    if (!transition.Decision) {
      problems.push_back("a transition without a decision is left out");
      continue;
    }
    transition.TrueBranchState = ReadState(entry, "true", problems);
    transition.FalseBranchState = ReadState(entry, "false", problems);
    list.push_back(std::move(transition));
  }
  return list;
}

} // namespace

// Entries combine strictly left to right, with no precedence: NONE true, OR true, AND false ends
// false, though binding AND first would give true. NONE drops the result so far, and an empty
// group is false. Each decision present is asked, even when the result is already settled.
bool BrainDecisionGroup::Decide(framework::MachineInterface& machine) const {
  bool result = false;
  for (const DecisionOperator& entry : operators_) {
    bool d = entry.Decision && entry.Decision->Decide(machine);
    if (entry.IsNot) d = !d;
    switch (entry.Operator) {
    case BooleanOperator::AND: result = result && d; break;
    case BooleanOperator::OR: result = result || d; break;
    case BooleanOperator::NONE: result = d; break;
    }
  }
  return result;
}

// A later registration under the same name replaces the earlier one. MakeDecision handles "Group"
// before it looks in the table, so a factory of that name is not reached.
void RegisterDecisionType(std::string name, DecisionFactory factory) {
  DecisionTypes().insert_or_assign(std::move(name), std::move(factory));
}

DecisionPtr MakeDecision(const nlohmann::json& json, std::vector<std::string>& problems) {
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    problems.push_back("a decision should be an object with a \"type\"");
    return nullptr;
  }
  const std::string type = json["type"].get<std::string>();
  if (type == "Group") {
    std::vector<DecisionOperator> operators;
    auto list = json.find("operators");
    if (list == json.end() || !list->is_array()) {
      problems.push_back("a decision group needs a list of \"operators\"");
      return nullptr;
    }
    for (const auto& entry : *list) {
      if (!entry.is_object()) {
        problems.push_back("a decision operator should be an object");
        continue;
      }
      DecisionOperator op;
      // When the nested decision is missing or fails, the operator is still kept; Decide counts it
      // as false, or as true with "not".
      if (auto d = entry.find("decision"); d != entry.end()) op.Decision = MakeDecision(*d, problems);
      const std::string name = entry.value("operator", std::string("AND"));
      if (name == "AND") {
        op.Operator = BooleanOperator::AND;
      } else if (name == "OR") {
        op.Operator = BooleanOperator::OR;
      } else if (name == "NONE") {
        op.Operator = BooleanOperator::NONE;
      } else {
        problems.push_back("operator '" + name + "' is unknown; AND is used");
      }
      op.IsNot = entry.value("not", false);
      operators.push_back(std::move(op));
    }
    return std::make_shared<BrainDecisionGroup>(std::move(operators));
  }
  auto& types = DecisionTypes();
  auto it = types.find(type);
  if (it == types.end()) {
    problems.push_back("decision type '" + type + "' is not registered");
    return nullptr;
  }
  return it->second(json, problems);
}

// Never returns null: JSON that is not an object gives an empty brain and a problem.
std::shared_ptr<const MachineBrain> MachineBrain::Parse(const nlohmann::json& json,
                                                        std::vector<std::string>& problems) {
  auto brain = std::make_shared<MachineBrain>();
  if (!json.is_object()) {
    problems.push_back("a brain should be an object");
    return brain;
  }
  brain->CoreTransitions = ReadTransitions(json, "coreTransitions", problems);
  brain->GlobalTransitions = ReadTransitions(json, "globalTransitions", problems);
  if (auto it = json.find("localTransitions"); it != json.end()) {
    // Made before the type check, so a key of the wrong type leaves an empty list and not an
    // absent one.
    brain->LocalTransitions.emplace();
    if (!it->is_array()) {
      problems.push_back("'localTransitions' should be a list");
    } else {
      for (const auto& entry : *it) {
        if (!entry.is_object()) continue;
        MachineNeuron neuron;
        // A neuron whose state is missing or unknown is still added, with StateType empty.
        neuron.StateType = ReadState(entry, "state", problems);
        neuron.Transitions = ReadTransitions(entry, "transitions", problems).value_or(std::vector<BrainTransition>{});
        brain->LocalTransitions->push_back(std::move(neuron));
      }
    }
  }
  return brain;
}

} // namespace actors
