// One frame of the mansion's residents: twenty renters and pets from the shipped templates,
// all walking their paths and animating, drawn by the null renderer.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/path/WaypointPath.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/templates/Templates.h"
#include "framework/pool/InternalPoolService.h"
#include "level/runtime/GameComponents.h"
#include "mansion/residents/Resident.h"
#include "mansion/residents/ResidentSpawner.h"
#include "mansion/residents/ResidentStates.h"

namespace {

// Sets up twenty residents on paths of their own, forces them all into the walking state, times
// bare engine steps, and then checks that they were still walking.
void BM_FrameOfTwentyWalkingResidents(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  // A fixed seed gives each run the same random sequence.
  engine::Random::InitState(7);
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  engine::Engine engine;
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>(720, 1280));
  level::RegisterGameComponents();
  engine::Scene* scene = engine.Scenes().ActiveScene();
  scene->CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  // Declared after the engine, so the pool is destroyed before it.
  framework::InternalPoolService pool;

  const char* renters[] = {"Renters/Actor_Bonnie", "Renters/Actor_Marco", "Renters/Actor_Lila", "Renters/Actor_Otto"};
  const char* pets[] = {"Prefabs/Pets/Cat", "Prefabs/Pets/Dog", "Prefabs/Pets/Parrot"};
  std::vector<engine::Ref<mansion::Resident>> residents;
  for (int i = 0; i < 20; ++i) {
    auto* path = scene->CreateGameObject("Path" + std::to_string(i))->AddComponent<engine::path::WaypointPath>();
    // A grid of five columns and four rows: i = 7 is column 2 of row 1, at x = 2 - 2 = 0 and y =
    // 1.5 - 3 = -1.5.
    path->GetTransform()->SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) * 1.5f - 3.0f, 0});
    path->SetLocalWaypoints({{0, 0, 0}, {1.2f, 0, 0}, {1.2f, 0.4f, 0}, {0.2f, 0.4f, 0}});
    path->SetLoop(engine::path::PathLoop::Loop);
    engine::Ref<mansion::Resident> resident;
    // Even numbers are renters and odd ones pets. Halving `i` first lets each kind step through
    // its whole list: i = 10 gives renter 5 % 4 = 1, and i = 11 gives pet 5 % 3 = 2.
    if (i % 2 == 0) {
      resident = mansion::SpawnResident<mansion::RenterActor>(pool, engine::Templates::Load(renters[i / 2 % 4]), *path,
                                                              std::to_string(i));
    } else {
      resident = mansion::SpawnResident<mansion::PetActor>(pool, engine::Templates::Load(pets[i / 2 % 3]), *path,
                                                           std::to_string(i));
    }
    if (!resident) {
      state.SkipWithError("a resident template did not load");
      return;
    }
    residents.push_back(resident);
  }
  engine.Step(1.0f / 60.0f); // into idle
  // Every resident walks for good, so the frame measured is the busy one.
  for (auto& resident : residents) {
    auto* walk = resident->GetComponent<mansion::MoveWaypointState>();
    // Both ends of the range get the same huge value, so a duration picked between them cannot be
    // short. It is set before the state is entered, in time for anything read on entry.
    walk->minDuration = walk->maxDuration = 1e9f;
    resident->ChangeState<mansion::MoveWaypointState>();
  }
  // Half a second of untimed frames gets the walks under way.
  for (int i = 0; i < 30; ++i)
    engine.Step(1.0f / 60.0f);
  for (auto _ : state)
    engine.Step(1.0f / 60.0f);
  // A resident that had stopped would make the frames cheaper, so the result is marked as an error
  // instead of being reported as a fast one.
  for (auto& resident : residents) {
    if (!resident->IsCurrentState<mansion::MoveWaypointState>() || !resident->Mover()->IsMoving()) {
      state.SkipWithError("a resident stopped walking");
    }
  }
  // Counts residents, not frames: the reported rate is resident updates a second.
  state.SetItemsProcessed(state.iterations() * 20);
  engine::Templates::Reset();
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_FrameOfTwentyWalkingResidents);

} // namespace
