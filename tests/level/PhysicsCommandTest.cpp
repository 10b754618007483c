// Colliders, rigid bodies and bone colliders added by the physics commands, on real actors.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/BoneFollower.h"
#include "fixtures/EffectLevel.h"
#include "framework/EventKey.h"
#include "level/commands/effect/PhysicsCommands.h"
#include "level/runtime/lua/RunScript.h"

namespace {

// gtest makes a new fixture object for each test, so actors and components added in one test are
// not there in the next.
class PhysicsCommandTest : public ::testing::Test {
protected:
  effectlevel::Level level;
};

TEST_F(PhysicsCommandTest, BoxColliderIsSolidWithoutOffsetUnlessChained) {
  auto box = level.Actor("Box", "Box");
  auto key = level.Actor("Key", "Key");
  ASSERT_TRUE(level.factory->AddBoxCollider2D("Box", 2, 3)->Execute().IsCompletedSuccessfully());
  auto* plain = box->SceneObject()->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Size(), (engine::Vec2{2, 3}));
  EXPECT_FALSE(plain->IsTrigger());
  EXPECT_EQ(plain->Offset(), (engine::Vec2{0, 0}));

  auto chained = level.factory->AddBoxCollider2D("Key", 1, 1);
  // The setters change the command, not a collider. They have to be chained before Execute, which
  // builds the component from the stored values; without them the collider is solid and its offset
  // is zero, as the first half shows.
  chained->SetTrigger(true)->AddOffsets(0.5f, -0.25f);
  ASSERT_TRUE(chained->Execute().IsCompletedSuccessfully());
  auto* trigger = key->SceneObject()->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->IsTrigger());
  EXPECT_EQ(trigger->Offset(), (engine::Vec2{0.5f, -0.25f}));
}

TEST_F(PhysicsCommandTest, AnExistingComponentOfTheSameKindIsLeftAsItIs) {
  auto box = level.Actor("Box", "Box");
  engine::GameObject* object = box->SceneObject();
  auto* existingBox = object->AddComponent<engine::BoxCollider2D>();
  existingBox->SetSize({4, 4});
  auto* existingBody = object->AddComponent<engine::Rigidbody2D>();
  existingBody->SetIsKinematic(true);

  auto boxCommand = level.factory->AddBoxCollider2D("Box", 1, 1);
  // The request differs from the existing collider on purpose: size 1 by 1 against 4 by 4, and a
  // trigger against a solid one. If the command touched the old component, the checks below would
  // show it.
  boxCommand->SetTrigger(true)->AddOffsets(1, 1);
  EXPECT_TRUE(boxCommand->Execute().IsCompletedSuccessfully());
  // Asks for a non-kinematic body where a kinematic one exists. The command reports success, yet
  // the flag stays as it was, so success does not mean that the requested values are in force.
  EXPECT_TRUE(level.factory->AddRigidbody2D("Box", false)->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(object->GetComponents<engine::BoxCollider2D>().size(), 1u);
  EXPECT_EQ(existingBox->Size(), (engine::Vec2{4, 4}));
  EXPECT_FALSE(existingBox->IsTrigger());
  EXPECT_EQ(object->GetComponents<engine::Rigidbody2D>().size(), 1u);
  EXPECT_TRUE(existingBody->IsKinematic());

  // Each command looks only for its own kind: the box does not stop a circle.
  auto circle = level.factory->AddCircleCollider2D("Box", 0.75f);
  circle->SetTrigger(true);
  EXPECT_TRUE(circle->Execute().IsCompletedSuccessfully());
  auto* added = object->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(added, nullptr);
  EXPECT_FLOAT_EQ(added->Radius(), 0.75f);
  EXPECT_TRUE(added->IsTrigger());
  // The circle added just above now counts as the existing one, so its radius stays 0.75 and the
  // requested 3 is dropped.
  EXPECT_TRUE(level.factory->AddCircleCollider2D("Box", 3)->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(object->GetComponents<engine::CircleCollider2D>().size(), 1u);
  EXPECT_FLOAT_EQ(added->Radius(), 0.75f);
}

TEST_F(PhysicsCommandTest, ARigidBodyFallsAndAKinematicOneStays) {
  // Both start at height 5, three units apart sideways, so the only intended difference between
  // them is the kinematic flag.
  auto apple = level.Actor("Apple", "Apple", 0, 5);
  auto rock = level.Actor("Rock", "Rock", 3, 5);
  ASSERT_TRUE(level.factory->AddRigidbody2D("Apple", false)->Execute().IsCompletedSuccessfully());
  ASSERT_TRUE(level.factory->AddRigidbody2D("Rock", true)->Execute().IsCompletedSuccessfully());
  EXPECT_FALSE(apple->SceneObject()->GetComponent<engine::Rigidbody2D>()->IsKinematic());
  EXPECT_TRUE(rock->SceneObject()->GetComponent<engine::Rigidbody2D>()->IsKinematic());
  level.Frames(30);
  // A loose bound: falling more than half a unit in 30 frames is enough, so the test does not hang
  // on the exact gravity or frame length.
  EXPECT_LT(apple->Transform()->Position().y, 4.5f);
  EXPECT_FLOAT_EQ(rock->Transform()->Position().y, 5.0f);
}

TEST_F(PhysicsCommandTest, UnknownActorFailsAfterTheLogLineWithNothingAdded) {
  engine::LogCapture log;
  const std::string id = "Nobody";
  // Held by their base type so that one loop can run six different commands. Building a command
  // with an unknown id works; the failure shows up only in the task that Execute returns.
  std::shared_ptr<level::commands::BaseCommand> commands[] = {
      level.factory->AddBoxCollider2D(id, 1, 1), level.factory->AddCircleCollider2D(id, 1),
      level.factory->AddRigidbody2D(id, false),  level.factory->EnablePhysics(id, false, false),
      level.factory->AllowTrigger2D(id, true),   level.factory->AllowInput(id, true)};
  for (const auto& command : commands) {
    EXPECT_TRUE(command->Execute().IsFaulted()) << command->TypeName();
  }
  int notFound = 0;
  for (const auto& line : log.Lines())
    if (line.text.find("Actor id not found: Nobody") != std::string::npos) ++notFound;
  // At least one line for each of the six commands; more are allowed, in case a command logs the
  // failed lookup more than once.
  EXPECT_GE(notFound, 6);
}

TEST_F(PhysicsCommandTest, AllowTriggerReachesOnlyTheGraphicRootsOwnCollider) {
  auto box = level.Actor("Box", "Box");
  engine::Transform* root = box->Graphic().GraphicRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->Owner(), box->SceneObject()) << "sprite actors draw on a child";
  // A collider on the actor's own object is out of reach...
  ASSERT_TRUE(level.factory->AddBoxCollider2D("Box", 1, 1)->Execute().IsCompletedSuccessfully());
  // The graphic root has no collider yet, so this run finds nothing to switch. It still completes,
  // and the collider on the actor's own object stays solid.
  EXPECT_TRUE(level.factory->AllowTrigger2D("Box", true)->Execute().IsCompletedSuccessfully());
  EXPECT_FALSE(box->SceneObject()->GetComponent<engine::BoxCollider2D>()->IsTrigger());
  // ...one on the graphic root is switched.
  auto* onRoot = root->Owner()->AddComponent<engine::CircleCollider2D>();
  EXPECT_TRUE(level.factory->AllowTrigger2D("Box", true)->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(onRoot->IsTrigger());
  EXPECT_TRUE(level.factory->AllowTrigger2D("Box", false)->Execute().IsCompletedSuccessfully());
  EXPECT_FALSE(onRoot->IsTrigger());
}

TEST_F(PhysicsCommandTest, EnablePhysicsPutsBoundingBoxCollidersOnBoneFollowers) {
  auto hero = level.Actor("Hero", "Hero");
  // The results land in two places: the rigid body on the actor's own object, the bone followers
  // and their colliders under the graphic root.
  ASSERT_TRUE(level.factory->EnablePhysics("Hero", true, true)->Execute().IsCompletedSuccessfully());
  auto* body = hero->SceneObject()->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  engine::GameObject* root = hero->Graphic().GraphicRoot()->Owner();
  auto* utility = root->GetComponent<engine::skeleton::BoneFollowerUtility>();
  ASSERT_NE(utility, nullptr);
  engine::skeleton::BoneFollower* torso = utility->FindFollower("torso");
  ASSERT_NE(torso, nullptr);
  auto polygons = root->GetComponentsInChildren<engine::PolygonCollider2D>();
  ASSERT_EQ(polygons.size(), 1u) << "the one bounding box of the skeleton";
  engine::GameObject* holder = polygons[0]->Owner();
  EXPECT_EQ(holder->Name(), "Hero");
  // The chain is graphic root, torso follower, holder object, collider. Being a child of the
  // follower, the holder moves along with the torso bone.
  EXPECT_EQ(holder->GetTransform()->Parent(), torso->GetTransform());
  EXPECT_TRUE(polygons[0]->IsTrigger());
  // Three points are the fewest that make a polygon; the exact number depends on the skeleton
  // asset and is left open.
  EXPECT_GE(polygons[0]->TotalPointCount(), 3);
}

TEST_F(PhysicsCommandTest, EnablePhysicsKeepsTheBodyAnActorHasAndRefusesNonSkeletalActors) {
  auto hero = level.Actor("Hero", "Hero");
  hero->SceneObject()->AddComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(level.factory->EnablePhysics("Hero", true, false)->Execute().IsCompletedSuccessfully());
  auto bodies = hero->SceneObject()->GetComponents<engine::Rigidbody2D>();
  ASSERT_EQ(bodies.size(), 1u);
  // The body the actor already had must end up kinematic, as the command asked. AddRigidbody2D
  // behaves differently and leaves the flag of an existing body alone.
  EXPECT_TRUE(bodies[0]->IsKinematic());

  auto box = level.Actor("Box", "Box");
  engine::LogCapture log;
  // Box is drawn with a sprite and has no skeleton to take bounding boxes from. The fault has to
  // come before the body is added, or the actor would be left half set up.
  EXPECT_TRUE(level.factory->EnablePhysics("Box", false, false)->Execute().IsFaulted());
  EXPECT_EQ(box->SceneObject()->GetComponent<engine::Rigidbody2D>(), nullptr) << "nothing added";
}

TEST_F(PhysicsCommandTest, PlainCommandsIgnoreTheCancelKeys) {
  level.Actor("Box", "Box");
  // Built before the keys are broadcast and executed after them, so a command that listened for
  // cancel keys from its creation on would fail here.
  auto command = level.factory->AddRigidbody2D("Box", true);
  for (const char* key :
       {framework::EventKey::LevelComplete, framework::EventKey::CleanupTask, framework::EventKey::ExitScene})
    framework::EventBus::Broadcast(key);
  EXPECT_TRUE(command->Execute().IsCompletedSuccessfully());
  EXPECT_NE(level.world->FindActor("Box")->SceneObject()->GetComponent<engine::Rigidbody2D>(), nullptr);
  // Only the outcome of Undo is checked; the test makes no statement about whether the body is
  // still there afterwards.
  EXPECT_TRUE(command->Undo().IsCompletedSuccessfully());
}

TEST_F(PhysicsCommandTest, AScriptBuildsPhysicsThroughTheFactory) {
  auto ball = level.Actor("Ball", "Ball", 0, 2);
  auto& lua = level.Lua();
  // SetTrigger and AddOffsets hand the command back to Lua too, so a chained call can go straight
  // into Add. None of the five commands waits, so the whole sequence is finished when RunScript
  // returns and the checks need no frames.
  ASSERT_TRUE(level::lua::RunScript(lua, R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:AddBoxCollider2D("Ball", 1, 1):SetTrigger(false):AddOffsets(0.1, 0.2))
    seq:Add(cmdFactory:AddCircleCollider2D("Ball", 0.5):SetTrigger(true))
    seq:Add(cmdFactory:AddRigidbody2D("Ball", true))
    seq:Add(cmdFactory:AllowTrigger2D("Ball", true))
    seq:Add(cmdFactory:AllowInput("Ball", false))
    seq:Execute()
  )",
                                    "Physics Script"));
  engine::GameObject* object = ball->SceneObject();
  ASSERT_NE(object->GetComponent<engine::BoxCollider2D>(), nullptr);
  // Lua passes 0.1 and 0.2 as doubles; narrowed to float they give the same values as the literals
  // used here.
  EXPECT_EQ(object->GetComponent<engine::BoxCollider2D>()->Offset(), (engine::Vec2{0.1f, 0.2f}));
  EXPECT_TRUE(object->GetComponent<engine::CircleCollider2D>()->IsTrigger());
  EXPECT_TRUE(object->GetComponent<engine::Rigidbody2D>()->IsKinematic());
}

} // namespace
