// The waypoint path and its mover in the frame loop.
#include "engine/path/WaypointMover.h"

#include <cstddef>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/path/PathComponents.h"
#include "engine/path/WaypointPath.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using engine::path::PathLoop;
using engine::path::WaypointMover;
using engine::path::WaypointPath;
using ::testing::ElementsAre;

// At this step a walker with speed 6 covers 0.1 unit a frame, which the distances below are built
// on: 20 frames make 2 units.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a fresh fixture and with it a fresh engine, so objects left in the scene by one
// test cannot meet those of another.
class WaypointMoverTest : public ::testing::Test {
protected:
  void SetUp() override { scene = engine.Scenes().ActiveScene(); }

  // A path at (10, 0) through local (0, 0), (3, 0), (3, 4).
  WaypointPath* Path(PathLoop loop) {
    // The waypoints are local to this object, so its position is added to them: in the world the
    // path runs (10, 0), (13, 0), (13, 4).
    GameObject* object = scene->CreateGameObject("Path");
    object->GetTransform()->SetPosition({10, 0, 0});
    auto* path = object->AddComponent<WaypointPath>();
    path->SetLocalWaypoints({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    path->SetLoop(loop);
    return path;
  }
  // Returns the mover before it starts, so a test can subscribe to its events first and check what
  // StartMove answers.
  WaypointMover* Walker(WaypointPath* path, float speed) {
    auto* mover = scene->CreateGameObject("Walker")->AddComponent<WaypointMover>();
    mover->SetPath(path);
    mover->SetSpeed(speed);
    return mover;
  }
  Vec3 At(const WaypointMover* mover) const { return mover->GetTransform()->Position(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Step(kFrame);
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

// The tolerance is needed because positions are sums of many float steps of 1/60 second and rarely
// hit the round numbers exactly.
void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(WaypointMoverTest, EachLoopKindVisitsTheWaypointsInItsOrder) {
  struct Case {
    PathLoop loop;
    // The indices OnWaypointReached must report, starting with waypoint 0, where the walk begins.
    std::vector<std::size_t> order;
  };
  // 12 units round the closed path, 7 along the open one: 30 seconds at 1 unit a second.
  const Case cases[] = {
      {PathLoop::Loop, {0, 1, 2, 0, 1, 2, 0}},
      {PathLoop::PingPong, {0, 1, 2, 1, 0, 1, 2, 1, 0}},
      {PathLoop::Once, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.loop));
    WaypointPath* path = Path(c.loop);
    WaypointMover* mover = Walker(path, 1);
    std::vector<std::size_t> reached;
    // Subscribed before StartMove because arriving at waypoint 0 is part of the expected order.
    auto sub = mover->OnWaypointReached.Subscribe([&](std::size_t i) { reached.push_back(i); });
    ASSERT_TRUE(mover->StartMove());
    // 1830 frames are 30.5 units at this speed. PingPong needs 28 of them for its nine arrivals
    // (0, 3, 7, 11, 14, 17, 21, 25, 28) and Loop needs 24 for its seven.
    for (int i = 0; i < 60 * 30 + 30; ++i) {
      engine.Step(kFrame);
      // Never off the path, corners included.
      ASSERT_LT(path->DistanceTo(At(mover)), 1e-3f) << "frame " << i;
    }
    // Loop reaches waypoint 1 once more at 27 units, past the listed order, so the surplus is cut.
    // The min keeps resize from growing a short list: it would pad with zeros, and both repeating
    // orders end in 0, so a missing arrival could pass unnoticed.
    reached.resize(std::min(reached.size(), c.order.size()));
    EXPECT_EQ(reached, c.order);
  }
}

TEST_F(WaypointMoverTest, ItMovesAtItsSpeedAndCarriesTheRestOfAStepPastAWaypoint) {
  WaypointMover* mover = Walker(Path(PathLoop::Once), 6);
  ASSERT_TRUE(mover->StartMove());
  // No frame has run yet, so StartMove itself puts the walker on the first waypoint.
  ExpectNear(At(mover), {10, 0, 0});
  Frames(20); // 2 units
  ExpectNear(At(mover), {12, 0, 0});
  // Displacement covers the last frame alone, not the way since the start: 6 / 60 = 0.1.
  ExpectNear(mover->Displacement(), {0.1f, 0, 0});
  Frames(20); // 1 unit to the corner, then 1 up
  ExpectNear(At(mover), {13, 1, 0});
  // The current waypoint is the one last reached and the target is the one ahead, so they differ
  // by one on this leg.
  EXPECT_EQ(mover->CurrentWaypoint(), 1u);
  EXPECT_EQ(mover->TargetWaypoint(), 2u);
  // 60 frames would be 6 units but just 3 are left to (13, 4), so the surplus is dropped there and
  // the displacement falls back to zero.
  Frames(60); // the end of a path that stops there
  ExpectNear(At(mover), {13, 4, 0});
  EXPECT_TRUE(mover->IsFinished());
  EXPECT_FALSE(mover->IsMoving());
  ExpectNear(mover->Displacement(), {0, 0, 0});
}

TEST_F(WaypointMoverTest, APauseHoldsItWhereItStandsAndResumeCarriesOnTowardsTheSameWaypoint) {
  WaypointMover* mover = Walker(Path(PathLoop::PingPong), 6);
  mover->Pause(); // before the start: nothing to hold
  EXPECT_FALSE(mover->IsPaused());
  ASSERT_TRUE(mover->StartMove());
  // 10 frames take it 1 unit, to x = 11. The 10 after the resume bring it to 12, which shows that
  // the 120 paused frames in between added nothing.
  Frames(10);
  mover->Pause();
  const Vec3 held = At(mover);
  Frames(120);
  ExpectNear(At(mover), held);
  EXPECT_TRUE(mover->IsPaused());
  ExpectNear(mover->Displacement(), {0, 0, 0});
  mover->Resume();
  Frames(10);
  ExpectNear(At(mover), {12, 0, 0});
  EXPECT_EQ(mover->TargetWaypoint(), 1u);

  // A timed pause ends by itself and spends the rest of its frame walking.
  mover->Pause(0.5f);
  // 30 frames use up exactly the half second, so the walker still stands at 12. The next frame is
  // a full one and moves it by 0.1.
  Frames(30);
  ExpectNear(At(mover), {12, 0, 0});
  Frames(1);
  ExpectNear(At(mover), {12.1f, 0, 0});
  EXPECT_TRUE(mover->IsMoving());
}

TEST_F(WaypointMoverTest, ThePathMovesWithItsObject) {
  WaypointPath* path = Path(PathLoop::Once);
  WaypointMover* mover = Walker(path, 6);
  ASSERT_TRUE(mover->StartMove());
  Frames(10);
  // The walker is at (11, 0) by now. The waypoints move to (0, 5), (3, 5) and (3, 9), so it has to
  // climb instead of going on along y = 0.
  path->GetTransform()->SetPosition({0, 5, 0});
  Frames(10); // heads for the moved waypoint 1 at (3, 5)
  EXPECT_GT(At(mover).y, 0.0f);
  // From (11, 0) it is about 9.4 units to (3, 5) and 4 more to the end, well within the 21 units
  // of these 210 frames.
  Frames(200);
  ExpectNear(At(mover), {3, 9, 0});
}

TEST_F(WaypointMoverTest, OddPathsNeitherHangNorMove) {
  LogCapture log;
  // No path, an empty path: refused with a warning.
  WaypointMover* lost = Walker(nullptr, 1);
  EXPECT_FALSE(lost->StartMove());
  auto* empty = scene->CreateGameObject("Empty")->AddComponent<WaypointPath>();
  WaypointMover* nowhere = Walker(empty, 1);
  EXPECT_FALSE(nowhere->StartMove());
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

  // One point repeated, and a single point: the walker stays on it.
  auto* same = scene->CreateGameObject("Same")->AddComponent<WaypointPath>();
  // A closed path of length zero: a step carried on from waypoint to waypoint is never used up by
  // distance, so the mover must stop by itself or Frames(30) would not return.
  same->SetLocalWaypoints({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
  same->SetLoop(PathLoop::Loop);
  WaypointMover* circling = Walker(same, 5);
  ASSERT_TRUE(circling->StartMove());
  auto* point = scene->CreateGameObject("Point")->AddComponent<WaypointPath>();
  point->SetLocalWaypoints({{2, 2, 0}});
  WaypointMover* standing = Walker(point, 5);
  ASSERT_TRUE(standing->StartMove());
  Frames(30);
  ExpectNear(At(circling), {1, 1, 0});
  ExpectNear(At(standing), {2, 2, 0});
  EXPECT_TRUE(standing->IsFinished());

  // The path going away leaves the walker where it was.
  WaypointPath* path = Path(PathLoop::Loop);
  WaypointMover* orphan = Walker(path, 6);
  ASSERT_TRUE(orphan->StartMove());
  Frames(5);
  engine.Scenes().Destroy(path->Owner());
  Frames(1); // destroyed at the end of the frame
  // Taken after the frame that destroys the path, so a last step within that frame does not count
  // as drift.
  const Vec3 where = At(orphan);
  Frames(5);
  ExpectNear(At(orphan), where);
}

TEST_F(WaypointMoverTest, TemplatesAuthorThePathAndTheMover) {
  engine::path::RegisterPathComponents();
  engine::path::RegisterPathComponents(); // again: no second registration
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Room", "children": [
        {"name": "Path", "components": [{"type": "WaypointPath", "waypoints": [[0, 0], [1, 2, 3]], "loop": "Loop"}]},
        {"name": "Walker", "components": [{"type": "WaypointMover", "speed": 2.5, "path": "Path"}]}]})"),
                                       "test");
  ASSERT_TRUE(templ);
  // Opened after registration and parsing, so the count covers what instantiating the templates
  // logs.
  LogCapture log;
  GameObject* room = engine::Templates::Instantiate(*templ);
  ASSERT_TRUE(room);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  auto* path = room->GetTransform()->Find("Path")->Owner()->GetComponent<WaypointPath>();
  auto* mover = room->GetTransform()->Find("Walker")->Owner()->GetComponent<WaypointMover>();
  ASSERT_TRUE(path && mover);
  // A waypoint given as two numbers gets z = 0.
  EXPECT_THAT(path->LocalWaypoints(), ElementsAre(Vec3{0, 0, 0}, Vec3{1, 2, 3}));
  EXPECT_EQ(path->Loop(), PathLoop::Loop);
  // The mover's "path" entry is a name in the template and has become a pointer to the component
  // on the sibling object.
  EXPECT_EQ(mover->Path(), path);
  EXPECT_FLOAT_EQ(mover->Speed(), 2.5f);

  auto bad = engine::Template::Parse(nlohmann::json::parse(R"({"components": [
        {"type": "WaypointPath", "waypoints": [[0, 0], "up"], "loop": "Sideways"}]})"),
                                     "bad");
  ASSERT_TRUE(bad);
  GameObject* odd = engine::Templates::Instantiate(*bad);
  ASSERT_TRUE(odd);
  // One unreadable entry empties the whole list, the valid [0, 0] before it included.
  EXPECT_TRUE(odd->GetComponent<WaypointPath>()->LocalWaypoints().empty());
  // An unknown loop name leaves the path on PingPong.
  EXPECT_EQ(odd->GetComponent<WaypointPath>()->Loop(), PathLoop::PingPong);
  // The same capture still stood at 0 after the good template, so both warnings come from this
  // one, with its two bad fields.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

} // namespace
