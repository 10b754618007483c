// One frame of a level while the player draws: rubbing the eraser's cover, and drawing a
// physics stroke that already has 200 points, on the shipped rows and templates, with the
// level's camera, physics, fingers and selection, drawn by the null renderer.
#include <cmath>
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
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/pool/InternalPoolService.h"
#include "game/context/GameModels.h"
#include "level/mechanics/eraser/Erase.h"
#include "level/mechanics/physicsdraw/DrawPhysics.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The level stage: a camera 7.2 units wide (100 pixels a unit on a 720 x 1280 screen)
// centred on the origin, fingers fed from a queue, and a named point "Spot" at the origin.
struct Stage {
  // Members are destroyed in reverse order, so the engine, declared first, outlives the renderer,
  // physics and fingers that were built on it. Keep it at the top when adding a member.
  engine::Engine engine;
  engine::Renderer renderer{engine, std::make_unique<engine::NullRenderBackend>(720, 1280)};
  engine::Physics2D physics{engine};
  engine::Fingers fingers{engine};
  engine::SelectionSystem selection{fingers};
  // Borrowed: the fingers own the source once Build() has moved it in, so this pointer is good
  // only while they keep that source.
  engine::QueuedInputSource* queue = nullptr;
  engine::Camera* camera = nullptr;
  std::unique_ptr<framework::RSDAsset> sheet;
  std::unique_ptr<game::GameModels> models;
  std::shared_ptr<level::World> world;
  std::shared_ptr<level::CommandFactory> factory;

  // Returns false when the sheet cannot be loaded, and then models, world and factory are still
  // null, so a caller must test the result before using them.
  bool Build() {
    engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
    // The main camera is looked up on each call instead of being captured, because it does not
    // exist yet at this point. Until it does, a screen point passes through unchanged.
    fingers.SetScreenToWorld([](engine::Vec3 screen) {
      engine::Camera* main = engine::Camera::Main();
      return main ? main->ScreenToWorldPoint(screen) : screen;
    });
    auto source = std::make_unique<engine::QueuedInputSource>();
    // The raw pointer has to be taken before the move, which leaves `source` empty.
    queue = source.get();
    fingers.SetSource(std::move(source));
    framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    level::RegisterGameComponents();
    engine::Scene* scene = engine.Scenes().CreateScene("Gameplay");
    engine.Scenes().SetActiveScene(scene);
    auto* view = scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
    engine::GameObject* rig = scene->CreateGameObject("CameraRig");
    rig->AddComponent<engine::CameraRig>();
    rig->AddComponent<engine::CameraFit>();
    engine::GameObject* cameraObject = scene->CreateGameObject("Main Camera", rig->GetTransform());
    cameraObject->SetTag(engine::Camera::MainCameraTag);
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // This is half the height of the view: 12.8 units over 1280 pixels gives 100 pixels a unit,
    // and 720 pixels then span 7.2 units.
    camera->SetOrthographicSize(6.4f);
    game::GameModels::RegisterRecords();
    sheet = framework::RSDAssetFile::Load("Data/SheetAssets", "GameData");
    if (!sheet) return false;
    // The models are built from the sheet, which is declared above them and so is destroyed after
    // them.
    models = std::make_unique<game::GameModels>(*sheet);
    auto actorFactory = std::make_shared<level::ActorFactory>();
    level::RegisterLevelBuilders(*actorFactory, camera);
    world = std::make_shared<level::World>(*view, actorFactory, camera);
    factory = std::make_shared<level::CommandFactory>(*models, world, models->WorldRepo().Get("17"));
    engine::GameObject* layout = scene->CreateGameObject("layout");
    layout->GetTransform()->SetParent(view->Root(), false);
    engine::GameObject* points = scene->CreateGameObject("Points");
    points->GetTransform()->SetParent(layout->GetTransform(), false);
    scene->CreateGameObject("Spot")->GetTransform()->SetParent(points->GetTransform(), false);
    return true;
  }

  // Takes a world point, turns it into the screen point that the queue expects, and runs one
  // frame. Each call is therefore one event and one frame, which is what the timed loops measure.
  void Finger(engine::FingerPhase phase, engine::Vec2 world) {
    queue->Push(engine::FingerEvent{0, phase, camera->WorldToScreenPoint({world.x, world.y, 0}).xy()});
    engine.Step(kStep);
  }

  // The bus and the locator are reached through static calls and would otherwise keep their
  // contents for the next stage. This body runs before the members are destroyed.
  ~Stage() {
    framework::EventBus::Cleanup(true);
    framework::ServiceLocator::Clear();
  }
};

// The finger goes round a circle of radius 1.2 in `steps` moves a turn.
engine::Vec2 OnCircle(int i, int steps) {
  // The remainder keeps the angle within one turn, however large `i` grows: with 90 steps, i = 90
  // gives angle 0 again, and i = 91 gives 4 degrees.
  const float a = 6.2831853f * static_cast<float>(i % steps) / static_cast<float>(steps);
  return {1.2f * std::cos(a), 1.2f * std::sin(a)};
}

void BM_LevelFrameDuringAnEraserStroke(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  {
    // The inner block destroys the stage before logging is switched back on below it.
    Stage stage;
    if (!stage.Build()) {
      state.SkipWithError("no shipped sheet");
      return;
    }
    // The largest cover a shipped level lays: 3.2 by 3.0 units, in a 3 by 3 grid.
    auto erase = stage.factory->Erase("Fog", 0.4f, "Spot", 3.2f, 3.0f, 3, 3);
    auto run = erase->Execute();
    // These frames run before the finger goes down and outside the timing.
    for (int i = 0; i < 5; ++i)
      stage.engine.Step(kStep);
    // The circle is 2.4 units across, less than either side of the 3.2 by 3.0 cover.
    stage.Finger(engine::FingerPhase::Down, OnCircle(0, 90));
    // Point 0 was used by the press, so the moves start at 1. From the 91st move on, the finger
    // goes over points it has already visited.
    int i = 1;
    for (auto _ : state)
      stage.Finger(engine::FingerPhase::Move, OnCircle(i++, 90));
    // The command is cancelled and given one more untimed frame while the stage still exists.
    erase->Cancel();
    stage.engine.Step(kStep);
  }
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_LevelFrameDuringAnEraserStroke)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameDuringAPhysicsStrokeOf200Points(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  {
    Stage stage;
    if (!stage.Build()) {
      state.SkipWithError("no shipped sheet");
      return;
    }
    auto draw = stage.factory->DrawPhysics("Lines", 0.12f, "#3B2F2A")->AddRigidbody2D(true);
    auto run = draw->Execute();
    stage.engine.Step(kStep);
    // The press and the 199 moves after it visit points 0 to 199, one full turn of 1.8 degrees a
    // move. The timed loop then carries on from 200, which is point 0 again.
    stage.Finger(engine::FingerPhase::Down, OnCircle(0, 200));
    for (int i = 1; i < 200; ++i)
      stage.Finger(engine::FingerPhase::Move, OnCircle(i, 200));
    // Every timed frame adds a point: a fixed count of them keeps the stroke near 200.
    int i = 200;
    for (auto _ : state)
      stage.Finger(engine::FingerPhase::Move, OnCircle(i++, 200));
    // Reports the length the stroke really reached, so that a change in how points are accepted
    // shows up beside the time.
    state.counters["points"] = static_cast<double>(draw->Points().size());
    draw->Cancel();
    stage.engine.Step(kStep);
  }
  engine::Log::SetEnabled(true);
}
// Each repetition calls the function anew and so draws a new stroke on a new stage; the points
// added by one do not carry over to the next.
BENCHMARK(BM_LevelFrameDuringAPhysicsStrokeOf200Points)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5);

} // namespace
