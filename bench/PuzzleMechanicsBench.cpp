// One frame with a puzzle mechanic at work on the shipped rows and templates: the chat while
// the partner types, the aim while its dart flies, and a drag under a moving finger beside
// them.
#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/FingerEvent.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/ui/EventSystem.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/services/GameplayCamera.h"
#include "game/context/GameModels.h"
#include "level/mechanics/aim/Aim.h"
#include "level/mechanics/chat/Chat.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"

namespace {

// The gameplay stage headless, with queued fingers and the UI event system.
struct Stage {
  // Builds everything up to the command factory, which is assigned last. A missing sheet ends the
  // constructor early with `factory` still null, and that is the test each benchmark makes before
  // it uses the stage.
  Stage() {
    engine::Log::SetEnabled(false);
    engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
    framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    framework::ServiceLocator::Register<framework::IGameplayCamera>(std::make_shared<framework::GameplayCamera>());
    level::RegisterGameComponents();
    auto source = std::make_unique<engine::QueuedInputSource>();
    // Kept as a borrowed pointer for Push(), since the next line hands ownership to the fingers.
    queue = source.get();
    fingers.SetSource(std::move(source));
    // Finds the main camera at call time, as it is created further down. With no camera the screen
    // point is returned as it came.
    fingers.SetScreenToWorld([](engine::Vec3 screen) {
      engine::Camera* main = engine::Camera::Main();
      return main ? main->ScreenToWorldPoint(screen) : screen;
    });
    scene = engine.Scenes().CreateScene("Gameplay");
    engine.Scenes().SetActiveScene(scene);
    view = scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
    engine::GameObject* cameraObject = scene->CreateGameObject("Main Camera");
    cameraObject->SetTag(engine::Camera::MainCameraTag);
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(6.4f);
    game::GameModels::RegisterRecords();
    sheet = framework::RSDAssetFile::Load("Data/SheetAssets", "GameData");
    if (!sheet) return;
    // Built from the sheet, so `sheet` stays a member and is declared before `models` to be
    // destroyed after it.
    models = std::make_unique<game::GameModels>(*sheet);
    actorFactory = std::make_shared<level::ActorFactory>();
    level::RegisterLevelBuilders(*actorFactory, camera);
    world = std::make_shared<level::World>(*view, actorFactory, camera);
    engine::GameObject* layout = scene->CreateGameObject("Layout");
    layout->GetTransform()->SetParent(view->Root(), false);
    points = scene->CreateGameObject("Points");
    points->GetTransform()->SetParent(layout->GetTransform(), false);
    factory = std::make_shared<level::CommandFactory>(*models, world, models->WorldRepo().Get("1"));
  }
  // Undoes the static state set up by the constructor, also when a benchmark skips early. The body
  // runs before any member is destroyed, so the services are already cleared when the world and
  // the engine go.
  ~Stage() {
    framework::EventBus::Cleanup(true);
    framework::ServiceLocator::Clear();
    engine::Log::SetEnabled(true);
  }
  void AddPoint(const std::string& name, engine::Vec3 at) {
    engine::GameObject* point = scene->CreateGameObject(name);
    point->GetTransform()->SetParent(points->GetTransform(), false);
    // Set after the parenting, so that `at` is a world position whatever transform the parents
    // have.
    point->GetTransform()->SetPosition(at);
  }
  // Builds an actor from a row of the actor table under an id that commands use to name it. The
  // result may be null or have no transform; it is then returned without being placed.
  std::shared_ptr<level::IActor> Actor(const std::string& id, const std::string& row, engine::Vec3 at = {}) {
    auto actor = world->BuildActor(id, models->ActorRepo().Get(row));
    if (actor && actor->Transform()) actor->Transform()->SetPosition(at);
    return actor;
  }
  // Only queues the event. The finger does not move until the next Step(), so a benchmark pairs
  // one push with one step to get one event a frame.
  void Push(engine::FingerPhase phase, engine::Vec2 worldAt) {
    const engine::Vec3 screen = camera->WorldToScreenPoint({worldAt.x, worldAt.y, 0});
    queue->Push(engine::FingerEvent{0, phase, {screen.x, screen.y}});
  }
  void Step() { engine.Step(1.0f / 60.0f); }

  // Declared before the systems that take it by reference, so that it is built first and destroyed
  // last.
  engine::Engine engine;
  engine::Renderer renderer{engine, std::make_unique<engine::NullRenderBackend>(720, 1280)};
  engine::Physics2D physics{engine};
  engine::Fingers fingers{engine};
  engine::SelectionSystem selection{fingers};
  engine::ui::EventSystem events{fingers};
  engine::QueuedInputSource* queue = nullptr;
  engine::Scene* scene = nullptr;
  level::PrefabWorldView* view = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* points = nullptr;
  std::unique_ptr<framework::RSDAsset> sheet;
  std::unique_ptr<game::GameModels> models;
  std::shared_ptr<level::ActorFactory> actorFactory;
  std::shared_ptr<level::World> world;
  std::shared_ptr<level::CommandFactory> factory;
};

void BM_ChatFrameWhileTyping(benchmark::State& state) {
  Stage s;
  if (!s.factory) return state.SkipWithError("no shipped sheet");
  // The actor is built before the command that refers to it by the id "Phone".
  s.Actor("Phone", "Chat");
  // The partner types for ever: every frame runs the dots, the list and the bubbles.
  auto chat = s.factory->Chat("Phone", "Chat_Hero_Mom", 1'000'000'000, 3, 3);
  auto run = chat->Execute();
  // Half a second of frames at 60 a second, run untimed so that the start of the chat is not part
  // of the measurement.
  for (int i = 0; i < 30; ++i)
    s.Step();
  for (auto _ : state)
    s.Step();
  chat->Cancel();
  s.Step();
}
BENCHMARK(BM_ChatFrameWhileTyping)->Unit(benchmark::kMicrosecond);

// Measures frames without any finger input: after the warm-up each iteration is a bare step with
// the aim command running.
void BM_AimFrameWhileTheDartFlies(benchmark::State& state) {
  Stage s;
  if (!s.factory) return state.SkipWithError("no shipped sheet");
  s.Actor("Bow", "Bow", {0, -4, 0});
  s.Actor("Dart", "Dart", {0, -4, 0});
  // The target stands at (6, 3), while the bow and the dart start at (0, -4) and the points given
  // to the aim lie at (-4, 0) and (0, 4).
  s.Actor("Apple", "Apple", {6, 3, 0});
  s.AddPoint("Left", {-4, 0, 0});
  s.AddPoint("Up", {0, 4, 0});
  // Lays the four corners of a square of side 2 around the apple, in order round its edge: (5, 2),
  // (7, 2), (7, 4), (5, 4). Swapping two of them would make the outline cross itself.
  for (int i = 0; i < 4; ++i) {
    const float x = i == 1 || i == 2 ? 7.0f : 5.0f;
    const float y = i >= 2 ? 4.0f : 2.0f;
    // The names must begin with the same "Apple_" that is passed to AddTrigger below.
    s.AddPoint("Apple_" + std::to_string(i), {x, y, 0});
  }
  // Slow enough never to land while timed, off to the side of the only target.
  auto aim = s.factory->Aim("Bow", "Dart", "Left", "Up", 1.0f, 1'000'000.0f, 0.0f, false);
  // The trigger runs an empty command, so a hit would add no work of its own.
  aim->AddTrigger("Apple", s.factory->Run([] {}), "Apple_")->AutoComplete();
  auto run = aim->Execute();
  for (int i = 0; i < 30; ++i)
    s.Step();
  for (auto _ : state)
    s.Step();
  aim->Cancel();
  s.Step();
}
BENCHMARK(BM_AimFrameWhileTheDartFlies)->Unit(benchmark::kMicrosecond);

void BM_DragFrameUnderAMovingFinger(benchmark::State& state) {
  Stage s;
  if (!s.factory) return state.SkipWithError("no shipped sheet");
  s.Actor("Toy", "Box");
  // Far outside the finger's path, which stays within about 2 units of the origin, so the drag
  // cannot complete while it is timed.
  s.AddPoint("Goal", {50, 0, 0});
  (void)s.factory->AllowInput("Toy", true)->Execute();
  (void)s.factory->AllowDrag("Toy", true, false, false)->Execute();
  auto drag = s.factory->Drag("Toy", "Goal", 1, 1, 0, 0);
  auto run = drag->Execute();
  // Pressed at the origin, where the toy was placed by default. The finger is never lifted, so
  // every move in the loop belongs to this one press.
  s.Push(engine::FingerPhase::Down, {0, 0});
  s.Step();
  float x = 0;
  for (auto _ : state) {
    // The path is a sawtooth: x climbs by 0.01 a frame, and once it has passed 2 the next frame
    // puts it at -2. A full sweep takes about 400 frames, so the long jump is rare among the small
    // moves.
    x = x > 2.0f ? -2.0f : x + 0.01f; // to and fro, never reaching the goal
    s.Push(engine::FingerPhase::Move, {x, 0});
    s.Step();
  }
  drag->Cancel();
  s.Step();
}
BENCHMARK(BM_DragFrameUnderAMovingFinger)->Unit(benchmark::kMicrosecond);

} // namespace
