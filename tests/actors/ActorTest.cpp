// The actor core: waking, engines found by kind, initialization and tick order, derived
// positions, reset and activation, and the template entry.
#include "actors/core/Actor.h"

#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actors/core/ActorComponents.h"
#include "actors/core/TeamModel.h"
#include "actors/null/NullEngines.h"
#include "actors/stats/StatGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "framework/state/State.h"
#include "support/EngineState.h"

namespace actortest {

using actors::Actor;
using actors::TeamModel;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Engines that note each call the actor makes, built on the null engines so that only the
// calls of interest need writing.
class FakeGraphic : public engine::Component, public actors::NullGraphicEngine {
public:
  explicit FakeGraphic(Journal& j) : j_(j) {}
  void Initialize() override { j_.push_back("graphic.Initialize"); }
  void ClearFlashColor() override { j_.push_back("graphic.ClearFlashColor"); }
  Journal& j_;
};
// The name is the prefix of each entry, so that two animation fakes on one object could be told
// apart in the journal.
class FakeAnimation : public engine::Component, public actors::NullAnimationEngine {
public:
  FakeAnimation(Journal& j, std::string name = "animation") : j_(j), name_(std::move(name)) {}
  void Initialize() override { j_.push_back(name_ + ".Initialize"); }
  void Tick() override { j_.push_back(name_ + ".Tick"); }
  Journal& j_;
  std::string name_;
};
class FakeMovement : public engine::Component, public actors::NullMovementEngine {
public:
  explicit FakeMovement(Journal& j) : j_(j) {}
  // A sign of 1 faces right, which puts the front on the +x side: an actor at x = 1 with width 2
  // then has its front at x = 2 and its rear at x = 0.
  float DirectionSign() const override { return 1; }
  void Initialize(Actor&) override { j_.push_back("movement.Initialize"); }
  void Tick() override { j_.push_back("movement.Tick"); }
  // The argument is folded into the entry's text, so one comparison of the journal checks the
  // call, its value and its place in the order.
  void SetLockMovement(bool lock) override { j_.push_back(lock ? "movement.Lock" : "movement.Unlock"); }
  void SetIsMoving(bool moving) override { j_.push_back(moving ? "movement.Moving" : "movement.Still"); }
  Journal& j_;
};
class FakeInput : public engine::Component, public actors::NullInputHandler {
public:
  explicit FakeInput(Journal& j) : j_(j) {}
  bool Active() const override { return true; }
  void Initialize(Actor&) override { j_.push_back("input.Initialize"); }
  void Tick() override { j_.push_back("input.Tick"); }
  void SetLock(bool lock) override { j_.push_back(lock ? "input.Lock" : "input.Unlock"); }
  Journal& j_;
};
class FakeHealth : public engine::Component, public actors::NullHealth {
public:
  explicit FakeHealth(Journal& j) : j_(j) {}
  void Initialize() override { j_.push_back("health.Initialize"); }
  Journal& j_;
};
class FakeStatus : public engine::Component, public actors::NullStatusEngine {
public:
  explicit FakeStatus(Journal& j) : j_(j) {}
  void Initialize(Actor&) override { j_.push_back("status.Initialize"); }
  void Tick(float) override { j_.push_back("status.Tick"); }
  // Noted apart from Tick because the actor calls the two at different points of the frame, with
  // the other components' updates in between.
  void LateTick(float) override { j_.push_back("status.LateTick"); }
  void SetIsLocked(bool locked) override { j_.push_back(locked ? "status.Lock" : "status.Unlock"); }
  Journal& j_;
};
// Besides noting calls, keeps the addresses of the two lists it is given, so that a test can check
// they are the team's own lists and not copies.
class FakeTarget : public engine::Component, public actors::NullTargetFinder {
public:
  explicit FakeTarget(Journal& j) : j_(j) {}
  void Initialize(Actor&, actors::ActorList& enemies, actors::ActorList& allies) override {
    j_.push_back("target.Initialize");
    enemies_ = &enemies;
    allies_ = &allies;
  }
  void Tick() override { j_.push_back("target.Tick"); }
  void Reset() override { j_.push_back("target.Reset"); }
  Journal& j_;
  actors::ActorList* enemies_ = nullptr;
  actors::ActorList* allies_ = nullptr;
};
class FakeDamage : public engine::Component, public actors::NullDamageCalculator {
public:
  explicit FakeDamage(Journal& j) : j_(j) {}
  void Initialize(Actor&) override { j_.push_back("damage.Initialize"); }
  Journal& j_;
};

// A state that shows when it is entered and when it runs: one Enter on the change into it, then
// one Execute for each frame it stays current.
class Noting : public framework::State {
public:
  explicit Noting(Journal& j) : j_(j) {}
  void Enter() override { j_.push_back("state.Enter"); }
  void Execute() override { j_.push_back("state.Execute"); }
  Journal& j_;
};

// Notes the frame's later steps, to place the actor's late tick among them.
class LateWitness : public engine::Component {
public:
  explicit LateWitness(Journal& j) : j_(j) {}
  void Update() override { j_.push_back("other.Update"); }
  Journal& j_;
};

// Each test gets its own engine, scene and journal. The null engines are shared by the whole
// process, so the one whose lock the tests change is unlocked both before and after each test.
class ActorTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene = engine.Scenes().ActiveScene();
    // A lock another test left on the shared null engine must not leak in.
    actors::NullAnimationEngine::Shared().SetLock(false);
  }
  void TearDown() override { actors::NullAnimationEngine::Shared().SetLock(false); }

  // An inactive object, so that every component is on it before the actor wakes.
  GameObject* Object(const std::string& name = "Hero") {
    GameObject* object = scene->CreateGameObject(name);
    object->SetActive(false);
    return object;
  }
  // One step of a sixtieth of a second. Tests use it wherever a result shows only after a frame,
  // such as a change of state or the removal of a destroyed component.
  void Frame() { engine.Step(1.0f / 60.0f); }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  Journal j;
  testsupport::EngineState state;
};

// The getters return references, so comparing addresses proves that a slot holds the one shared
// null object and not merely another object of the same type.
TEST_F(ActorTest, WithoutEngineComponentsEverySlotIsTheSharedNullEngine) {
  GameObject* object = Object();
  auto* actor = object->AddComponent<Actor>();
  // Before waking the stats are the null group.
  EXPECT_EQ(&actor->Stats(), &actors::NullStatGroup::Shared());
  object->SetActive(true);
  // Waking replaces the shared null group with a real StatGroup, so stats set through this actor
  // do not land in the object every sleeping actor shares.
  EXPECT_NE(dynamic_cast<actors::StatGroup*>(&actor->Stats()), nullptr);
  EXPECT_EQ(&actor->GraphicEngine(), &actors::NullGraphicEngine::Shared());
  EXPECT_EQ(&actor->AnimationEngine(), &actors::NullAnimationEngine::Shared());
  EXPECT_EQ(&actor->MovementEngine(), &actors::NullMovementEngine::Shared());
  EXPECT_EQ(&actor->InputHandler(), &actors::NullInputHandler::Shared());
  EXPECT_EQ(&actor->Health(), &actors::NullHealth::Shared());
  EXPECT_EQ(&actor->StatusEngine(), &actors::NullStatusEngine::Shared());
  EXPECT_EQ(&actor->TargetFinder(), &actors::NullTargetFinder::Shared());
  EXPECT_EQ(&actor->DamageCalculator(), &actors::NullDamageCalculator::Shared());
  EXPECT_EQ(actor->Id(), -1);

  // It initializes and ticks without effect.
  actor->InitializeActor(TeamModel::NullModel());
  // The null model carries team id -1, so initializing with it gives the actor no real team.
  EXPECT_EQ(actor->TeamId(), -1);
  Frame();
  Frame();
  // No starting state type was set, so even an initialized actor stays in the empty state after
  // two frames.
  EXPECT_TRUE(actor->IsInEmptyState());
}

TEST_F(ActorTest, EnginesAreTheFirstOfTheirKindOnTheActorsOwnObject) {
  GameObject* object = Object();
  // On a child: never found.
  GameObject* child = scene->CreateGameObject("Child", object->GetTransform());
  // Were children searched too, this fake would fill the movement slot and the check for the
  // shared null movement engine below would fail.
  child->AddComponent<FakeMovement>(j);
  auto* first = object->AddComponent<FakeAnimation>(j, "first");
  object->AddComponent<FakeAnimation>(j, "second");
  auto* health = object->AddComponent<FakeHealth>(j);
  auto* actor = object->AddComponent<Actor>();
  object->SetActive(true);
  // Both animation fakes fit the slot; the one added first wins, so the order of components on the
  // object matters.
  EXPECT_EQ(&actor->AnimationEngine(), first);
  EXPECT_EQ(&actor->Health(), health);
  EXPECT_EQ(&actor->MovementEngine(), &actors::NullMovementEngine::Shared());

  // A destroyed engine leaves its slot to the null engine.
  engine::Destroy(first);
  Frame();
  // The fake named "second" is still on the object, yet the slot does not move on to it: losing an
  // engine ends in the null engine, not in a new search.
  EXPECT_EQ(&actor->AnimationEngine(), &actors::NullAnimationEngine::Shared());
}

// Fixes the order in which the actor drives its engines. Every fake writes to the same journal, so
// ElementsAre checks the order and also that no further call was made.
TEST_F(ActorTest, InitializationAndEveryFrameRunTheEnginesInTheirFixedOrder) {
  GameObject* object = Object();
  // Added in another order than the one they run in.
  object->AddComponent<FakeDamage>(j);
  object->AddComponent<FakeTarget>(j);
  object->AddComponent<FakeStatus>(j);
  object->AddComponent<FakeAnimation>(j);
  object->AddComponent<FakeMovement>(j);
  object->AddComponent<FakeHealth>(j);
  object->AddComponent<FakeInput>(j);
  object->AddComponent<FakeGraphic>(j);
  object->AddComponent<Noting>(j);
  auto* actor = object->AddComponent<Actor>();
  object->AddComponent<LateWitness>(j);
  // Only the type is given here; the state that runs is the Noting component already on the
  // object.
  actor->SetStartingStateType<Noting>();
  object->SetActive(true);

  // Not yet initialized: no state runs and no engine ticks, though the object is active.
  Frame();
  // The single entry comes from the witness, which shows that the frame did run while the actor
  // held back its states and engines.
  EXPECT_THAT(j, ElementsAre("other.Update"));
  j.clear();

  // Team id 3 on layer 9. The actor turns the layer into a mask with one bit, 1 << 9 = 512, and
  // with no enemy team known the enemy mask stays 0.
  auto team = std::make_shared<TeamModel>(3, 9);
  actor->InitializeActor(team);
  // Initializing runs all eight engines within the call itself, before any frame. No state entry
  // appears yet, because the starting state is entered only in the next frame.
  EXPECT_THAT(j, ElementsAre("graphic.Initialize", "input.Initialize", "health.Initialize", "movement.Initialize",
                             "animation.Initialize", "status.Initialize", "target.Initialize", "damage.Initialize"));
  // The finder has the team's own lists.
  auto* finder = object->GetComponent<FakeTarget>();
  EXPECT_EQ(finder->enemies_, &team->Enemies());
  EXPECT_EQ(finder->allies_, &team->Allies());
  EXPECT_EQ(actor->TeamId(), 3);
  EXPECT_EQ(actor->AllyLayerMask(), 1 << 9);
  EXPECT_EQ(actor->EnemyLayerMask(), 0);
  EXPECT_EQ(actor->TeamModel(), team);
  j.clear();

  Frame();
  // The states first, then input, target, movement, animation and status; the late tick
  // after every component's per-frame step.
  EXPECT_THAT(j, ElementsAre("state.Enter", "state.Execute", "input.Tick", "target.Tick", "movement.Tick",
                             "animation.Tick", "status.Tick", "other.Update", "status.LateTick"));
  j.clear();
  // The second frame differs from the first only in lacking "state.Enter": the state is already
  // current, so it is just executed.
  Frame();
  EXPECT_THAT(j, ElementsAre("state.Execute", "input.Tick", "target.Tick", "movement.Tick", "animation.Tick",
                             "status.Tick", "other.Update", "status.LateTick"));
}

// A null team leaves the actor wholly uninitialized: an error is logged and both flags stay false,
// so a later call with a real team is not mistaken for a second one.
TEST_F(ActorTest, ANullTeamIsRefused) {
  GameObject* object = Object();
  auto* actor = object->AddComponent<Actor>();
  object->SetActive(true);
  LogCapture log;
  actor->InitializeActor(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "needs a team model"));
  EXPECT_FALSE(actor->IsActorInitialized());
  EXPECT_FALSE(actor->IsInitialized());
}

// Center lies half the height above the graphic, or above the actor without one. Top is the full
// height above the actor, and front and rear are half the width to either side.
TEST_F(ActorTest, WakingFindsTheGraphicAndPlacesTheCenterAndTheDerivedPositionsFollow) {
  struct Case {
    const char* name;
    bool graphicChild;
    bool movement; // a movement engine facing right
    Vec3 center, top, front, rear;
  };
  // The actor at (1, 2), width 2, height 4; its "Graphic" child at local (0, 1).
  const Case cases[] = {
      {"no engines, with graphic", true, false, {1, 5, 0}, {1, 6, 0}, {0, 2, 0}, {2, 2, 0}},
      {"facing right", true, true, {1, 5, 0}, {1, 6, 0}, {2, 2, 0}, {0, 2, 0}},
      {"no graphic: the actor's own position", false, false, {1, 4, 0}, {1, 6, 0}, {0, 2, 0}, {2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = Object();
    object->GetTransform()->SetPosition({1, 2, 0});
    engine::Transform* graphic = nullptr;
    if (c.graphicChild) {
      // Only a direct child counts.
      GameObject* deep = scene->CreateGameObject("Deeper", object->GetTransform());
      // This decoy has the right name and is created first, so a search through all descendants
      // could pick it instead of the direct child made next.
      scene->CreateGameObject("Graphic", deep->GetTransform());
      graphic = scene->CreateGameObject("Graphic", object->GetTransform())->GetTransform();
      graphic->SetLocalPosition({0, 1, 0});
    }
    if (c.movement) object->AddComponent<FakeMovement>(j);
    auto* actor = object->AddComponent<Actor>();
    actor->SetWidth(2);
    actor->SetHeight(4);
    object->SetActive(true);
    // In the case without a graphic this expects null, so code using the graphic's transform must
    // allow for its absence.
    EXPECT_EQ(actor->GraphicTransform(), graphic);
    EXPECT_EQ(actor->CachedTransform(), object->GetTransform());
    ASSERT_TRUE(actor->CenterTransform());
    // The test makes no object of this name, so the actor itself created it on waking, as a child
    // that moves along with the actor.
    EXPECT_EQ(actor->CenterTransform()->Owner()->Name(), "Center");
    EXPECT_EQ(actor->CenterTransform()->Parent(), object->GetTransform());
    EXPECT_EQ(actor->CenterTransform()->Position(), c.center);
    EXPECT_EQ(actor->CenterPosition(), c.center);
    EXPECT_EQ(actor->TopPosition(), c.top);
    EXPECT_EQ(actor->FrontPosition(), c.front);
    EXPECT_EQ(actor->RearPosition(), c.rear);
  }
}

TEST_F(ActorTest, ResetPutsEveryFlagBackButWinAndUnlocksTheSharedNullAnimationForAll) {
  GameObject* a = Object("A");
  GameObject* b = Object("B");
  auto* first = a->AddComponent<Actor>();
  auto* second = b->AddComponent<Actor>();
  a->SetActive(true);
  b->SetActive(true);
  // Win is set along with the others to show that Reset passes it over; a won actor stays marked
  // as won.
  first->Die = first->IsHurt = first->Win = true;
  first->SetEnableAi(false);
  // Locking through one actor locks every actor without an animation engine.
  first->AnimationEngine().SetLock(true);
  EXPECT_TRUE(second->AnimationEngine().Lock());
  first->Reset();
  EXPECT_FALSE(first->Die);
  EXPECT_FALSE(first->IsHurt);
  EXPECT_TRUE(first->Win);
  EXPECT_TRUE(first->EnableAi());
  // Reset unlocks whatever sits in the animation slot. Here that is the shared null engine, so
  // resetting the first actor also frees the second, which was never reset.
  EXPECT_FALSE(second->AnimationEngine().Lock());
}

TEST_F(ActorTest, ResetAndActivationReachTheEnginesAndTheCollider) {
  engine::RegisterPhysicsComponents();
  GameObject* object = Object();
  object->AddComponent<FakeGraphic>(j);
  object->AddComponent<FakeInput>(j);
  object->AddComponent<FakeMovement>(j);
  object->AddComponent<FakeStatus>(j);
  object->AddComponent<FakeTarget>(j);
  auto* collider = object->AddComponent<engine::BoxCollider2D>();
  // Kept so that the end of the test can check that the actor returns to this very component and
  // not just to some state.
  auto* state = object->AddComponent<Noting>(j);
  auto* actor = object->AddComponent<Actor>();
  actor->SetCollider(collider);
  actor->SetStartingStateType<Noting>();
  object->SetActive(true);
  actor->InitializeActor(TeamModel::NullModel());
  Frame();
  j.clear();

  // Switched off by hand, so that finding it enabled afterwards proves that Reset turned it back
  // on.
  collider->SetEnabled(false);
  actor->Reset();
  // Reset first releases the locks on input, status and movement, then clears the target and last
  // the flash color.
  EXPECT_THAT(
      j, ElementsAre("input.Unlock", "status.Unlock", "movement.Unlock", "target.Reset", "graphic.ClearFlashColor"));
  EXPECT_TRUE(collider->Enabled());
  j.clear();

  actor->SetActive(false);
  // Movement is told to stand still before it is locked. Deactivating also disables the collider,
  // but the game object itself stays active.
  EXPECT_THAT(j, ElementsAre("movement.Still", "movement.Lock", "input.Lock"));
  EXPECT_FALSE(collider->Enabled());
  // The change to the empty state shows only after a frame, so stepping is needed before the
  // check.
  Frame();
  EXPECT_TRUE(actor->IsInEmptyState());
  j.clear();
  actor->SetActive(true);
  // Activation undoes the locks but makes no SetIsMoving(true) call: the actor may move again, yet
  // does not start by itself.
  EXPECT_THAT(j, ElementsAre("movement.Unlock", "input.Unlock"));
  EXPECT_TRUE(collider->Enabled());
  Frame();
  // One frame after activation the starting state is current again, without a second
  // InitializeActor.
  EXPECT_EQ(actor->CurrentState(), state);

  actor->SetColliderTrigger(true);
  EXPECT_TRUE(collider->IsTrigger());
}

TEST_F(ActorTest, TheTemplateEntryAuthorsTheActor) {
  engine::RegisterEngineComponents();
  engine::RegisterPhysicsComponents();
  actors::RegisterActorComponents();
  actors::RegisterActorComponents(); // again: no second registration
  // Gives the state type the name by which a template's "startingState" can refer to it.
  actors::RegisterActorStateType<Noting>("Noting");
  // The graphic child is called "Art", not "Graphic", so only the authored field can lead to it.
  // The collider is listed after the actor, and "hero" appears twice among the tags.
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Hero", "components": [
        {"type": "Actor", "teamId": 4, "allyLayerMask": 6, "enemyLayerMask": 8, "width": 1.5, "height": 3,
         "graphicTrans": "Art", "collider": "", "tags": ["hero", "small", "hero"], "startingState": "Noting"},
        {"type": "BoxCollider2D"}],
        "children": [{"name": "Art"}]})"),
                                       "test");
  ASSERT_TRUE(templ);
  LogCapture log;
  GameObject* object = engine::Templates::Instantiate(*templ);
  ASSERT_TRUE(object);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  auto* actor = object->GetComponent<Actor>();
  ASSERT_TRUE(actor);
  // These values come straight from the template; InitializeActor, which would take the team from
  // a model, has not been called.
  EXPECT_EQ(actor->TeamId(), 4);
  EXPECT_EQ(actor->AllyLayerMask(), 6);
  EXPECT_EQ(actor->EnemyLayerMask(), 8);
  EXPECT_FLOAT_EQ(actor->Width(), 1.5f);
  EXPECT_FLOAT_EQ(actor->Height(), 3.0f);
  EXPECT_EQ(actor->GraphicTransform(), object->GetTransform()->Find("Art"));
  EXPECT_EQ(actor->Collider(), object->GetComponent<engine::Collider2D>());
  // The repeated "hero" is dropped and the order of first appearance is kept.
  EXPECT_THAT(actor->Tagger().Tags(), ElementsAre("hero", "small"));
  EXPECT_EQ(actor->StartingStateType(), std::type_index(typeid(Noting)));

  // Two faults in one entry: "tags" is a text where a list is expected, and no state type is
  // registered as "Flying".
  auto bad = engine::Template::Parse(
      nlohmann::json::parse(R"({"components": [{"type": "Actor", "tags": "hero", "startingState": "Flying"}]})"),
      "bad");
  ASSERT_TRUE(bad);
  ASSERT_TRUE(engine::Templates::Instantiate(*bad));
  // The same capture counted no warnings for the good template, so both come from this one, one
  // for each fault. Bad fields are reported but do not keep the object from being made.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

} // namespace actortest
