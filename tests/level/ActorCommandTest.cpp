/*
 * Executes the commands that create and remove level actors against a level fixture, then checks
 * the world's registry, the scene tree, the log and the object pool. A create command takes an
 * actor id and a row; the row leads to a builder, the builder supplies the object, and the actor
 * ends up under the level's root. A remove command finds the actor by id and then destroys, pools
 * or merely detaches its object, depending on where that object came from. Effects that come with
 * a frame are read after Frames has run.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Text.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/pool/PoolManager.h"
#include "level/fixtures/LevelHarness.h"
#include "level/runtime/commands/actors/ActorDebugView.h"
#include "level/runtime/commands/actors/CreateActor.h"
#include "level/runtime/commands/actors/RemoveActor.h"
#include "support/LevelStage.h"
#include "support/MathExpect.h"

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::Vec3;
using level::commands::CreateActor;
using level::commands::MakeCommand;
using level::commands::RemoveActor;

void ExpectNear(Vec3 actual, Vec3 expected) { testsupport::ExpectNear(actual, expected, 1e-5f); }

// Takes the scene camera's parent as the actor's object, as the camera rig actor does.
std::shared_ptr<testsupport::ObjectActorBuilder> CameraBuilder(engine::Camera* camera) {
  // Nothing is built here: the scene camera's own object takes the actor's id as its name, and the
  // object above it is handed back. The camera's object therefore needs a parent before the
  // command runs, since the result of Parent is dereferenced.
  return std::make_shared<testsupport::ObjectActorBuilder>("Camera", [camera](const std::string& id) {
    camera->Owner()->SetName(id);
    return camera->Owner()->GetTransform()->Parent()->Owner();
  });
}

// The actor's object is an instance of a template, spawned through the pool.
std::shared_ptr<testsupport::ObjectActorBuilder> PrefabBuilder(engine::TemplateRef prefab) {
  // The pool service is looked up when the builder runs, not when it is made, while the template
  // reference is captured by value. The id is ignored, so the spawned object gets no name here.
  return std::make_shared<testsupport::ObjectActorBuilder>("Prefab", [prefab](const std::string&) {
    return framework::ServiceLocator::GetService<framework::IPoolService>()->Spawn(prefab);
  });
}

class ActorCommandTest : public ::testing::Test {
protected:
  // The order matters: the pool service is registered before it is fetched, and the crate template
  // exists before PrefabBuilder copies the reference to it. Commands run later, in the test
  // bodies, when both builders are in place.
  ActorCommandTest() {
    framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    pool = framework::ServiceLocator::GetService<framework::IPoolService>();
    crate = engine::Template::FromBuilder("CrateTemplate", [](GameObject&) {});
    level.actorFactory->AddBuilder(CameraBuilder(level.camera));
    level.actorFactory->AddBuilder(PrefabBuilder(crate));
  }

  // Id and row are separate arguments so that one row can serve several actors, as Kitten does
  // with the Cat row.
  std::shared_ptr<CreateActor> Create(const std::string& id, const std::string& row) {
    return MakeCommand<CreateActor>(id, row, &level.models->ActorRepo(), level.world);
  }
  std::shared_ptr<RemoveActor> Remove(const std::string& id) { return MakeCommand<RemoveActor>(level.world, id); }

  levelharness::Level level;
  std::shared_ptr<framework::IPoolService> pool;
  engine::TemplateRef crate;
};

TEST_F(ActorCommandTest, CreateActorPlacesARegisteredActorAtTheRootsOrigin) {
  level.Root()->SetPosition({5, 1, 0});
  // Without a row argument the id doubles as the row, so both getters read Cat. SetName affects
  // the scene object's name, which is why the lookup below still uses the id.
  auto command = MakeCommand<CreateActor>("Cat", &level.models->ActorRepo(), level.world)->SetName("Tabby");
  EXPECT_EQ(command->Id(), "Cat");
  EXPECT_EQ(command->TemplateId(), "Cat");
  int hooks = 0;
  command->OnComplete([&] { ++hooks; });
  auto run = command->Execute();
  ASSERT_TRUE(run.IsCompletedSuccessfully()) << "completes within Execute";
  EXPECT_EQ(hooks, 1);

  auto cat = level.world->FindActor("Cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->Transform()->Parent(), level.Root());
  // A local zero under a root at {5, 1, 0} gives the world position {5, 1, 0}. Checking both tells
  // a correct placement from one that merely copies the root's position into the local one.
  ExpectNear(cat->Transform()->LocalPosition(), {0, 0, 0});
  ExpectNear(cat->Transform()->Position(), {5, 1, 0});
  EXPECT_EQ(cat->SceneObject()->Name(), "Tabby") << "the object takes the name, the id stays";
  EXPECT_TRUE(cat->Tagger().HasTag("pet"));

  // Another id from the same row.
  ASSERT_TRUE(Create("Kitten", "Cat")->Execute().IsCompletedSuccessfully());
  ASSERT_NE(level.world->FindActor("Kitten"), nullptr);
  EXPECT_EQ(level.world->FindActor("Kitten")->SceneObject()->Name(), "Kitten");
}

TEST_F(ActorCommandTest, CreateActorFailsWithoutRowOrBuilderAndBuildsNothing) {
  struct Case {
    const char* row;
    const char* message;
  };
  // The two cases stop at different points: Nope has no row, while Ghost has a row that names the
  // builder Spooky, which the fixture does not add.
  const Case cases[] = {{"Nope", "id not found Nope"}, {"Ghost", "Builder id not found: Spooky"}};
  for (const Case& c : cases) {
    LogCapture log;
    int hooks = 0;
    auto command = Create("Thing", c.row);
    command->OnComplete([&] { ++hooks; });
    auto run = command->Execute();
    // The failure comes back as a faulted task with a logged error, not as an exception out of
    // Execute, and the completion hooks do not run.
    EXPECT_EQ(run.Status(), engine::TaskStatus::Faulted) << c.row;
    EXPECT_EQ(hooks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.row;
    EXPECT_FALSE(level.world->HasActor("Thing"));
    EXPECT_EQ(level.Root()->ChildCount(), 0u);
  }
}

TEST_F(ActorCommandTest, ASecondActorUnderATakenIdIsPlacedButNotRegistered) {
  auto command = Create("Cat", "Cat");
  ASSERT_TRUE(command->Execute().IsCompletedSuccessfully());
  auto first = level.world->FindActor("Cat");
  LogCapture log;
  ASSERT_TRUE(command->Execute().IsCompletedSuccessfully()) << "each run builds another actor";
  EXPECT_TRUE(log.Lines().empty());
  // Both objects hang under the root, but the registry keeps its single entry for the first actor.
  // The second run reports success and logs nothing, so a caller cannot tell from the command that
  // the id was taken.
  EXPECT_EQ(level.Root()->ChildCount(), 2u);
  EXPECT_EQ(level.world->FindActor("Cat"), first);
  EXPECT_EQ(level.world->Actors().size(), 1u);
}

TEST_F(ActorCommandTest, DemoBuildsATintedMockWithAnIdLabelThatFollowsIt) {
  // The scripted values have to be set before Execute, which uses them for the tint in the order
  // red, green, blue; alpha stays 1.
  engine::Random::Script({0.25, 0.5, 0.75});
  auto command = Create("Door", "Door")->Demo(2, 3);
  EXPECT_TRUE(command->Mock());
  EXPECT_EQ(command->TemplateId(), "Mock");
  ASSERT_TRUE(command->Execute().IsCompletedSuccessfully());

  auto door = level.world->FindActor("Door");
  ASSERT_NE(door, nullptr);
  ExpectNear(door->Transform()->LocalScale(), {2, 3, 1});
  auto* renderer = door->SceneObject()->GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetColor(), engine::Color(0.25f, 0.5f, 0.75f, 1));

  GameObject* labelObject = level.scene->FindRoot("ActorDebugger");
  ASSERT_NE(labelObject, nullptr) << "spawned, parented to nothing";
  auto* label = labelObject->GetComponent<level::ActorDebugView>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Id(), "Door");
  EXPECT_EQ(labelObject->GetComponentInChildren<engine::ui::Text>()->GetText(), "Door");
  EXPECT_EQ(label->Actor(), door);

  // After every frame the label sits 1.5 units above the actor.
  door->Transform()->SetPosition({4, -1, 0});
  // The label moves during a frame, not when the actor does, so one has to run before each check:
  // -1 + 1.5 gives 0.5 here, and 2 + 1.5 gives 3.5 below.
  level.Frames(1);
  ExpectNear(labelObject->GetTransform()->Position(), {4, 0.5f, 0});
  door->Transform()->SetPosition({-2, 2, 0});
  level.Frames(1);
  ExpectNear(labelObject->GetTransform()->Position(), {-2, 3.5f, 0});

  // It outlives its actor and stays where it was.
  Ref<GameObject> kept(labelObject);
  ASSERT_TRUE(Remove("Door")->Execute().IsCompletedSuccessfully());
  level.Frames(2);
  // A Ref turns false once its object is destroyed, so it can show that the label survived, which
  // the raw pointer could not.
  ASSERT_TRUE(kept);
  ExpectNear(kept->GetTransform()->Position(), {-2, 3.5f, 0});
}

TEST_F(ActorCommandTest, RemoveActorUnregistersAndDestroysItsObject) {
  ASSERT_TRUE(Create("Cat", "Cat")->Execute().IsCompletedSuccessfully());
  Ref<GameObject> object(level.world->FindActor("Cat")->SceneObject());
  int hooks = 0;
  auto remove = Remove("Cat");
  remove->OnComplete([&] { ++hooks; });
  ASSERT_TRUE(remove->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(hooks, 1);
  EXPECT_FALSE(level.world->HasActor("Cat"));
  // The registry entry is gone as soon as Execute returns; the object's end is read after a frame
  // has passed.
  level.Frames(1);
  EXPECT_FALSE(object) << "not from a pool, so destroyed";
}

TEST_F(ActorCommandTest, RemoveActorReturnsAPooledActorToItsPool) {
  pool->Preload(crate, 1);
  ASSERT_TRUE(Create("Crate", "Crate")->Execute().IsCompletedSuccessfully());
  Ref<GameObject> object(level.world->FindActor("Crate")->SceneObject());
  ASSERT_TRUE(framework::PoolManager::Instance()->IsOut(*object));
  ASSERT_TRUE(Remove("Crate")->Execute().IsCompletedSuccessfully());
  level.Frames(1);
  // Unlike a destroyed object, a pooled one outlives its actor: the Ref still holds, while the
  // object is inactive and no longer counted as out.
  ASSERT_TRUE(object);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FALSE(framework::PoolManager::Instance()->IsOut(*object));
  EXPECT_FALSE(level.world->HasActor("Crate"));
}

TEST_F(ActorCommandTest, RemoveActorWithAnUnknownIdFailsAndRemovesNothing) {
  ASSERT_TRUE(Create("Cat", "Cat")->Execute().IsCompletedSuccessfully());
  LogCapture log;
  auto run = Remove("Dog")->Execute();
  EXPECT_EQ(run.Status(), engine::TaskStatus::Faulted);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Actor id not found: Dog"));
  EXPECT_TRUE(level.world->HasActor("Cat"));

  // Removing twice: the second run finds nothing.
  ASSERT_TRUE(Remove("Cat")->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(Remove("Cat")->Execute().Status(), engine::TaskStatus::Faulted);
}

TEST_F(ActorCommandTest, RemovingTheCameraActorKeepsTheSceneCamera) {
  ASSERT_TRUE(Create("Cam", "Cam")->Execute().IsCompletedSuccessfully());
  ASSERT_TRUE(Create("Cat", "Cat")->Execute().IsCompletedSuccessfully());
  auto cam = level.world->FindActor("Cam");
  // This is the camera's parent, as CameraBuilder returns it. The raw pointer is read again after
  // the removal, which relies on the rig being detached and not destroyed.
  engine::Transform* rig = cam->Transform();
  EXPECT_EQ(rig->Parent(), level.Root());
  // A script may have put the rig under another actor.
  rig->SetParent(level.world->FindActor("Cat")->Transform(), true);
  rig->SetPosition({3, 4, 0});

  ASSERT_TRUE(Remove("Cam")->Execute().IsCompletedSuccessfully());
  EXPECT_FALSE(level.world->HasActor("Cam"));
  EXPECT_EQ(rig->Parent(), nullptr) << "detached from the level";
  ExpectNear(rig->Position(), {3, 4, 0});

  // Releasing the level's objects leaves the camera alive.
  Ref<engine::Camera> camera(level.camera);
  // Cat was the rig's parent until the rig was detached. Had the rig stayed below it, destroying
  // Cat's object would have taken the camera along.
  ASSERT_TRUE(Remove("Cat")->Execute().IsCompletedSuccessfully());
  level.Frames(2);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->GetTransform()->Parent(), rig);
}

TEST_F(ActorCommandTest, RemovingAnActorThatHoldsTheCameraRigLetsGoOfTheRig) {
  ASSERT_TRUE(Create("Cam", "Cam")->Execute().IsCompletedSuccessfully());
  ASSERT_TRUE(Create("Cat", "Cat")->Execute().IsCompletedSuccessfully());
  engine::Transform* rig = level.world->FindActor("Cam")->Transform();
  Ref<GameObject> cat(level.world->FindActor("Cat")->SceneObject());
  // Here the holder is removed while the rig's own actor stays, so the command has to let go of a
  // rig that belongs to a different actor before the holder is destroyed.
  rig->SetParent(cat->GetTransform(), true);

  ASSERT_TRUE(Remove("Cat")->Execute().IsCompletedSuccessfully());
  level.Frames(1);
  EXPECT_FALSE(cat) << "the holder itself is destroyed";
  Ref<engine::Camera> camera(level.camera);
  ASSERT_TRUE(camera);
  EXPECT_EQ(rig->Parent(), nullptr);
  EXPECT_TRUE(level.world->HasActor("Cam")) << "the camera actor stays registered";
}

TEST_F(ActorCommandTest, UndoChangesNothing) {
  auto create = Create("Cat", "Cat");
  ASSERT_TRUE(create->Execute().IsCompletedSuccessfully());
  int undos = 0;
  create->OnUndo([&] { ++undos; });
  EXPECT_TRUE(create->Undo().IsCompletedSuccessfully());
  EXPECT_TRUE(level.world->HasActor("Cat"));
  EXPECT_EQ(level.Root()->ChildCount(), 1u);

  auto remove = Remove("Cat");
  remove->OnUndo([&] { ++undos; });
  EXPECT_TRUE(remove->Undo().IsCompletedSuccessfully()) << "never executed";
  ASSERT_TRUE(remove->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(remove->Undo().IsCompletedSuccessfully());
  EXPECT_FALSE(level.world->HasActor("Cat"));
  // One undo of the create and two of the remove, the first of them before it had run: 1 + 2 = 3.
  // Hooks run on each undo even though the world stays as it was.
  EXPECT_EQ(undos, 3);
}

} // namespace
