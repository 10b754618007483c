// Three renters and two pets from the shipped templates, each on its own path in a test
// scene, for ten minutes of game time at the fixed step: every stay and every change is
// checked against the residents' rules, and the walks against their paths.
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/path/WaypointMover.h"
#include "engine/path/WaypointPath.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "framework/pool/InternalPoolService.h"
#include "mansion/residents/Resident.h"
#include "mansion/residents/ResidentComponents.h"
#include "mansion/residents/ResidentSpawner.h"
#include "mansion/residents/ResidentStates.h"
#include "support/EngineState.h"

namespace mansiontest {
namespace {

using engine::Vec3;
using engine::path::PathLoop;
using engine::path::WaypointMover;
using engine::path::WaypointPath;
using mansion::IdleState;
using mansion::MoveWaypointState;
using mansion::Resident;
using mansion::SleepState;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kTenMinutes = 10 * 60 * 60;

// What one resident did, checked as it happens.
struct Watch {
  std::string name;
  engine::Ref<Resident> resident;
  WaypointPath* path = nullptr;
  std::set<std::size_t> reached;
  engine::Subscription reachedSub;
  std::type_index state = typeid(void);
  int stayFrames = 0;
  float stayMin = 0, stayMax = 0;
  Vec3 positions[3]; // the last three end-of-frame positions, newest first
  int walkFrames = 0;
  int idles = 0, idlesToWalk = 0, sleeps = 0, walks = 0;
};

class ResidentSceneTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Random::InitState(20260101);
    engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
    engine::RegisterEngineComponents();
    engine::skeleton::RegisterSkeletonComponents();
    mansion::RegisterResidentComponents();
    renderer = std::make_unique<engine::Renderer>(engine, std::make_unique<engine::NullRenderBackend>());
    scene = engine.Scenes().ActiveScene();
    scene->CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    watches.clear();
    renderer.reset();
  }

  WaypointPath* Path(const std::string& name, Vec3 at, std::vector<Vec3> points, PathLoop loop) {
    auto* path = scene->CreateGameObject(name)->AddComponent<WaypointPath>();
    path->GetTransform()->SetPosition(at);
    path->SetLocalWaypoints(std::move(points));
    path->SetLoop(loop);
    return path;
  }

  template <class T> void Spawn(const std::string& prefab, WaypointPath* path, const std::string& id) {
    engine::Ref<T> resident = mansion::SpawnResident<T>(pool, engine::Templates::Load(prefab), *path, id);
    ASSERT_TRUE(resident) << prefab;
    auto watch = std::make_unique<Watch>();
    watch->name = prefab;
    watch->resident = resident.Get();
    watch->path = path;
    Watch* w = watch.get();
    watch->reachedSub = resident->Mover()->OnWaypointReached.Subscribe([w](std::size_t i) { w->reached.insert(i); });
    for (Vec3& p : watch->positions)
      p = resident->GetTransform()->Position();
    watches.push_back(std::move(watch));
  }

  // The bounds of the stay in the state just entered.
  static void StayBounds(Watch& w) {
    Resident& r = *w.resident;
    if (w.state == typeid(IdleState)) {
      w.stayMin = r.GetComponent<IdleState>()->minDuration;
      w.stayMax = r.GetComponent<IdleState>()->maxDuration;
    } else if (w.state == typeid(SleepState)) {
      w.stayMin = r.GetComponent<SleepState>()->minDuration;
      w.stayMax = r.GetComponent<SleepState>()->maxDuration;
    } else {
      w.stayMin = r.GetComponent<MoveWaypointState>()->minDuration;
      w.stayMax = r.GetComponent<MoveWaypointState>()->maxDuration;
    }
  }

  // Everything that must hold at the end of each frame.
  void Check(Watch& w, int frame) {
    Resident& r = *w.resident;
    SCOPED_TRACE(w.name + " at frame " + std::to_string(frame));
    const Vec3 now = r.GetTransform()->Position();
    ASSERT_LT(w.path->DistanceTo(now), 1e-3f) << "off its path";

    const std::type_index state = typeid(*r.CurrentState());
    if (state != w.state) {
      const std::type_index was = w.state;
      if (was != typeid(void)) {
        // A stay lasts its drawn duration: from its entering step to the step that leaves.
        EXPECT_GE(w.stayFrames, std::lround(w.stayMin * 60)) << "left too soon";
        EXPECT_LE(w.stayFrames, std::lround(w.stayMax * 60) + 1) << "stayed too long";
      }
      const bool allowed =
          (was == typeid(void) && state == typeid(IdleState)) ||
          (was == typeid(IdleState) && (state == typeid(MoveWaypointState) || state == typeid(SleepState))) ||
          (was == typeid(SleepState) && state == typeid(MoveWaypointState)) ||
          (was == typeid(MoveWaypointState) && state == typeid(IdleState));
      ASSERT_TRUE(allowed) << "no change from " << was.name() << " to " << state.name();
      if (was == typeid(IdleState)) {
        ++w.idles;
        if (state == typeid(MoveWaypointState)) ++w.idlesToWalk;
      }
      if (state == typeid(SleepState)) ++w.sleeps;
      if (state == typeid(MoveWaypointState)) ++w.walks;
      w.state = state;
      w.stayFrames = 0;
      w.walkFrames = 0;
      StayBounds(w);
    }
    ++w.stayFrames;

    const bool walking = state == typeid(MoveWaypointState);
    // The mover walks in the walk state only, and the animation is the state's.
    ASSERT_EQ(r.Mover()->IsPaused(), !walking);
    if (!walking) {
      ASSERT_EQ(now, w.positions[0]) << "moved while not walking";
    }
    const char* anim = state == typeid(IdleState) ? "idle" : state == typeid(SleepState) ? "sleep" : "walk";
    ASSERT_EQ(r.AnimationEngine().CurrentAnimationName(), anim);

    // Facing: the walk state turns the picture by the displacement the mover made between
    // its two previous steps (the actor steps before its mover).
    if (walking && ++w.walkFrames >= 3) {
      const Vec3 moved = (w.positions[0] - w.positions[1]).Normalized();
      const float yaw = r.GraphicTransform()->LocalEulerAngles().y;
      ASSERT_NEAR(yaw, moved.x < 0 ? 0.0f : 180.0f, 1e-3f);
    }
    w.positions[2] = w.positions[1];
    w.positions[1] = w.positions[0];
    w.positions[0] = now;
  }

  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Scene* scene = nullptr;
  framework::InternalPoolService pool;
  std::vector<std::unique_ptr<Watch>> watches;
  testsupport::EngineState state;
};

TEST_F(ResidentSceneTest, TenMinutesOfResidentsOnTheirPaths) {
  // Rooms side by side, each path in its own room; the loops differ.
  WaypointPath* guest =
      Path("GuestRoom/RenterPaths/Path1", {-3, 0, 0}, {{0, 0}, {1.5f, 0}, {1.5f, 0.3f}, {0.3f, 0.3f}}, PathLoop::Loop);
  WaypointPath* guest2 = Path("GuestRoom/RenterPaths/Path2", {-3, 1.5f, 0}, {{0, 0}, {2, 0}}, PathLoop::PingPong);
  WaypointPath* attic = Path("Attic/RenterPaths/Path1", {0, 0, 0}, {{1, 0}, {0, 0.2f}, {-1, 0}}, PathLoop::PingPong);
  WaypointPath* cat = Path("LivingRoom/PetPaths/CatPath", {3, 0, 0}, {{0, 0}, {1, 0}, {1, 0.5f}}, PathLoop::Loop);
  WaypointPath* dog =
      Path("Kitchen/PetPaths/DogPath", {3, 2, 0}, {{0, 0}, {-1.2f, 0.1f}, {0.6f, 0.2f}}, PathLoop::PingPong);
  Spawn<mansion::RenterActor>("Renters/Actor_Bonnie", guest, "1");
  Spawn<mansion::RenterActor>("Renters/Actor_Marco", guest2, "2");
  Spawn<mansion::RenterActor>("Renters/Actor_Lila", attic, "3");
  Spawn<mansion::PetActor>("Prefabs/Pets/Cat", cat, "1");
  Spawn<mansion::PetActor>("Prefabs/Pets/Dog", dog, "2");
  ASSERT_EQ(watches.size(), 5u);

  engine::LogCapture log;
  for (int frame = 0; frame < kTenMinutes; ++frame) {
    engine.Step(kStep);
    for (auto& w : watches) {
      Check(*w, frame);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);

  int idles = 0, idlesToWalk = 0;
  for (auto& w : watches) {
    SCOPED_TRACE(w->name);
    EXPECT_EQ(w->reached.size(), w->path->WaypointCount()) << "some waypoint never reached";
    EXPECT_GT(w->sleeps, 3);
    EXPECT_GT(w->walks, 10);
    idles += w->idles;
    idlesToWalk += w->idlesToWalk;
  }
  // Renters walk from an idle at 0.6, pets at 0.5: over a few hundred idles the share of
  // walks lies near that.
  ASSERT_GT(idles, 200);
  const double share = static_cast<double>(idlesToWalk) / idles;
  EXPECT_GT(share, 0.45);
  EXPECT_LT(share, 0.65);
}

} // namespace
} // namespace mansiontest
