/*
 * Drives state machines through real engine frames and checks the exact order of state hooks, the
 * log lines and the exception texts. Recorder states append their hook names to one journal, which
 * tests empty at checkpoints so that later expectations see only new lines. A machine must be
 * initialized before it does anything; that collects its states but enters none, and a requested
 * change waits for the next step, so a typical test calls ChangeState, then Frame, then reads the
 * journal. Later tests cover type queries, the state table, failures, the shared empty state and
 * machines that serve as states of another machine.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/state/EmptyState.h"
#include "framework/state/MachineBehaviour.h"
#include "framework/state/MachineState.h"
#include "framework/state/State.h"

// Named, so that full type names in log texts are predictable.
namespace statetest {

using framework::EmptyState;
using framework::InvalidCastException;
using framework::MachineBehaviour;
using framework::MachineState;
using framework::StateMachineException;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using Lines = std::vector<std::string>;

struct Journal {
  Lines lines;
  // Hands out the lines and leaves the journal empty, so each check covers just what happened
  // since the one before.
  Lines Take() { return std::exchange(lines, {}); }
};

// Writes "Label.Hook" for each hook; tests hang behaviour on Execute and Exit.
class Recorder : public framework::State {
public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  std::function<void()> onExecute;
  std::function<void()> onExit;

  void InitializeStateMachine() override { Note("Init"); }
  void Enter() override { Note("Enter"); }
  void Execute() override {
    // Noted before the callback runs, so the hook is on record even if the callback throws.
    Note("Execute");
    if (onExecute) onExecute();
  }
  void Exit() override {
    Note("Exit");
    if (onExit) onExit();
  }
  void Reset() override { Note("Reset"); }

private:
  void Note(const char* hook) { journal_.lines.push_back(label_ + "." + hook); }

  // Shared between the states of a test, which puts the hooks of different states, and even of
  // different machines, into one common order.
  Journal& journal_;
  std::string label_;
};

class Idle : public Recorder {
public:
  explicit Idle(Journal& journal) : Recorder(journal, "Idle") {}
};
class Walk : public Recorder {
public:
  // The label can be replaced so that a second Walk, or a class derived from it, can be told apart
  // in the journal.
  explicit Walk(Journal& journal, std::string label = "Walk") : Recorder(journal, std::move(label)) {}
};
// Derives from Walk, which derives from Recorder: for the base-type queries.
class Sprint : public Walk {
public:
  explicit Sprint(Journal& journal) : Walk(journal, "Sprint") {}
};
class Jump : public Recorder {
public:
  explicit Jump(Journal& journal) : Recorder(journal, "Jump") {}
};
// Needs no constructor arguments, so a machine can create it from the type alone.
class Plain : public framework::State {};

class TestMachine : public MachineBehaviour {
public:
  // Must be set before InitializeStateMachine(), because that is when the machine asks for its
  // manual states.
  std::function<void(TestMachine&)> addManually;

protected:
  void AddStatesManually() override {
    // Calling an empty std::function would throw, so a machine without extra states skips it.
    if (addManually) addManually(*this);
  }
};
// A sibling of TestMachine: both are plain machines, but a cast from one to the other fails.
class OtherMachine : public MachineBehaviour {};

// A machine state whose own states live on its own object.
class SubMachine : public MachineState {};
class OtherSubMachine : public MachineState {};

constexpr float kFrame = 1.0f / 60.0f;

class StateMachineTest : public ::testing::Test {
protected:
  engine::GameObject* Make(const std::string& name) { return engine::CreateGameObject(name); }
  void Frame() { engine_.Step(kFrame); }

  // A machine on "Hero" with Idle and Walk state components, starting in Idle.
  TestMachine& HeroWithIdleAndWalk() {
    hero_ = Make("Hero");
    // The order in which components are added shows in the journal: Idle's Init and Reset lines
    // come before Walk's.
    idle_ = hero_->AddComponent<Idle>(journal_);
    walk_ = hero_->AddComponent<Walk>(journal_);
    auto* machine = hero_->AddComponent<TestMachine>();
    // Only names a type. The state is looked up at initialization, so a type the machine lacks
    // goes unnoticed until then.
    machine->SetStartingStateType<Idle>();
    return *machine;
  }

  engine::Engine engine_;
  Journal journal_;
  engine::GameObject* hero_ = nullptr;
  Idle* idle_ = nullptr;
  Walk* walk_ = nullptr;
};

// ---------------------------------------------------------------- initialization

TEST_F(StateMachineTest, MachineWithoutStatesStartsInTheEmptyState) {
  auto* machine = Make("Bare")->AddComponent<TestMachine>();
  machine->InitializeStateMachine();

  EXPECT_TRUE(machine->IsInitialized());
  EXPECT_TRUE(machine->IsInEmptyState());
  EXPECT_TRUE(machine->HasState<EmptyState>());
  // False even though a machine without a starting type falls back to the empty state: being in
  // that state does not count as being in the default one here.
  EXPECT_FALSE(machine->IsInDefaultState());
  Frame();
  EXPECT_TRUE(machine->IsInEmptyState());
  // The shared empty state does not report itself as active, not even while a machine is in it.
  EXPECT_FALSE(EmptyState::NullState().IsActive());
}

TEST_F(StateMachineTest, InitializationCollectsTheObjectsStatesAndEntersAtTheFirstStep) {
  TestMachine& machine = HeroWithIdleAndWalk();
  // A second state of a type already collected is left out.
  auto* secondWalk = hero_->AddComponent<Walk>(journal_, "Walk2");

  Frame();
  EXPECT_THAT(journal_.Take(), IsEmpty()) << "an uninitialized machine does nothing";

  machine.InitializeStateMachine();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Init", "Walk.Init")) << "initialized, not yet entered";
  EXPECT_EQ(machine.GetState<Walk>(), walk_);
  // The left-out state is not tied to the machine and, as the Init lines show, is not initialized
  // either.
  EXPECT_EQ(secondWalk->machine(), nullptr);
  EXPECT_EQ(walk_->machine(), &machine);
  // Idle is current from initialization on, although its Enter waits for the first step.
  EXPECT_TRUE(machine.IsCurrentState<Idle>());
  EXPECT_TRUE(machine.IsInDefaultState());

  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Enter", "Idle.Execute"));
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Execute"));
}

TEST_F(StateMachineTest, StatesAddedInCodeAndAnExplicitInitialStateWin) {
  TestMachine& machine = HeroWithIdleAndWalk();
  auto* jump = Make("Elsewhere")->AddComponent<Jump>(journal_);
  machine.addManually = [jump](TestMachine& m) {
    EXPECT_TRUE(m.AddState(*jump));
    // Set while the machine initializes, this takes precedence over the starting type Idle chosen
    // by the fixture.
    m.SetInitialState<Jump>();
  };

  machine.InitializeStateMachine();
  EXPECT_EQ(jump->machine(), &machine);
  // States added in code come after the collected components, and they may sit on another object.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Init", "Walk.Init", "Jump.Init"));
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Jump.Enter", "Jump.Execute"));
  // The default remains the starting type, Idle, even when the machine begins elsewhere.
  EXPECT_FALSE(machine.IsInDefaultState());
}

// ---------------------------------------------------------------- changes

TEST_F(StateMachineTest, ChangeRequestedDuringExecuteTakesEffectAtTheNextFramesUpdate) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();
  journal_.Take();
  idle_->onExecute = [&] { machine.ChangeState<Walk>(); };

  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Enter", "Idle.Execute"));
  EXPECT_TRUE(machine.IsCurrentState<Idle>()) << "the change waits for the next step";
  EXPECT_TRUE(idle_->IsActive());

  idle_->onExecute = nullptr;
  Frame();
  // A single step applies the change and also executes the new state, so no frame is lost between
  // the two.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Exit", "Walk.Enter", "Walk.Execute"));
  EXPECT_TRUE(machine.IsCurrentState<Walk>());
  EXPECT_TRUE(machine.IsPreviousState<Idle>());
  EXPECT_TRUE(walk_->IsActive());
  EXPECT_FALSE(idle_->IsActive());
}

TEST_F(StateMachineTest, OnlyTheLastRequestBeforeAStepIsApplied) {
  TestMachine& machine = HeroWithIdleAndWalk();
  auto* jump = hero_->AddComponent<Jump>(journal_);
  machine.InitializeStateMachine();
  Frame();
  journal_.Take();

  machine.ChangeState<Walk>();
  // The request can be made by template argument or by typeid. The later one replaces the earlier,
  // so Walk is neither entered nor left.
  machine.ChangeState(typeid(Jump));
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Exit", "Jump.Enter", "Jump.Execute"));
  EXPECT_TRUE(jump->IsActive());
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateExitsAndReentersIt) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();
  Frame();
  journal_.Take();

  // A request for the current type is not ignored, which makes it a way to restart a state.
  machine.ChangeState<Idle>();
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Exit", "Idle.Enter", "Idle.Execute"));
}

TEST_F(StateMachineTest, ChangeToAMissingStateIsLoggedAndChangesNothing) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();
  Frame();
  journal_.Take();

  engine::LogCapture logs;
  // The lookup happens at the call, so the error is logged before any frame runs and no change is
  // left pending.
  machine.ChangeState<Jump>();
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_EQ(logs.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(logs.Lines()[0].text, "Missing state Jump on machine Hero");
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Execute"));
}

TEST_F(StateMachineTest, ChangeAskedForInExitWaitsForTheFollowingStep) {
  TestMachine& machine = HeroWithIdleAndWalk();
  hero_->AddComponent<Jump>(journal_);
  machine.InitializeStateMachine();
  Frame();
  journal_.Take();
  // Runs in the middle of a change, while Idle is being left. The new request must not replace the
  // change to Walk that is under way, so Walk is entered now and Jump one step later.
  idle_->onExit = [&] { machine.ChangeState<Jump>(); };

  machine.ChangeState<Walk>();
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Exit", "Walk.Enter", "Walk.Execute"));
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Walk.Exit", "Jump.Enter", "Jump.Execute"));
}

TEST_F(StateMachineTest, ShortcutsReturnToPreviousDefaultAndEmptyStates) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();

  // Right after initialization the previous state is the initial one, never entered yet.
  machine.BackToPreviousState();
  Frame();
  // Idle.Exit appears without an earlier Enter because the pending change is applied before the
  // first step would have entered the initial state. The change then enters Idle, so there is one
  // Enter and not two.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Init", "Walk.Init", "Idle.Exit", "Idle.Enter", "Idle.Execute"));

  machine.ChangeState<Walk>();
  Frame();
  journal_.Take();
  machine.BackToPreviousState();
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Walk.Exit", "Idle.Enter", "Idle.Execute"));

  machine.ChangeToEmptyState();
  Frame();
  // The empty state writes nothing to the journal, so only the exit from Idle is visible.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Exit"));
  EXPECT_TRUE(machine.IsInEmptyState());
  EXPECT_TRUE(machine.IsPreviousState<Idle>());

  machine.BackToDefaultState();
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Enter", "Idle.Execute"));
  EXPECT_TRUE(machine.IsInDefaultState());
}

TEST_F(StateMachineTest, WithoutAStartingStateTheDefaultIsTheEmptyState) {
  auto* object = Make("Npc");
  auto* walk = object->AddComponent<Walk>(journal_);
  auto* machine = object->AddComponent<TestMachine>();
  machine->InitializeStateMachine();
  // Walk was collected, but no starting type names it, so it has to be requested.
  machine->ChangeState<Walk>();
  Frame();
  ASSERT_TRUE(walk->IsActive());

  machine->BackToDefaultState();
  Frame();
  EXPECT_TRUE(machine->IsInEmptyState());
}

// ---------------------------------------------------------------- queries and the table

TEST_F(StateMachineTest, TypeQueriesMatchExactTypesOrBaseTypesAsAsked) {
  auto* object = Make("Runner");
  object->AddComponent<Sprint>(journal_);
  object->AddComponent<Idle>(journal_);
  auto* machine = object->AddComponent<TestMachine>();
  machine->SetStartingStateType<Sprint>();
  machine->InitializeStateMachine();
  Frame();

  struct Case {
    const char* query;
    // Holds an answer taken while the array is being built, so each array must be created while
    // the machine is in the situation it describes.
    bool actual;
    bool expected;
  };
  const Case currentCases[] = {
      {"Sprint, exact", machine->IsCurrentState<Sprint>(), true},
      {"Walk, exact", machine->IsCurrentState<Walk>(), false},
      {"Walk, base allowed", machine->IsCurrentState<Walk>(true), true},
      {"Recorder, base allowed", machine->IsCurrentState<Recorder>(true), true},
      {"Idle, base allowed", machine->IsCurrentState<Idle>(true), false},
      {"Sprint, by type", machine->IsCurrentState(typeid(Sprint)), true},
      {"Walk, by type", machine->IsCurrentState(typeid(Walk)), false},
  };
  for (const auto& c : currentCases)
    EXPECT_EQ(c.actual, c.expected) << "current " << c.query;

  machine->ChangeState<Idle>();
  Frame();
  // The previous state is matched less widely than the current one. With base types allowed,
  // Sprint still answers to its direct base Walk but not to Recorder, one level further up,
  // although the same query on the current state succeeded above.
  const Case previousCases[] = {
      {"Sprint, exact", machine->IsPreviousState<Sprint>(), true},
      {"Sprint, base allowed", machine->IsPreviousState<Sprint>(true), true},
      {"Walk, exact", machine->IsPreviousState<Walk>(), false},
      {"Walk (direct base), base allowed", machine->IsPreviousState<Walk>(true), true},
      {"Recorder (grandparent), base allowed", machine->IsPreviousState<Recorder>(true), false},
      {"Idle, base allowed", machine->IsPreviousState<Idle>(true), false},
  };
  for (const auto& c : previousCases)
    EXPECT_EQ(c.actual, c.expected) << "previous " << c.query;
}

TEST_F(StateMachineTest, IsActiveMeansExactlyTheCurrentStatesType) {
  auto* object = Make("Runner");
  auto* run = object->AddComponent<Sprint>(journal_);
  auto* machine = object->AddComponent<TestMachine>();
  // A Walk kept on another object: same family, different exact type.
  auto* walk = Make("Other")->AddComponent<Walk>(journal_);
  machine->AddState(*walk);
  machine->SetStartingStateType<Sprint>();
  machine->InitializeStateMachine();

  // True before any frame has run: being active means being current, not having been entered.
  EXPECT_TRUE(run->IsActive());
  EXPECT_FALSE(walk->IsActive());
  // This accessor casts instead of comparing exact types, so the current Sprint is returned as its
  // base Walk.
  EXPECT_EQ(machine->CurrentState<Walk>(), run);
}

TEST_F(StateMachineTest, TheTableKeepsOneStatePerTypeAndAnswersLookups) {
  auto* object = Make("Hero");
  auto* machine = object->AddComponent<TestMachine>();
  auto* idle = object->AddComponent<Idle>(journal_);
  auto* otherIdle = Make("Other")->AddComponent<Idle>(journal_);

  // The table can be filled and queried without initializing the machine, and adding a state ties
  // it to the machine at once.
  EXPECT_TRUE(machine->AddState(*idle));
  EXPECT_FALSE(machine->AddState(*otherIdle)) << "type already present";
  EXPECT_EQ(otherIdle->machine(), nullptr);

  // Stored under a type of the caller's choosing.
  EXPECT_TRUE(machine->AddState<Walk>(*otherIdle));
  EXPECT_EQ(machine->GetState(typeid(Walk)), otherIdle);
  // The typeid form returns whatever is stored under the key. The template form also casts, and an
  // Idle cannot be cast to Walk.
  EXPECT_EQ(machine->GetState<Walk>(), nullptr) << "stored under Walk, but no Walk";

  // By type: the object's component, added when missing.
  EXPECT_TRUE(machine->AddState<Plain>());
  auto* plain = object->GetComponent<Plain>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->machine(), machine);
  EXPECT_FALSE(machine->AddState<Plain>());
  // The refused second add did not leave an extra component on the object.
  EXPECT_EQ(object->GetComponents<Plain>().size(), 1u);

  engine::LogCapture logs;
  EXPECT_EQ(machine->GetState<Jump>(), nullptr);
  ASSERT_EQ(logs.Lines().size(), 1u);
  // A failed lookup prints the full type name with its namespace, whereas a failed ChangeState
  // prints the short name, Jump.
  EXPECT_EQ(logs.Lines()[0].text, "Missing State: statetest::Jump");

  // Removal goes by key: what leaves the table is the Idle that was stored under Walk. A repeated
  // removal answers false.
  EXPECT_TRUE(machine->RemoveState<Walk>());
  EXPECT_FALSE(machine->HasState<Walk>());
  EXPECT_FALSE(machine->RemoveState<Walk>());
  machine->RemoveAllStates();
  EXPECT_FALSE(machine->HasState<Idle>());
  EXPECT_FALSE(machine->HasState<Plain>());
}

TEST_F(StateMachineTest, RemovingTheCurrentStateLeavesItCurrentAndExecuting) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();
  Frame();
  journal_.Take();

  // The machine keeps its current state apart from the table, so taking the entry out does not
  // stop the state from running.
  machine.RemoveState<Idle>();
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Execute"));
  EXPECT_TRUE(idle_->IsActive());
}

TEST_F(StateMachineTest, ResetDropsAPendingChangeAndReentersTheInitialStateWithoutExit) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();
  machine.ChangeState<Walk>();
  Frame();
  journal_.Take();

  // Still pending when Reset() is called. If it were applied afterwards, the next step would begin
  // with Walk.Exit.
  machine.ChangeState<Idle>();
  machine.Reset();
  // Both states are reset, not just the current one, and this happens at the call and not in the
  // next frame.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Reset", "Walk.Reset"));
  Frame();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Enter", "Idle.Execute"));
  // The previous state also goes back to the initial one, as after initialization, so Walk is
  // forgotten.
  EXPECT_TRUE(machine.IsPreviousState<Idle>());
}

// ---------------------------------------------------------------- consistency checks

TEST_F(StateMachineTest, StartingStateThatTheMachineLacksFailsInitializationAndEveryStep) {
  auto* machine = Make("Hero")->AddComponent<TestMachine>();
  machine->SetStartingStateType<Jump>();

  try {
    machine->InitializeStateMachine();
    FAIL() << "expected an exception";
  } catch (const StateMachineException& e) {
    EXPECT_STREQ(e.what(), "\nHero.nextState is null on Initialize()!\tDid you forget to call SetInitialState()?\n");
  }
  try {
    // The failed initialization left no current state behind, so a step throws as well, with a
    // text of its own.
    machine->Update();
    FAIL() << "expected an exception";
  } catch (const StateMachineException& e) {
    EXPECT_STREQ(e.what(), "\nHero.currentState is null when calling Execute()!\tDid you set initial state?\n");
  }
}

TEST_F(StateMachineTest, DestroyedCurrentStateFailsTheStepAndTheEngineReportsIt) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();
  machine.ChangeState<Walk>();
  Frame();
  engine::DestroyImmediate(walk_);
  // Names the type of the state that was lost, unlike the text for a machine that never had a
  // current state.
  const char* expected = "\nHero.currentState Walk is null when calling Execute()!\tDid you change state to a valid "
                         "state?\n";

  try {
    // Called directly so that the exception reaches the test. During a frame the engine catches it
    // and logs the same text, as the last lines check.
    machine.Update();
    FAIL() << "expected an exception";
  } catch (const StateMachineException& e) {
    EXPECT_STREQ(e.what(), expected);
  }

  engine::LogCapture logs;
  Frame();
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, expected));
}

TEST_F(StateMachineTest, OtherFailuresOfAStatePassThroughUnchanged) {
  TestMachine& machine = HeroWithIdleAndWalk();
  machine.InitializeStateMachine();
  idle_->onExecute = [] { throw std::runtime_error("boom"); };
  // The handler for the machine's own exception stands first, so that a wrapped failure ends the
  // test there and cannot be taken by a broader handler.
  try {
    machine.Update();
    FAIL() << "expected an exception";
  } catch (const StateMachineException&) {
    FAIL() << "a state's own failure is not a consistency error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "boom");
  }
}

TEST_F(StateMachineTest, GetMachineAnswersTheMachineOrExplainsTheWrongType) {
  TestMachine& machine = HeroWithIdleAndWalk();
  auto* subObject = Make("Sub");
  auto* sub = subObject->AddComponent<SubMachine>();
  auto* subState = subObject->AddComponent<Jump>(journal_);
  // Builds two levels: sub is a state of the Hero machine and at the same time the machine of the
  // Jump on its own object.
  machine.AddState(*sub);
  sub->InitializeStateMachine();
  machine.InitializeStateMachine();

  EXPECT_EQ(idle_->GetMachine<TestMachine>(), &machine);
  EXPECT_EQ(idle_->GetMachine<MachineBehaviour>(), &machine);
  // Asked as a state, sub answers the machine it belongs to, not itself.
  EXPECT_EQ(sub->GetMachine<TestMachine>(), &machine);
  EXPECT_EQ(subState->GetMachine<SubMachine>(), sub);
  // A state that was never added to a machine answers null and does not throw.
  EXPECT_EQ(Make("Loose")->AddComponent<Plain>()->GetMachine<TestMachine>(), nullptr);

  struct Case {
    const char* name;
    std::function<void()> call;
    // Covers the text only as far as "Unable to cast"; the details that follow are not compared.
    std::string prefix;
  };
  const std::string hint = ".GetMachine() cannot return the type you requested!";
  // The extra sentence appears when the machine and the requested type are of different kinds, a
  // plain machine against a machine state; within one kind only a line break follows the hint. In
  // the last row sub is asked for its own type and fails with Hero's text, because its machine is
  // the plain one above it.
  const Case cases[] = {
      {"machine state asked of a plain machine", [&] { idle_->GetMachine<SubMachine>(); },
       "Hero" + hint + "\tYour machine is derived from MachineBehaviour not MachineState!Unable to cast"},
      {"plain machine asked of a machine state", [&] { subState->GetMachine<TestMachine>(); },
       "Sub" + hint + "\tYour machine is derived from MachineState not MachineBehaviour!Unable to cast"},
      {"another plain machine", [&] { idle_->GetMachine<OtherMachine>(); }, "Hero" + hint + "\nUnable to cast"},
      {"another machine state", [&] { subState->GetMachine<OtherSubMachine>(); }, "Sub" + hint + "\nUnable to cast"},
      {"machine state as a state", [&] { sub->GetMachine<SubMachine>(); },
       "Hero" + hint + "\tYour machine is derived from MachineBehaviour not MachineState!Unable to cast"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Records the failure and goes on, whereas FAIL() would return from the test and skip the
      // remaining cases.
      ADD_FAILURE() << c.name << ": expected an exception";
    } catch (const InvalidCastException& e) {
      EXPECT_THAT(e.what(), StartsWith(c.prefix)) << c.name;
    }
  }
}

TEST_F(StateMachineTest, TheSharedEmptyStateFollowsTheLastMachineAndForgetsADestroyedOne) {
  auto* first = Make("First")->AddComponent<TestMachine>();
  auto* second = Make("Second")->AddComponent<OtherMachine>();
  first->InitializeStateMachine();
  second->InitializeStateMachine();
  EmptyState& empty = EmptyState::NullState();

  // Both machines use the same empty state object, and each initialization ties it to the machine
  // being initialized, so the later one is answered.
  EXPECT_EQ(empty.GetMachine<OtherMachine>(), second);
  try {
    empty.GetMachine<TestMachine>();
    ADD_FAILURE() << "expected an exception";
  } catch (const InvalidCastException& e) {
    // The empty state gives the bare cast error, without the object name and hint that other
    // states put in front.
    EXPECT_THAT(e.what(), StartsWith("Unable to cast object of type 'statetest::OtherMachine'"));
  }

  engine::DestroyImmediate(second->Owner());
  // The shared state outlives the machines that use it, so a pointer kept after the destruction
  // would dangle.
  EXPECT_EQ(empty.machine(), nullptr);
  EXPECT_EQ(empty.GetMachine<OtherMachine>(), nullptr);
}

// ---------------------------------------------------------------- machine states

TEST_F(StateMachineTest, MachineStateRunsItsOwnStatesAndFollowsItsParentAsAState) {
  TestMachine& machine = HeroWithIdleAndWalk();
  auto* subObject = Make("Sub");
  auto* subJump = subObject->AddComponent<Jump>(journal_);
  auto* sub = subObject->AddComponent<SubMachine>();
  sub->SetStartingStateType<Jump>();
  // The machine state sits on another object, so Hero does not collect it and it has to be added
  // in code.
  machine.addManually = [sub](TestMachine& m) { m.AddState(*sub); };

  machine.InitializeStateMachine();
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Init", "Walk.Init", "Jump.Init"))
      << "initializing the parent initializes the machine state";
  EXPECT_TRUE(sub->IsInitialized());
  // It is itself a state component on the object it collects from, so it has to skip itself.
  EXPECT_FALSE(sub->HasState<SubMachine>()) << "never its own state";
  EXPECT_EQ(subJump->machine(), sub);

  // Both machines step in every frame, each in its own Update.
  Frame();
  // Jump runs although SubMachine is not Hero's current state: a machine state steps on its own,
  // whether or not its parent has entered it.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Enter", "Idle.Execute", "Jump.Enter", "Jump.Execute"));
  machine.ChangeState<SubMachine>();
  Frame();
  EXPECT_TRUE(sub->IsActive());
  // Becoming current in the parent does not restart the inner machine: Jump just executes again,
  // without a new Enter.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Exit", "Jump.Execute"));

  machine.Reset();
  // The reset passes through the machine state to its own states, just as initialization did,
  // which is why Jump.Reset comes last.
  EXPECT_THAT(journal_.Take(), ElementsAre("Idle.Reset", "Walk.Reset", "Jump.Reset"));
}

} // namespace statetest
