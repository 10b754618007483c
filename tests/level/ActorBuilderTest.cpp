// The actor builders, driven the way the world drives them, over the shipped templates,
// sprites and skeletons and the real engine, pool service and selection.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/input/Selectable.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderExtrasComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Image.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAsset.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/pool/PoolManager.h"
#include "game/context/GameModels.h"
#include "game/data/SheetRecords.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/actors/NullParts.h"
#include "level/runtime/actors/animators/MockAnimator.h"
#include "level/runtime/actors/animators/SkeletalAnimator.h"
#include "level/runtime/actors/builders/CameraBuilder.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/actors/builders/TemplateBuilders.h"
#include "level/runtime/actors/graphics/BridgeGraphic.h"
#include "level/runtime/actors/graphics/PrefabGraphic.h"
#include "level/runtime/actors/graphics/SkeletalGraphic.h"
#include "level/runtime/actors/graphics/SpriteGraphic.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"
#include "level/runtime/actors/graphics/UIImageGraphic.h"
#include "level/runtime/actors/graphics/UISkeletalGraphic.h"
#include "level/runtime/actors/inputs/TouchInput.h"
#include "level/runtime/world/TextLevelEditor.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"
#include "support/Names.h"
#include "support/ProcessState.h"

namespace level {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Transform;
using engine::Vec3;
using ::testing::ElementsAre;

using Row = std::shared_ptr<const game::ActorData>;

// Builds level actors from hand-made sheet rows and checks the scene objects, graphic, animator
// and input that each builder leaves behind. A row's builder name picks the builder in the factory
// and its path names the resource to show; World::BuildActor ties the two together and keeps the
// actor under its id. A builder that meets a bad resource logs it and still returns an actor, so
// failures are read from a LogCapture. An actor is taken down in a fixed order: RemoveActor on the
// world, Dispose on the actor, then a frame that carries out the destruction.
Row MakeRow(const std::string& id, const std::string& builder, const std::string& path,
            std::vector<std::string> tags = {}) {
  return std::make_shared<game::ActorData>(id, builder, path, std::move(tags));
}

using testsupport::ChildNames;

// Also true for a class derived from T, which is why the Scanner entry has to rule out
// UIImageGraphic as well. The pointer form of the cast gives null on a mismatch where the
// reference form would throw.
template <class T> bool Is(const auto& part) { return dynamic_cast<const T*>(&part) != nullptr; }

// Joins warnings as well as errors, one per line, and leaves out plain information. An empty
// result therefore means a quiet build, and a filled one serves as the failure message.
std::string ErrorsOf(const LogCapture& log) {
  std::string text;
  for (const auto& line : log.Lines())
    if (line.level != LogLevel::Info) text += line.text + "\n";
  return text;
}

// Gives each test its own engine, scene, factory and world around a camera that hangs under a rig.
class ActorBuilderTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
    // Components are registered before any template is loaded or actor built, since both make
    // objects out of them.
    RegisterGameComponents();
    framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    // Fetched back through the locator, so a test that preloads works on the same service that
    // other users of the locator get.
    pool = framework::ServiceLocator::GetService<framework::IPoolService>();

    scene = engine.Scenes().CreateScene("Level");
    engine.Scenes().SetActiveScene(scene);
    // The camera builder uses the camera's parent as the actor's object, so the camera needs this
    // rig above it.
    rig = scene->CreateGameObject("CameraRig");
    GameObject* cameraObject = scene->CreateGameObject("Main Camera", rig->GetTransform());
    cameraObject->SetTag(engine::Camera::MainCameraTag);
    // The distance sits on the camera and not on the rig: the rig can be placed at z 0 and the
    // camera still stays 10 units in front.
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    view = scene->CreateGameObject("WorldView")->AddComponent<PrefabWorldView>();
    factory = std::make_shared<ActorFactory>();
    RegisterLevelBuilders(*factory, camera);
    // RegisterLevelBuilders leaves this builder out, so it is added by hand to be tested along
    // with the rest.
    factory->AddBuilder(std::make_shared<ConnectPairBuilder>());
    world = std::make_unique<World>(*view, factory, camera);
  }
  // Released here while everything it was built under still stands; left to member order, state_
  // would be destroyed before the world.
  void TearDown() override { world.reset(); }

  // The actor is also entered in the world under this id, so a test that reuses an id removes the
  // earlier actor first.
  std::shared_ptr<IActor> Build(const std::string& id, const Row& row) { return world->BuildActor(id, row); }
  void Frame() { engine.Step(1.0f / 60.0f); }

  // Stays above the members that take it by reference, so that it is destroyed after them. The
  // same holds for the fingers and the selection system below.
  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer =
      std::make_unique<engine::Renderer>(engine, std::make_unique<engine::NullRenderBackend>());
  engine::Physics2D physics{engine};
  engine::Fingers fingers{engine};
  engine::SelectionSystem selection{fingers};
  std::shared_ptr<framework::IPoolService> pool;
  // The raw pointers from here on are borrowed: the objects and components belong to the engine's
  // scene.
  engine::Scene* scene = nullptr;
  GameObject* rig = nullptr;
  engine::Camera* camera = nullptr;
  PrefabWorldView* view = nullptr;
  std::shared_ptr<ActorFactory> factory;
  std::unique_ptr<World> world;
  testsupport::ProcessState state_;
};

TEST_F(ActorBuilderTest, TheLevelAndMansionFactoriesHoldTheirBuilders) {
  for (const char* id : {"Spine", "Raw", "Sprite", "Scanner", "Dialog", "Eraser", "OverlayImage", "Chat", "Camera",
                         "ConnectPoints", "Hint", "Prefab", "Aim", "Bridge", "ABOptions"}) {
    IActorBuilder* builder = factory->GetBuilder(id);
    ASSERT_NE(builder, nullptr) << id;
    EXPECT_EQ(builder->Id(), id);
  }
  // A separate, empty factory shows what the mansion registration adds by itself; "Scanner" must
  // be absent from it.
  ActorFactory mansion;
  RegisterMansionIntroBuilders(mansion, camera);
  for (const char* id : {"Spine", "Raw", "Sprite", "Dialog", "Camera"})
    EXPECT_NE(mansion.GetBuilder(id), nullptr) << id;
  LogCapture log;
  EXPECT_EQ(mansion.GetBuilder("Scanner"), nullptr);
  // The fixture's factory cannot be used for this check, because SetUp has added ConnectPair to
  // it.
  ActorFactory level;
  RegisterLevelBuilders(level, camera);
  EXPECT_EQ(level.GetBuilder("ConnectPair"), nullptr) << "no scene registers it";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Builder id not found: ConnectPair"));
}

// What one kind of builder makes of a row.
struct Kind {
  std::string builder;
  std::string path;
  // This is the actor's id for every kind but Prefab, where the instance itself becomes the
  // actor's object and keeps its own name.
  std::string object;                // name of the actor's scene object
  std::vector<std::string> children; // of the actor's object
  // "FakeRoot" for the kinds whose graphic is the null one, which still has a root to ask for.
  std::string root;                  // name of the graphic root's object
  // A predicate and not a type name, since some kinds are told by class and others by being the
  // shared null object.
  std::function<bool(IGraphic&)> graphic;
  std::function<bool(IAnimator&)> animator;
  bool touch; // a touch input on the graphic root's object
};

TEST_F(ActorBuilderTest, EachBuilderMakesItsObjectsAndParts) {
  // Null parts are single shared objects, so comparing addresses is enough and needs no cast.
  auto none = [](IAnimator& a) { return &a == &NullAnimator::Value(); };
  auto null = [](IGraphic& g) { return &g == &NullGraphic::Value(); };
  // To read an entry, take Spine: the actor "it" has one child, "Graphic", which carries the
  // skeleton and, once input is switched on, the touch component. For Prefab the actor is "Ground"
  // itself, so the child listed is the template's "Grass".
  const std::vector<Kind> kinds = {
      {"Spine",
       "Skeletons/Hero",
       "it",
       {"Graphic"},
       "Graphic",
       [](IGraphic& g) { return Is<SkeletalGraphic>(g); },
       [](IAnimator& a) { return Is<SkeletalAnimator>(a); },
       true},
      {"Raw", "", "it", {}, "FakeRoot", null, none, false},
      {"Sprite",
       "Sprites/Props/Box",
       "it",
       {"Graphic"},
       "Graphic",
       [](IGraphic& g) { return Is<SpriteGraphic>(g); },
       none,
       true},
      {"Scanner",
       "Objects/Scanner/ScannerLens",
       "it",
       {"ScannerLens"},
       "ScannerLens",
       [](IGraphic& g) { return Is<TransformGraphic>(g) && !Is<UIImageGraphic>(g); },
       none,
       true},
      {"Dialog", "Objects/Dialog/DialogBubble", "it", {"DialogBubble"}, "FakeRoot", null, none, false},
      {"Eraser", "Objects/Eraser/EraseRoot", "it", {"EraseRoot"}, "FakeRoot", null, none, false},
      {"OverlayImage",
       "Objects/OverlayImage/OverlayCanvas",
       "it",
       {"OverlayCanvas"},
       "Picture",
       [](IGraphic& g) { return Is<UIImageGraphic>(g); },
       none,
       true},
      {"Chat",
       "Objects/Chat/ChatPhone",
       "it",
       {"ChatPhone"},
       "Phone",
       [](IGraphic& g) { return Is<UIImageGraphic>(g); },
       none,
       false},
      {"ConnectPoints",
       "Objects/ConnectPoints/ConnectPointsOverlay",
       "it",
       {"ConnectPointsOverlay"},
       "Board",
       [](IGraphic& g) { return Is<UIImageGraphic>(g); },
       none,
       false},
      {"Hint", "Objects/Hint/MechanicHint", "it", {"MechanicHint"}, "FakeRoot", null, none, false},
      {"Prefab",
       "Prefabs/Props/Ground",
       "Ground",
       {"Grass"},
       "Ground",
       [](IGraphic& g) { return Is<PrefabGraphic>(g); },
       none,
       false},
      {"Aim",
       "Objects/Aim/AimOverlay",
       "it",
       {"AimOverlay"},
       "Crosshair",
       [](IGraphic& g) { return Is<UIImageGraphic>(g); },
       none,
       false},
      {"Bridge",
       "RopeBridge",
       "it",
       {"Graphic"},
       "Graphic",
       [](IGraphic& g) { return Is<BridgeGraphic>(g); },
       none,
       true},
      {"ABOptions", "Objects/ABOptions/OptionPanel", "it", {"OptionPanel"}, "FakeRoot", null, none, false},
      {"ConnectPair",
       "Objects/ConnectPair/ConnectPairOverlay",
       "it",
       {"ConnectPairOverlay"},
       "Pair",
       [](IGraphic& g) { return Is<UISkeletalGraphic>(g); },
       none,
       false},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.builder);
    // A fresh capture per kind keeps one builder's messages from failing the next.
    LogCapture log;
    std::shared_ptr<IActor> actor = Build("it", MakeRow("row", kind.builder, kind.path));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(ErrorsOf(log), "");
    EXPECT_EQ(actor->Id(), "it");
    ASSERT_NE(actor->SceneObject(), nullptr);
    EXPECT_EQ(actor->SceneObject()->Name(), kind.object);
    // The full list is compared, so a stray extra child fails as surely as a missing one.
    EXPECT_EQ(ChildNames(actor->Transform()), kind.children);
    EXPECT_TRUE(kind.graphic(actor->Graphic()));
    EXPECT_TRUE(kind.animator(actor->Animator()));
    ASSERT_NE(actor->Graphic().GraphicRoot(), nullptr);
    EXPECT_EQ(actor->Graphic().GraphicRoot()->Owner()->Name(), kind.root);
    if (kind.touch) {
      auto* input = dynamic_cast<TouchInput*>(&actor->Input());
      ASSERT_NE(input, nullptr);
      EXPECT_FALSE(input->IsActive()) << "builders never switch input on";
      // No Selectable exists until the input is activated, so the object cannot take touches
      // before then.
      EXPECT_EQ(actor->Graphic().GraphicRoot()->Owner()->GetComponent<engine::Selectable>(), nullptr);
      input->SetActive(true);
      EXPECT_NE(actor->Graphic().GraphicRoot()->Owner()->GetComponent<engine::Selectable>(), nullptr)
          << "it touches where the graphic is";
      // Switched off again so that the actor is taken down in the state the builder left it in.
      input->SetActive(false);
    } else {
      EXPECT_EQ(&actor->Input(), &NullInput::Value());
    }
    // Every entry reuses the id "it", so the actor has to leave the world before the next one is
    // built; the frame then carries out the destruction that Dispose asks for.
    world->RemoveActor(*actor);
    actor->Dispose();
    Frame();
  }
}

TEST_F(ActorBuilderTest, VisualsComeFromTheRowsResources) {
  auto sprite = Build("box", MakeRow("Box", "Sprite", "Sprites/Props/Box"));
  auto* renderer = sprite->Graphic().GraphicRoot()->Owner()->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer->GetSprite(), nullptr);
  EXPECT_EQ(renderer->GetSprite()->Name(), "Box");
  EXPECT_EQ(sprite->Graphic().GraphicRoot()->LocalPosition(), Vec3(0, 0, 0));

  auto hero = Build("hero", MakeRow("Hero", "Spine", "Skeletons/Hero"));
  auto* skeleton = hero->Graphic().GraphicRoot()->Owner()->GetComponent<engine::skeleton::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  // No frame has run yet, so the skeleton must have been initialised during the build for this to
  // hold.
  EXPECT_TRUE(skeleton->Valid()) << "built at once";
  // Points are found by name prefix, and the hero's skeleton has two that begin with "leg_".
  EXPECT_EQ(hero->Graphic().FindPoints("leg_").size(), 2u);

  auto scanner = Build("scanner", MakeRow("Scanner", "Scanner", "Objects/Scanner/ScannerLens"));
  EXPECT_EQ(scanner->Graphic().GraphicRoot()->LocalScale(), Vec3(2, 2, 2)) << "twice the template's size";
  EXPECT_EQ(scanner->Graphic().GraphicRoot()->LocalPosition(), Vec3(0, 0, 0));

  auto ground = Build("ground", MakeRow("Ground", "Prefab", "Prefabs/Props/Ground"));
  // The reference cast throws on a wrong type, so a different graphic fails the test here and no
  // separate check is needed.
  auto& prefab = dynamic_cast<PrefabGraphic&>(ground->Graphic());
  EXPECT_EQ(prefab.Sprites().size(), 2u) << "every sprite of the instance";
  EXPECT_EQ(ground->SceneObject()->Name(), "Ground") << "the instance keeps its name";

  auto bridge = Build("bridge", MakeRow("Bridge", "Bridge", "RopeBridge"));
  auto& rope = dynamic_cast<BridgeGraphic&>(bridge->Graphic());
  ASSERT_NE(rope.Line(), nullptr);
  EXPECT_EQ(rope.Line()->Owner()->Name(), "RopeBridge");
  // The rope's line is a child of the graphic root and not the root itself, so the graphic root's
  // own object carries no rope.
  EXPECT_EQ(rope.Line()->GetTransform()->Parent(), bridge->Graphic().GraphicRoot());

  auto pair = Build("pair", MakeRow("Pair", "ConnectPair", "Objects/ConnectPair/ConnectPairOverlay"));
  auto& ui = dynamic_cast<UISkeletalGraphic&>(pair->Graphic());
  ASSERT_NE(ui.SkeletonGraphic(), nullptr);
  EXPECT_EQ(ui.SkeletonGraphic()->Owner()->Name(), "Gift") << "found below the first child";
}

// Both rows go through the Sprite builder and differ in id and path alone; just the first one gets
// an animator that shows names on a label.
TEST_F(ActorBuilderTest, OnlyTheMockSpriteRowGetsAMockAnimator) {
  auto mock = Build("m", MakeRow("Mock", "Sprite", "Sprites/Mock"));
  EXPECT_TRUE(Is<MockAnimator>(mock->Animator()));
  auto box = Build("b", MakeRow("Box", "Sprite", "Sprites/Props/Box"));
  EXPECT_EQ(&box->Animator(), &NullAnimator::Value());
}

TEST_F(ActorBuilderTest, TheCommonStartMakesAFreshObjectWithTheRowsTagsOnce) {
  auto actor = Build("cat", MakeRow("Raw", "Raw", "", {"prop", "box", "prop"}));
  // Repeated tags are dropped and the order of first appearance is kept: prop, box, prop becomes
  // prop, box.
  EXPECT_THAT(actor->Tagger().Tags(), ElementsAre("prop", "box"));
  // The builder leaves the actor at the top of the scene; hanging it under the level root is the
  // caller's step.
  EXPECT_EQ(actor->Transform()->Parent(), nullptr);
  EXPECT_FALSE(framework::PoolManager::Instance()->IsOut(*actor->SceneObject())) << "not from the pool";
  auto bare = Build("dog", MakeRow("Raw", "Raw", ""));
  EXPECT_TRUE(bare->Tagger().Tags().empty());
}

TEST_F(ActorBuilderTest, OneBuilderMakesIndependentActorsOneAfterTheOther) {
  auto first = Build("first", MakeRow("Box", "Sprite", "Sprites/Props/Box", {"a"}));
  // The factory hands out the same Sprite builder for both rows, so anything it kept from the
  // first build would show up in this one.
  auto second = Build("second", MakeRow("Key", "Sprite", "Sprites/Props/Key", {"b"}));
  EXPECT_NE(first->SceneObject(), second->SceneObject());
  EXPECT_NE(first->Graphic().GraphicRoot(), second->Graphic().GraphicRoot());
  EXPECT_EQ(second->Graphic().GraphicRoot()->Parent(), second->Transform());
  EXPECT_THAT(second->Tagger().Tags(), ElementsAre("b"));
  // Still one child, so the second graphic was not hung under the first actor by mistake.
  EXPECT_EQ(first->Transform()->ChildCount(), 1u);
  EXPECT_EQ(world->FindActor("first"), first);

  // A builder left half-way starts the next actor from nothing.
  IActorBuilder* scanner = factory->GetBuilder("Scanner");
  // The chain stops before GetResult, which leaves an unfinished actor with a graphic inside the
  // builder.
  scanner->New("abandoned", MakeRow("Scanner", "Scanner", "Objects/Scanner/ScannerLens")).BuildGraphic();
  // BuildGraphic is skipped on purpose: a graphic on this actor could only come from the abandoned
  // one. Without a graphic, BuildInput has to settle for the null input.
  auto clean = scanner->New("clean", MakeRow("Scanner", "Scanner", "")).BuildInput().GetResult();
  EXPECT_EQ(&clean->Graphic(), &NullGraphic::Value());
  EXPECT_EQ(&clean->Input(), &NullInput::Value());
  EXPECT_EQ(scanner->GetResult(), nullptr) << "GetResult forgets the actor";
}

TEST_F(ActorBuilderTest, TheCameraActorMovesTheRigAndItsRemovalSparesTheCamera) {
  auto actor = Build("Camera", MakeRow("Camera", "Camera", ""));
  // The actor borrows the existing rig and makes no object of its own, which is why its removal
  // needs other rules than for built actors.
  EXPECT_EQ(actor->SceneObject(), rig);
  // The actor's id goes to the camera's object, while the rig keeps its name.
  EXPECT_EQ(camera->Owner()->Name(), "Camera");
  EXPECT_EQ(rig->Name(), "CameraRig");
  actor->Transform()->SetParent(view->Root(), false);
  actor->Transform()->SetLocalPosition({3, 1, 0});
  // The rig at (3, 1, 0) plus the camera's local (0, 0, -10) gives (3, 1, -10).
  EXPECT_EQ(camera->GetTransform()->Position(), Vec3(3, 1, -10)) << "moving the actor moves the camera";

  world->RemoveActor(*actor);
  actor->Dispose();
  // A destruction asked for by Dispose would take effect in this frame, so the checks below show
  // that the rig was really spared.
  Frame();
  EXPECT_FALSE(world->HasActor("Camera"));
  ASSERT_FALSE(rig->IsPendingDestroy());
  // The rig has to leave the level root, or it would go down together with the level and take the
  // camera along.
  EXPECT_EQ(rig->GetTransform()->Parent(), nullptr) << "out from under the level root";
  EXPECT_EQ(camera->GetTransform()->Parent(), rig->GetTransform());
  EXPECT_EQ(engine::Camera::Main(), camera);
  actor->Dispose(); // harmless again

  // The next level's camera actor takes the same rig.
  auto next = Build("Camera", MakeRow("Camera", "Camera", ""));
  EXPECT_EQ(next->SceneObject(), rig);
}

TEST_F(ActorBuilderTest, ACameraWithoutARigGivesAPlainActor) {
  // Created without a parent, so the builder finds no rig to use as the actor's object.
  engine::Camera* loose = scene->CreateGameObject("Loose")->AddComponent<engine::Camera>();
  ActorFactory own;
  own.AddBuilder(std::make_shared<CameraBuilder>(loose));
  // A world of its own keeps this camera builder apart from the one in the fixture's factory.
  World other(*view, std::make_shared<ActorFactory>(std::move(own)), loose);
  LogCapture log;
  auto actor = other.BuildActor("Camera", MakeRow("Camera", "Camera", ""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no parent object"));
  ASSERT_NE(actor->SceneObject(), nullptr);
  // The fallback is a new object named after the id; the camera's own object is not taken over, so
  // disposing the actor cannot destroy it.
  EXPECT_NE(actor->SceneObject(), loose->Owner());
  EXPECT_EQ(actor->SceneObject()->Name(), "Camera");
}

TEST_F(ActorBuilderTest, DisposingDestroysBuiltObjectsAndParksPooledPrefabs) {
  auto box = Build("box", MakeRow("Box", "Sprite", "Sprites/Props/Box"));
  // A Ref turns false once its object is gone, so it can be tested after the frame where a raw
  // pointer would dangle.
  engine::Ref<GameObject> boxObject = box->SceneObject();
  box->Dispose();
  Frame();
  EXPECT_FALSE(boxObject);

  // One instance is preloaded first, so the actor built next takes its object from the pool and
  // IsOut reports it as lent.
  pool->Preload(engine::Templates::Load("Prefabs/Props/Ground"), 1);
  auto ground = Build("ground", MakeRow("Ground", "Prefab", "Prefabs/Props/Ground"));
  engine::Ref<GameObject> groundObject = ground->SceneObject();
  EXPECT_TRUE(framework::PoolManager::Instance()->IsOut(*groundObject));
  ground->Dispose();
  Frame();
  // An assertion, because the next line reads the object. Parked means that it still exists but is
  // inactive.
  ASSERT_TRUE(groundObject) << "back in its pool";
  EXPECT_FALSE(groundObject->ActiveSelf());
}

TEST_F(ActorBuilderTest, ResourcesThatAreMissingOrOutsideTheRootGiveActorsWithoutTheirVisual) {
  struct Case {
    std::string builder;
    std::string path;
  };
  // Covers names that do not exist, empty paths, an absolute path and paths with "..".
  // "../Skeletons/Hero" is refused although the part after the dots names a real skeleton.
  for (const Case& c :
       {Case{"Spine", "Skeletons/Nope"}, Case{"Spine", "../Skeletons/Hero"}, Case{"Spine", ""},
        Case{"Dialog", "Objects/Nope"}, Case{"Chat", "/etc/passwd"}, Case{"Scanner", ""},
        Case{"OverlayImage", "Objects/../../x"}, Case{"Bridge", "Objects/Nope"}, Case{"ConnectPair", "Objects/Nope"}}) {
    SCOPED_TRACE(c.builder + " " + c.path);
    LogCapture log;
    auto actor = Build("broken", MakeRow("row", c.builder, c.path));
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Actor broken")) << ErrorsOf(log);
    // The graphic and the animator fall back together, so callers can go on using the actor
    // without null checks.
    EXPECT_EQ(&actor->Graphic(), &NullGraphic::Value());
    EXPECT_EQ(&actor->Animator(), &NullAnimator::Value());
    EXPECT_EQ(actor->SceneObject()->Name(), "broken");
    world->RemoveActor(*actor);
    actor->Dispose();
    Frame();
  }

  // One capture serves both actors below, since each message carries the actor's id.
  LogCapture log;
  auto prefab = Build("lost", MakeRow("row", "Prefab", "Prefabs/Nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Actor lost"));
  EXPECT_EQ(prefab->SceneObject()->Name(), "lost") << "a bare object in place of the instance";
  // Unlike the other kinds, a failed Prefab row keeps its own graphic class, only with no sprites
  // in it.
  EXPECT_TRUE(dynamic_cast<PrefabGraphic&>(prefab->Graphic()).Sprites().empty());

  auto sprite = Build("ghost", MakeRow("row", "Sprite", "Sprites/Nope"));
  // A missing sprite is just a warning: the object and its renderer are made all the same, and the
  // renderer stays empty.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Actor ghost: no sprite"));
  auto* renderer = sprite->Graphic().GraphicRoot()->Owner()->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetSprite(), nullptr) << "it shows nothing";
}

TEST_F(ActorBuilderTest, TemplatesWithoutTheExpectedPartsAreLogged) {
  // The templates are made in code, so that what they lack is certain. "Bare" has no child at all;
  // "Plain" is a copy of it with one child that has no components.
  engine::TemplateNode bare;
  bare.name = "Bare";
  engine::Templates::Register("Test/Bare", engine::Template::FromTree(bare, "Test/Bare"));
  engine::TemplateNode plain = bare;
  plain.children.push_back(engine::TemplateNode{});
  plain.children.back().name = "Plain";
  engine::Templates::Register("Test/Plain", engine::Template::FromTree(plain, "Test/Plain"));

  struct Case {
    std::string builder;
    std::string path;
    std::string error;
    // Tells whether the actor still gets a graphic of its own despite the logged error, or falls
    // back to the null one.
    bool graphic;
  };
  for (const Case& c : {Case{"Chat", "Test/Bare", "has no child", false},
                        Case{"OverlayImage", "Test/Plain", "has no image under its first child", false},
                        Case{"Aim", "Test/Plain", "\"Plain\" has no UI image", true},
                        Case{"ConnectPair", "Test/Plain", "holds no UI skeleton", true},
                        Case{"Bridge", "Test/Bare", "has no line renderer", false}}) {
    SCOPED_TRACE(c.builder);
    LogCapture log;
    auto actor = Build("odd", MakeRow("row", c.builder, c.path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << ErrorsOf(log);
    // The comparison yields true for a graphic other than the null one, which is then matched
    // against the expected flag.
    EXPECT_EQ(&actor->Graphic() != &NullGraphic::Value(), c.graphic);
    if (c.graphic) {
      // The graphic has no image or skeleton behind it here, so these calls must pass without
      // effect and the search must find nothing.
      actor->Graphic().SetAlpha(0.5f);
      actor->Graphic().ChangeSkin("any");
      EXPECT_TRUE(actor->Graphic().FindPoints("").empty());
    }
    world->RemoveActor(*actor);
    actor->Dispose();
    Frame();
  }
}

TEST_F(ActorBuilderTest, TheDeveloperLayoutPlacesAnActorOfEveryKind) {
  // The record types have to be known before the sheet file is loaded, or its rows could not be
  // read as ActorData.
  game::GameModels::RegisterRecords();
  std::unique_ptr<framework::RSDAsset> sheet = framework::RSDAssetFile::Load("Data/SheetAssets", "GameData");
  ASSERT_NE(sheet, nullptr);
  std::vector<Row> rows;
  for (const auto& row : sheet->GetSheet<game::ActorData>())
    rows.push_back(row);
  // Appended at the end, so a ConnectPair row in the sheet itself would be chosen first.
  rows.push_back(MakeRow("ConnectPair", "ConnectPair", "Objects/ConnectPair/ConnectPairOverlay"));

  GameObject* worldObject = scene->CreateGameObject("dev", view->Root());
  scene->CreateGameObject("Points", worldObject->GetTransform());
  LogCapture log;
  TextLevelEditor::Load("Layouts/DevBuilders", view->Root());
  EXPECT_EQ(ErrorsOf(log), "");

  // The first sheet row of each kind, at the point named by the kind, plus the mock.
  std::vector<std::string> built;
  for (const auto& point : world->FindPoints("")) {
    // A point's name doubles as the builder to use; the bridge is the exception, since its point
    // is called "BridgeLeft".
    const std::string kind = point.Name() == "BridgeLeft" ? "Bridge" : point.Name();
    Row chosen;
    // The mock is matched by row id, because its builder type is Sprite like that of ordinary
    // sprites. For other names the first row of that builder type wins.
    for (const Row& row : rows)
      if ((kind == "Mock" && row->Id() == "Mock") || (kind != "Mock" && row->BuilderType() == kind)) {
        chosen = row;
        break;
      }
    // Points whose name fits no row are skipped.
    if (!chosen) continue;
    auto actor = Build("dev_" + point.Name(), chosen);
    // The camera actor is the rig, so it is only positioned and stays outside the level root.
    if (kind != "Camera") actor->Transform()->SetParent(view->Root(), false);
    actor->Transform()->SetPosition(point.Position());
    // The builder type is noted and not the point's name, so the mock counts as one more "Sprite".
    built.push_back(chosen->BuilderType());
  }
  Frame();
  EXPECT_EQ(ErrorsOf(log), "");
  for (const char* kind : {"Spine", "Raw", "Sprite", "Scanner", "Dialog", "Eraser", "OverlayImage", "Chat", "Camera",
                           "ConnectPoints", "Hint", "Prefab", "Aim", "Bridge", "ABOptions", "ConnectPair"})
    EXPECT_NE(std::find(built.begin(), built.end(), kind), built.end()) << kind;
  // Equal counts show that each actor was kept under its own id and none replaced another.
  EXPECT_EQ(world->Actors().size(), built.size());
  // Playing on the mock creates its label, so the last frame also runs that label without errors.
  world->FindActor("dev_Mock")->Animator().PlayAnimation("wave", false);
  Frame();
  EXPECT_EQ(ErrorsOf(log), "");
}

} // namespace
} // namespace level
