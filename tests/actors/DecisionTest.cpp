// Decisions and the brain-driven input handler: groups combined with AND, OR, NONE and NOT
// (every decision asked), core transitions each frame, global and per-state ones every
// tenth of a second, and brains read from their template form.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CombatFixture.h"
#include "actors/core/ActorComponents.h"
#include "actors/decision/MachineBrain.h"
#include "actors/decision/StateMachineInput.h"
#include "framework/state/State.h"

namespace {

using actors::Actor;
using actors::BooleanOperator;
using actors::BrainTransition;

// A decision with a fixed answer that counts how often it is asked. The counter is mutable because
// Decide is const. Tests keep their own shared pointer to it, so they can read the count after the
// brain or group has taken the decision.
class Answer : public actors::BrainDecision {
public:
  explicit Answer(bool yes) : yes(yes) {}
  bool Decide(framework::MachineInterface&) const override {
    ++asked;
    return yes;
  }
  bool yes;
  mutable int asked = 0;
};

// The three states have no behaviour of their own. They only need to be separate types, because
// transitions name their target by type index.
class Calm : public framework::TypedState<Actor> {};
class Alert : public framework::TypedState<Actor> {};
class Flee : public framework::TypedState<Actor> {};

template <class S> std::type_index Type() { return std::type_index(typeid(S)); }

// The group folds from left to right, starting from false. A leading AND therefore stays false
// whatever its decision says, while NONE discards the result so far and takes its own answer. NOT
// is applied to the single answer before it is combined.
TEST(DecisionGroup, CombinesInOrderWithoutShortCircuit) {
  struct Case {
    std::string name;
    std::vector<std::pair<BooleanOperator, std::pair<bool, bool>>> ops; // operator, (answer, not)
    bool result;
  };
  const auto AND = BooleanOperator::AND, OR = BooleanOperator::OR, NONE = BooleanOperator::NONE;
  std::vector<Case> cases = {
      {"AND first stays false", {{AND, {true, false}}}, false},
      {"until an OR", {{AND, {true, false}}, {OR, {true, false}}}, true},
      {"NONE takes the answer", {{AND, {false, false}}, {NONE, {true, false}}}, true},
      {"NOT inverts only its own", {{NONE, {true, true}}, {OR, {false, false}}}, false},
      {"NOT of no", {{NONE, {false, true}}}, true},
      {"empty", {}, false},
  };
  // [NONE a, AND b, OR c] is (a and b) or c for every a, b, c.
  for (int bits = 0; bits < 8; ++bits) {
    const bool a = bits & 1, b = bits & 2, c = bits & 4;
    cases.push_back({"(a and b) or c, case " + std::to_string(bits),
                     {{NONE, {a, false}}, {AND, {b, false}}, {OR, {c, false}}},
                     (a && b) || c});
  }
  engine::Engine engine;
  Actor* machine = engine.Scenes().ActiveScene()->CreateGameObject("M")->AddComponent<Actor>();
  for (const Case& c : cases) {
    std::vector<actors::DecisionOperator> ops;
    std::vector<std::shared_ptr<Answer>> answers;
    for (const auto& [op, answer] : c.ops) {
      // The pointer is kept here as well as in the operators, because the operators are moved into
      // the group and the counts are read afterwards.
      answers.push_back(std::make_shared<Answer>(answer.first));
      ops.push_back({answers.back(), op, answer.second});
    }
    const actors::BrainDecisionGroup group(std::move(ops));
    EXPECT_EQ(group.Decide(*machine), c.result) << c.name;
    for (const auto& answer : answers)
      EXPECT_EQ(answer->asked, 1) << c.name << ": every decision is asked once";
  }
}

class StateMachineInputTest : public actortest::CombatTest {
protected:
  Actor* Thinker(std::shared_ptr<actors::MachineBrain> brain) {
    // Fighter runs this lambda on the inactive object before it adds the Actor, so the states, the
    // input and its brain are all in place when the object wakes.
    Actor* actor = Fighter("Thinker", 10, {}, [brain](engine::GameObject& o) {
      o.AddComponent<Calm>();
      o.AddComponent<Alert>();
      o.AddComponent<Flee>();
      auto* input = o.AddComponent<actors::StateMachineInput>();
      input->SetBrain(brain);
      input->SetActive(true);
    });
    // Calm from the first frame's machine step, before the input ticks.
    actor->ChangeState(Type<Calm>());
    return actor;
  }
  // A branch left empty asks for no change of state when the decision gives that answer.
  static BrainTransition When(std::shared_ptr<Answer> d, std::optional<std::type_index> yes,
                              std::optional<std::type_index> no = std::nullopt) {
    return {std::move(d), yes, no};
  }
};

// Moving to the state that is already current still counts as a taken core transition. The 30
// frames span half a second, enough for several global checks, yet none runs because the timer is
// never advanced.
TEST_F(StateMachineInputTest, AKeptCoreTransitionStopsTheRestAndTheTimer) {
  auto core = std::make_shared<Answer>(true);
  auto global = std::make_shared<Answer>(true);
  auto brain = std::make_shared<actors::MachineBrain>();
  brain->CoreTransitions = std::vector{When(core, Type<Calm>())};
  brain->GlobalTransitions = std::vector{When(global, Type<Flee>())};
  Actor* actor = Thinker(brain);
  for (int i = 0; i < 30; ++i)
    Frame();
  // One frame of slack, since the exact frame of the first tick is not what this test is about.
  EXPECT_GE(core->asked, 29);
  EXPECT_EQ(global->asked, 0);
  EXPECT_FLOAT_EQ(static_cast<actors::StateMachineInput&>(actor->InputHandler()).AiTimer(), 0);
  EXPECT_TRUE(actor->IsCurrentState(Type<Calm>()));
}

TEST_F(StateMachineInputTest, GlobalAndPerStateTransitionsRunEveryTenthOfASecond) {
  auto global = std::make_shared<Answer>(false);
  auto calm = std::make_shared<Answer>(false);
  auto flee = std::make_shared<Answer>(true);
  auto brain = std::make_shared<actors::MachineBrain>();
  brain->GlobalTransitions = std::vector{When(global, Type<Flee>())};
  // Calm's first neuron answers no and leads to Alert, which has no neuron, so from then on only
  // the global decision is asked. The same decision serves the Flee neuron and the second Calm
  // one, so its count of 0 covers both.
  brain->LocalTransitions = std::vector<actors::MachineNeuron>{
      {Type<Calm>(), {When(calm, std::nullopt, Type<Alert>())}},
      {Type<Flee>(), {When(flee, Type<Calm>())}},
      {Type<Calm>(), {When(flee, Type<Flee>())}}, // only the first neuron of a state runs
  };
  Actor* actor = Thinker(brain);
  // At 60 frames a second this is just over one second, so ten checks are due. The tolerance of
  // one allows for rounding in the added frame times.
  for (int i = 0; i < 61; ++i)
    Frame();
  EXPECT_NEAR(global->asked, 10, 1) << "ten times a second";
  EXPECT_EQ(flee->asked, 0) << "the neurons of states not current never run";
  EXPECT_TRUE(actor->IsCurrentState(Type<Alert>()));
}

TEST_F(StateMachineInputTest, TheLastRequestOfATickWins) {
  auto core = std::make_shared<Answer>(false);
  auto global = std::make_shared<Answer>(true);
  auto brain = std::make_shared<actors::MachineBrain>();
  // The core no-branch asks for Alert and the tick goes on; the global yes asks for Flee.
  brain->CoreTransitions = std::vector{When(core, std::nullopt, Type<Alert>())};
  brain->GlobalTransitions = std::vector{When(global, Type<Flee>())};
  Actor* actor = Thinker(brain);
  // Seven frames are about 0.117 s, just past the first tenth. The count matters: the core
  // decision asks for Alert again on every frame, so a much longer run would leave Flee before the
  // next global check.
  for (int i = 0; i < 7; ++i)
    Frame();
  ASSERT_GE(global->asked, 1);
  EXPECT_TRUE(actor->IsCurrentState(Type<Flee>()));
}

TEST_F(StateMachineInputTest, AnInactiveHandlerThinksNothing) {
  auto core = std::make_shared<Answer>(true);
  auto brain = std::make_shared<actors::MachineBrain>();
  brain->CoreTransitions = std::vector{When(core, Type<Flee>())};
  Actor* actor = Thinker(brain);
  // Thinker has switched the handler on, so it is switched off here before the first frame. Calm
  // is still entered, because the machine takes its steps without the handler.
  actor->InputHandler().SetActive(false);
  for (int i = 0; i < 5; ++i)
    Frame();
  EXPECT_EQ(core->asked, 0);
  EXPECT_TRUE(actor->IsCurrentState(Type<Calm>()));
}

// Parsing keeps what it can and lists the rest. An unknown operator becomes AND, an unknown state
// name leaves its branch empty but keeps the transition, and an unknown decision drops the whole
// transition.
TEST(MachineBrain, ReadsItsTemplateFormAndTellsWhatItCannot) {
  actors::RegisterActorComponents();
  actors::RegisterActorStateType<Calm>("TestCalm");
  const auto json = nlohmann::json::parse(R"({
    "coreTransitions": [{"decision": {"type": "IsDead"}, "true": "TestCalm"}],
    "globalTransitions": [{"decision": {"type": "Group", "operators": [
        {"decision": {"type": "HasTarget"}, "operator": "NONE", "not": true},
        {"decision": {"type": "IsDead"}, "operator": "XOR"}]}, "false": "Nowhere"},
      {"decision": {"type": "Unknown"}}],
    "localTransitions": [{"state": "TestCalm", "transitions": []}]
  })");
  std::vector<std::string> problems;
  const auto brain = actors::MachineBrain::Parse(json, problems);
  // The lists are optional, so they must be known to exist before the checks below dereference
  // them.
  ASSERT_TRUE(brain->CoreTransitions && brain->GlobalTransitions && brain->LocalTransitions);
  ASSERT_EQ(brain->CoreTransitions->size(), 1u);
  EXPECT_EQ(brain->CoreTransitions->front().TrueBranchState, Type<Calm>());
  EXPECT_FALSE(brain->CoreTransitions->front().FalseBranchState);
  ASSERT_EQ(brain->GlobalTransitions->size(), 1u) << "the unknown decision is left out";
  auto group = std::dynamic_pointer_cast<const actors::BrainDecisionGroup>(brain->GlobalTransitions->front().Decision);
  ASSERT_TRUE(group);
  ASSERT_EQ(group->Operators().size(), 2u);
  EXPECT_TRUE(group->Operators()[0].IsNot);
  EXPECT_EQ(group->Operators()[1].Operator, BooleanOperator::AND);
  EXPECT_FALSE(brain->GlobalTransitions->front().FalseBranchState);
  // The unknown decision accounts for two entries, one for itself and one for the transition
  // dropped with it.
  EXPECT_EQ(problems.size(), 4u) << "XOR, Nowhere, Unknown and its left-out transition";
}

} // namespace
