/*
 * Runs WaitTrigger against a real scene and real physics, with no fake contacts. The fixture puts
 * one actor and one trigger collider in a scene; a test jumps the actor onto the collider and
 * steps frames. Physics reports the overlap to the ColliderCheck that Add put on the actor, and
 * the wait compares the recorded name with its target. Contacts, completion and cancellation show
 * up at frame steps, so each move or cancel is followed by Frames.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/EventBus.h"
#include "level/mechanics/ColliderCheck.h"
#include "level/mechanics/WorldTriggers.h"
#include "level/runtime/actors/SimpleActor.h"
#include "level/runtime/commands/waits/WaitTrigger.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"
#include "support/Frames.h"
#include "support/LevelStage.h"
#include "support/ProcessState.h"

namespace {

using level::commands::MakeCommand;
using level::commands::WaitTrigger;
using level::mechanics::WorldTriggers;

class TriggerWaitTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene = engine.Scenes().CreateScene("Level");
    engine.Scenes().SetActiveScene(scene);
    view = scene->CreateGameObject("View")->AddComponent<level::PrefabWorldView>();
    auto factory = std::make_shared<level::ActorFactory>();
    factory->AddBuilder(testsupport::PlainActorBuilder());
    world = std::make_shared<level::World>(*view, factory, nullptr);
    auto row = std::make_shared<game::ActorData>("hero", "Raw", "", std::vector<std::string>{});
    hero = world->BuildActor("hero", row);
    hero->SceneObject()->AddComponent<engine::BoxCollider2D>();
    auto* body = hero->SceneObject()->AddComponent<engine::Rigidbody2D>();
    // A kinematic body is not driven by forces, so the hero stays where SetPosition puts it.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);

    engine::GameObject* goal = scene->CreateGameObject("Goal");
    goal->GetTransform()->SetPosition({5, 0, 0});
    goal->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  }
  void Frames(int n) { testsupport::StepFrames(engine, n); }

  engine::Engine engine;
  // Takes engine in its constructor, so it must be declared after it: members are built in
  // declaration order and destroyed in reverse.
  engine::Physics2D physics{engine};
  engine::Scene* scene = nullptr;
  level::PrefabWorldView* view = nullptr;
  std::shared_ptr<level::World> world;
  std::shared_ptr<level::IActor> hero;
  testsupport::ProcessState state_;
};

TEST_F(TriggerWaitTest, EndsWhenTheActorTouchesTheNamedObject) {
  auto wait = MakeCommand<WaitTrigger>(std::make_shared<WorldTriggers>(world));
  // Add attaches the check at once, before Execute, so contacts are recorded from here on.
  wait->Add("hero", "Goal");
  auto run = wait->Execute();
  Frames(5);
  EXPECT_FALSE(run.IsDone());
  hero->Transform()->SetPosition({5, 0, 0});
  Frames(5);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  auto* check = hero->SceneObject()->GetComponent<level::mechanics::ColliderCheck>();
  ASSERT_NE(check, nullptr) << "the check stays on the actor";
  EXPECT_TRUE(check->isTriggerEnter());
  EXPECT_EQ(check->nameTrigger(), "Goal");
}

TEST_F(TriggerWaitTest, AnUnknownActorIsLoggedAndAddsNothing) {
  engine::LogCapture log;
  auto wait = MakeCommand<WaitTrigger>(std::make_shared<WorldTriggers>(world));
  wait->Add("ghost", "Goal");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Actor id not found: ghost"));
  auto run = wait->Execute();
  // The hero lands on Goal, yet the failed Add left no pair that could match, so ten frames change
  // nothing.
  hero->Transform()->SetPosition({5, 0, 0});
  Frames(10);
  EXPECT_FALSE(run.IsDone()) << "no pair: never completes by itself";
  wait->Cancel();
  Frames(1);
  EXPECT_TRUE(run.IsCanceled());
}

} // namespace
