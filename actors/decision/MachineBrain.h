#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/state/MachineInterface.h"

namespace actors {

// Answers yes or no for an actor, passed as its own state machine. Shared, read-only.
class BrainDecision {
public:
  virtual ~BrainDecision() = default;
  virtual bool Decide(framework::MachineInterface& machine) const = 0;
};

using DecisionPtr = std::shared_ptr<const BrainDecision>;

enum class BooleanOperator : std::int32_t { AND = 0, OR = 1, NONE = 2 };

struct DecisionOperator {
  DecisionPtr Decision;
  BooleanOperator Operator = BooleanOperator::AND;
  bool IsNot = false;
};

// Combines decisions in order from false: AND, OR, or NONE (take the decision as it is),
// each decision inverted first when its IsNot is set. Every decision is asked.
class BrainDecisionGroup : public BrainDecision {
public:
  explicit BrainDecisionGroup(std::vector<DecisionOperator> operators) : operators_(std::move(operators)) {}
  bool Decide(framework::MachineInterface& machine) const override;
  const std::vector<DecisionOperator>& Operators() const { return operators_; }

private:
  std::vector<DecisionOperator> operators_;
};

// A decision and the states to go to on yes and on no (none: no change on that branch).
struct BrainTransition {
  DecisionPtr Decision;
  std::optional<std::type_index> TrueBranchState;
  std::optional<std::type_index> FalseBranchState;
};

// The transitions of one state.
struct MachineNeuron {
  std::optional<std::type_index> StateType;
  std::vector<BrainTransition> Transitions;
};

// A brain: core transitions (every frame), global and per-state ones (every tenth of a
// second). Each list may be absent. Shared, read-only.
struct MachineBrain {
  std::optional<std::vector<BrainTransition>> CoreTransitions;
  std::optional<std::vector<BrainTransition>> GlobalTransitions;
  std::optional<std::vector<MachineNeuron>> LocalTransitions;

  // {"coreTransitions": [transition], "globalTransitions": [...], "localTransitions":
  // [{"state": "Name", "transitions": [...]}]}; a transition is {"decision": decision,
  // "true": "StateName", "false": "StateName"}; a decision is {"type": "Name", ...} of a
  // registered kind, or {"type": "Group", "operators": [{"decision": ..., "operator":
  // "AND" | "OR" | "NONE", "not": false}]}. State names are those registered for actors.
  // Problems go to `problems`; what cannot be read is left out.
  static std::shared_ptr<const MachineBrain> Parse(const nlohmann::json& json, std::vector<std::string>& problems);
};

// Kinds of decision that brains name, each made from its JSON object.
using DecisionFactory = std::function<DecisionPtr(const nlohmann::json& json, std::vector<std::string>& problems)>;
void RegisterDecisionType(std::string name, DecisionFactory factory);
DecisionPtr MakeDecision(const nlohmann::json& json, std::vector<std::string>& problems);

} // namespace actors
