// One frame of a level: actors from the shipped rows through the real builders, a third
// of them with dynamic bodies come to rest on a ground, drawn by the null renderer. 30 is a
// level of today; the larger counts lay out more groups of 30 side by side.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/pool/InternalPoolService.h"
#include "game/context/GameModels.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
  const int actors = static_cast<int>(state.range(0));
  const int groups = actors / 30;
  engine::Log::SetEnabled(false);
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  engine::Engine engine;
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>(720, 1280));
  engine::Physics2D physics(engine);
  engine::Fingers fingers(engine);
  engine::SelectionSystem selection(fingers);
  framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
  level::RegisterGameComponents();

  engine::Scene* scene = engine.Scenes().CreateScene("Gameplay");
  engine.Scenes().SetActiveScene(scene);
  auto* view = scene->CreateGameObject("WorldView")->AddComponent<level::PrefabWorldView>();
  auto* camera = scene->CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  game::GameModels::RegisterRecords();
  auto sheet = framework::RSDAssetFile::Load("Data/SheetAssets", "GameData");
  if (!sheet) {
    state.SkipWithError("no shipped sheet");
    return;
  }
  game::GameModels models(*sheet);
  auto factory = std::make_shared<level::ActorFactory>();
  level::RegisterLevelBuilders(*factory, camera);
  level::World world(*view, factory, camera);

  const char* rows[] = {"Box",  "Key",  "Door",   "Apple", "Ball", "Cake",   "Phone", "Lamp",
                        "Star", "Rock", "Bottle", "Cup",   "Coin", "Bucket", "Mom",   "Hero"};
  std::vector<engine::Rigidbody2D*> bodies;
  for (int i = 0; i < actors; ++i) {
    auto row = models.ActorRepo().Get(rows[i % 16]);
    auto actor = world.BuildActor(std::string(rows[i % 16]) + std::to_string(i), row);
    const int group = i / 30;
    const int place = i % 30;
    actor->Transform()->SetPosition(
        {static_cast<float>(place % 6) - 3.0f + 8.0f * static_cast<float>(group), static_cast<float>(place / 6), 0});
    if (place < 10) {
      actor->SceneObject()->AddComponent<engine::CircleCollider2D>();
      bodies.push_back(actor->SceneObject()->AddComponent<engine::Rigidbody2D>());
    }
  }
  engine::GameObject* ground = scene->CreateGameObject("Ground");
  ground->GetTransform()->SetPosition({4.0f * static_cast<float>(groups - 1), -6, 0});
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({8.0f * static_cast<float>(groups) + 12.0f, 1});

  // Settled until every body rests, so each size measures the same frame: a level at
  // rest. Measuring from a fixed number of frames would time the small sizes mostly
  // at rest and the large ones (fewer iterations) mostly falling.
  const auto awake = [&bodies] {
    return std::count_if(bodies.begin(), bodies.end(), [](const engine::Rigidbody2D* b) { return b->IsAwake(); });
  };
  for (int i = 0; i < 600 && awake() > 0; ++i)
    engine.Step(1.0f / 60.0f);
  // Box2D's own step, so its share of a frame at rest shows apart from ours.
  double box2dMs = 0;
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
    box2dMs += physics.LastWorldStepMilliseconds();
  }
  state.SetItemsProcessed(state.iterations() * actors);
  state.counters["box2d_us"] =
      1000.0 * box2dMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["awake"] = static_cast<double>(awake());
  state.counters["draws"] = static_cast<double>(renderer.LastDrawCount());
  framework::ServiceLocator::Clear();
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_LevelFrame)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
