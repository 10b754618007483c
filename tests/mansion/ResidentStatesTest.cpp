// The residents' states, facing and spawn order, over a real skeleton, mover and pool.
#include "mansion/residents/ResidentStates.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actors/ActorSkeletonFixture.h"
#include "actors/animation/SkeletalAnimationEngine.h"
#include "actors/core/TeamModel.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/path/WaypointMover.h"
#include "engine/path/WaypointPath.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Template.h"
#include "framework/pool/InternalPoolService.h"
#include "mansion/residents/PetView.h"
#include "mansion/residents/Resident.h"
#include "mansion/residents/ResidentComponents.h"
#include "mansion/residents/ResidentSpawner.h"

namespace mansiontest {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using engine::path::WaypointMover;
using engine::path::WaypointPath;
using mansion::IdleState;
using mansion::MoveWaypointState;
using mansion::PayRentDueState;
using mansion::PetActor;
using mansion::RenterActor;
using mansion::SleepState;

// Fixture of a route to walk on and a builder for residents whose stays have set lengths. Tests
// call Resident() first, then PlaceResident with the path, then step frames. Nothing enters a
// state until a frame has run.
class ResidentTest : public actortest::CritterTest {
protected:
  void SetUp() override {
    CritterTest::SetUp();
    path = scene->CreateGameObject("Path")->AddComponent<WaypointPath>();
    path->GetTransform()->SetPosition({10, 0, 0});
    // Local to the path's position at x 10, so the route runs 4 units left to x 6, then 2 units
    // up, and PingPong sends the walker back the same way. At the mover's speed of 2 that is 2
    // seconds and then 1 second, or 6 seconds for a round trip.
    path->SetLocalWaypoints({{0, 0, 0}, {-4, 0, 0}, {-4, 2, 0}});
    path->SetLoop(engine::path::PathLoop::PingPong);
  }

  // Stay lengths in seconds. Each one is used as both the minimum and the maximum, so a stay's
  // length does not depend on the number drawn for it. moveChance is the share of idles that end
  // in a walk.
  struct Durations {
    float idle = 1, sleep = 1, walk = 1;
    float moveChance = 0.5f;
  };

  // A renter with the four states (or without sleep), its skeleton on "Art" under a
  // "Graphic" child, and a mover after it (so that a state change and the mover's step of
  // the same frame agree); not yet initialized.
  template <class T = RenterActor> T* Resident(Durations d = {}, bool withSleep = true) {
    GameObject* object = Critter("Renter");
    GameObject* graphic = scene->CreateGameObject("Graphic", object->GetTransform());
    // Facing is shown by turning "Graphic", so the skeleton has to hang below it to turn along
    // while the root only moves.
    object->GetTransform()->Find("Art")->SetParent(graphic->GetTransform(), false);
    object->AddComponent<actors::SkeletalAnimationEngine>();
    auto* idle = object->AddComponent<IdleState>();
    idle->idleAnim = "idle";
    idle->minDuration = idle->maxDuration = d.idle;
    idle->moveChance = d.moveChance;
    if (withSleep) {
      auto* sleep = object->AddComponent<SleepState>();
      sleep->sleepAnim = "sleep";
      sleep->minDuration = sleep->maxDuration = d.sleep;
    }
    auto* walk = object->AddComponent<MoveWaypointState>();
    walk->walkAnim = "walk";
    walk->minDuration = walk->maxDuration = d.walk;
    object->AddComponent<PayRentDueState>()->anim = "pay";
    auto* resident = object->AddComponent<T>();
    auto* mover = object->AddComponent<WaypointMover>();
    mover->SetSpeed(2);
    // Wired by hand here, where the pool test leaves it to the template. The mover still has no
    // path: PlaceResident supplies that.
    resident->SetMover(mover);
    // Activation comes last, when all components are present and the mover is set.
    object->SetActive(true);
    return resident;
  }

  // The frames until the resident's current state is no longer `State`.
  template <class State> int FramesIn(mansion::Resident* resident, int limit = 100000) {
    // The state is checked before each step, so a resident that is not in State at the call gives
    // 0. The limit ends the loop for a state that never changes, and the caller's next state check
    // then fails instead of hanging.
    int frames = 0;
    while (resident->template IsCurrentState<State>() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  float GraphicYaw(mansion::Resident* resident) { return resident->GraphicTransform()->LocalEulerAngles().y; }

  WaypointPath* path = nullptr;
};

TEST_F(ResidentTest, PlacingAResidentFollowsTheSpawnOrder) {
  // Records what was done when the team is given, the first step.
  class ProbeRenter : public RenterActor {
  public:
    // The values are taken before the base call, so they show the resident as it was when the team
    // arrived and not what the base class made of it.
    void InitializeActor(std::shared_ptr<actors::TeamModel> team) override {
      pathAtTeam = Mover()->Path() != nullptr;
      idAtTeam = Id();
      RenterActor::InitializeActor(std::move(team));
    }
    // Both fields start at the opposite of what the test expects, so it also fails if
    // InitializeActor is never called.
    bool pathAtTeam = true;
    std::string idAtTeam = "set";
  };
  auto* renter = Resident<ProbeRenter>();
  EXPECT_EQ(renter->Id(), "");
  // The team comes first, and the path and the id follow it. Afterwards the resident is a child of
  // the path, stands at the path's origin, and its mover holds the path but is paused.
  mansion::PlaceResident(*renter, *path, "2");
  EXPECT_FALSE(renter->pathAtTeam);
  EXPECT_EQ(renter->idAtTeam, "");
  EXPECT_EQ(renter->TeamModel(), actors::TeamModel::NullModel());
  EXPECT_EQ(renter->Id(), "2");
  EXPECT_EQ(renter->GetTransform()->Parent(), path->GetTransform());
  EXPECT_EQ(renter->GetTransform()->Position(), (Vec3{10, 0, 0}));
  WaypointMover* mover = renter->Mover();
  EXPECT_EQ(mover->Path(), path);
  EXPECT_TRUE(mover->IsPaused());
  // The change to idle takes effect at the next frame step.
  EXPECT_FALSE(renter->IsCurrentState<IdleState>());
  Frames(1);
  EXPECT_TRUE(renter->IsCurrentState<IdleState>());
  EXPECT_EQ(renter->AnimationEngine().CurrentAnimationName(), "idle");
  // Paused with no limit: it stands still while idle.
  Frames(30);
  EXPECT_EQ(renter->GetTransform()->Position(), (Vec3{10, 0, 0}));
}

// A stay is minimum + draw * (maximum - minimum). With 2 .. 6, a draw of 0.25 gives 2 + 0.25 * 4 =
// 3, and a draw of 1 gives 6, so the upper end can be reached.
TEST_F(ResidentTest, EachStayIsDrawnInItsRangeOnTheSharedGenerator) {
  struct Case {
    double unit;
    float expected; // of a range 2 .. 6
  };
  const Case cases[] = {{0, 2}, {0.25, 3}, {1, 6}};
  auto* renter = Resident();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    // The three states are entered through their common base, but bounds and counter belong to
    // each class. The casts give null for the other two kinds, so just one branch applies in each
    // group.
    for (auto* state :
         std::vector<framework::State*>{renter->GetComponent<IdleState>(), renter->GetComponent<SleepState>(),
                                        renter->GetComponent<MoveWaypointState>()}) {
      if (auto* idle = dynamic_cast<IdleState*>(state)) idle->minDuration = 2, idle->maxDuration = 6;
      if (auto* sleep = dynamic_cast<SleepState*>(state)) sleep->minDuration = 2, sleep->maxDuration = 6;
      if (auto* walk = dynamic_cast<MoveWaypointState*>(state)) walk->minDuration = 2, walk->maxDuration = 6;
      // Entering a state draws its duration from the shared generator, so the value is scripted
      // anew before each Enter.
      engine::Random::Script({c.unit});
      // Entered directly and not through ChangeState: no frame runs, so the counter still holds
      // the full drawn stay when it is read.
      state->Enter();
      float counter = 0;
      if (auto* idle = dynamic_cast<IdleState*>(state)) counter = idle->Counter();
      if (auto* sleep = dynamic_cast<SleepState*>(state)) counter = sleep->Counter();
      if (auto* walk = dynamic_cast<MoveWaypointState*>(state)) counter = walk->Counter();
      EXPECT_FLOAT_EQ(counter, c.expected);
    }
  }
  // Unscripted draws stay in the range, ends included.
  auto* idle = renter->GetComponent<IdleState>();
  // The bounds are still the 2 .. 6 left by the loop above.
  for (int i = 0; i < 200; ++i) {
    idle->Enter();
    ASSERT_GE(idle->Counter(), 2.0f);
    ASSERT_LE(idle->Counter(), 6.0f);
  }
}

TEST_F(ResidentTest, AnIdleEndsInAWalkWhenTheDrawIsAtMostTheMoveChance) {
  struct Case {
    float moveChance;
    double draw;
    bool walks;
  };
  // The comparison includes equality: a draw of 0.5 against a chance of 0.5 walks, while 0.51
  // sleeps. So a chance of 0 still walks on a draw of exactly 0, and a chance of 1 walks on the
  // highest draw.
  const Case cases[] = {{1, 1, true}, {0, 0, true}, {0, 0.01, false}, {0.5, 0.5, true}, {0.5, 0.51, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.moveChance) + " against " + std::to_string(c.draw));
    Durations d;
    d.idle = 0.25f;
    d.moveChance = c.moveChance;
    auto* renter = Resident(d);
    mansion::PlaceResident(*renter, *path, "1");
    // The idle's duration, then the walk-or-sleep draw, then the next state's duration.
    engine::Random::Script({0.5, c.draw, 0.5});
    Frames(1);
    // FramesIn would return 0 at once for a resident that is not idle yet, so the entry is checked
    // first.
    ASSERT_TRUE(renter->IsCurrentState<IdleState>());
    FramesIn<IdleState>(renter);
    EXPECT_EQ(renter->IsCurrentState<MoveWaypointState>(), c.walks);
    EXPECT_EQ(renter->IsCurrentState<SleepState>(), !c.walks);
    EXPECT_EQ(renter->AnimationEngine().CurrentAnimationName(), c.walks ? "walk" : "sleep");
    engine::DestroyImmediate(renter->Owner()); // no more draws from it
  }
}

TEST_F(ResidentTest, EqualBoundsMakeEveryStayThatLongAndTheCycleFollowsTheRules) {
  Durations d;
  d.idle = 0.5f;
  d.sleep = 0.25f;
  d.walk = 1.0f;
  d.moveChance = 0; // every idle sleeps (no draw is exactly 0 here)
  auto* renter = Resident(d);
  mansion::PlaceResident(*renter, *path, "1");
  // The second number is the one that decides: 0.7 is above the chance of 0, so idle goes to
  // sleep. The durations come out the same whatever is drawn for them.
  engine::Random::Script({0.5, 0.7, 0.5, 0.5, 0.5, 0.9});
  Frames(1);
  // The entering step counts its own time, so a stay of d asks for the change d seconds of
  // steps on, and the next step makes it: d * 60 steps from the entering one (one more
  // where the float countdown lands a hair above 0).
  auto expectFrames = [](int frames, float seconds) {
    // Rounded and not truncated, so a float product just under a whole number does not lose a
    // frame. A stay of 0.5 seconds may take 30 or 31 frames, one of 0.25 seconds 15 or 16.
    const int exact = static_cast<int>(std::lround(seconds * 60));
    EXPECT_GE(frames, exact);
    EXPECT_LE(frames, exact + 1);
  };
  // Each FramesIn stops on the frame that enters the next state, so the next measurement starts
  // there. The calls must keep the order of the cycle: idle, sleep, walk and idle again.
  expectFrames(FramesIn<IdleState>(renter), 0.5f);
  ASSERT_TRUE(renter->IsCurrentState<SleepState>());
  expectFrames(FramesIn<SleepState>(renter), 0.25f);
  ASSERT_TRUE(renter->IsCurrentState<MoveWaypointState>());
  EXPECT_TRUE(renter->Mover()->IsMoving());
  expectFrames(FramesIn<MoveWaypointState>(renter), 1.0f);
  ASSERT_TRUE(renter->IsCurrentState<IdleState>());
  EXPECT_TRUE(renter->Mover()->IsPaused());
}

TEST_F(ResidentTest, AWalkerFacesTheSideItMovesTo) {
  Durations d;
  // Far longer than the roughly 250 frames stepped below, so the walk does not end by itself
  // during the test.
  d.walk = 100;
  auto* renter = Resident(d);
  mansion::PlaceResident(*renter, *path, "1");
  Frames(1);
  // Asked for directly, so no draw is involved. The change is made at the next step, so the first
  // of the two frames enters the walk.
  renter->ChangeState<MoveWaypointState>();
  Frames(2);
  // Along x from 10 to 6 at 2 units a second: moving left shows 0 degrees.
  EXPECT_NEAR(GraphicYaw(renter), 0.0f, 1e-3f);
  // The leg to the left takes 120 frames and the one going up 60. After about 152 frames the
  // walker is on its way up, where a displacement of 0 in x counts as not moving left and shows
  // 180.
  Frames(150); // up the last leg: x does not fall
  EXPECT_EQ(renter->Mover()->Displacement().x, 0.0f);
  EXPECT_NEAR(GraphicYaw(renter), 180.0f, 1e-3f);
  // The climb ends at about frame 180 and the way down at about 240, so by frame 252 the walker is
  // heading right.
  Frames(100); // back down and along to the right
  EXPECT_GT(renter->Mover()->Displacement().x, 0.0f);
  EXPECT_NEAR(GraphicYaw(renter), 180.0f, 1e-3f);
  // Blocked (paused from outside) while still walking: standing still shows 180.
  renter->Mover()->Pause();
  // Turned back to 0 by hand, because the 180 from the walk to the right would otherwise still be
  // there and the check could not tell whether the state set it again.
  renter->GraphicTransform()->SetLocalEulerAngles({0, 0, 0});
  Frames(2);
  EXPECT_NEAR(GraphicYaw(renter), 180.0f, 1e-3f);
}

TEST_F(ResidentTest, TheMoverWalksOnlyInTheWalkState) {
  Durations d;
  d.idle = 0.5f;
  d.walk = 0.5f;
  d.moveChance = 1;
  auto* renter = Resident(d);
  mansion::PlaceResident(*renter, *path, "1");
  Vec3 last = renter->GetTransform()->Position();
  // 600 frames are 10 seconds, about ten rounds of half a second idle and half a second walking.
  // Position and state are compared in the same frame, which relies on the mover stepping after
  // the resident.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const Vec3 now = renter->GetTransform()->Position();
    const bool moved = now != last;
    if (moved) {
      ASSERT_TRUE(renter->IsCurrentState<MoveWaypointState>()) << "frame " << i;
    }
    if (!renter->IsCurrentState<MoveWaypointState>()) {
      ASSERT_TRUE(renter->Mover()->IsPaused()) << "frame " << i;
    }
    last = now;
  }
  // Without this the loop would also pass for a mover that never moves. About ten walks of 1 unit
  // cover 10 of the 12 units of a round trip, so the walker is not back at the start by chance.
  EXPECT_NE(renter->GetTransform()->Position(), (Vec3{10, 0, 0}));
}

TEST_F(ResidentTest, AMissingStateIsLoggedAndTheResidentKeepsAsking) {
  Durations d;
  d.idle = 0.1f;
  d.moveChance = 0;
  auto* renter = Resident(d, /*withSleep=*/false);
  mansion::PlaceResident(*renter, *path, "1");
  // The second draw, 0.5, is above the chance of 0, so idle asks for the sleep state that this
  // renter lacks.
  engine::Random::Script({0.5, 0.5});
  Frames(10);
  // Idle lasts 0.1 seconds, or about 6 frames, so after 10 frames the resident is already asking.
  // Capturing only from here makes the count exact: three frames, three errors.
  LogCapture log;
  Frames(3);
  EXPECT_TRUE(renter->IsCurrentState<IdleState>());
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains("Missing state SleepState on machine Renter"));
}

TEST_F(ResidentTest, PayingRentNeverEndsAndALongIdleStaysIdle) {
  auto* renter = Resident();
  mansion::PlaceResident(*renter, *path, "1");
  // Set before the first frame, since the stay is drawn on entering idle. With the fixture's
  // default of 1 second, idle would be over long before the 600 frames are.
  renter->GetComponent<IdleState>()->SetMinDuration(99999);
  renter->GetComponent<IdleState>()->SetMaxDuration(99999);
  Frames(1);
  Frames(600);
  EXPECT_TRUE(renter->IsCurrentState<IdleState>());
  renter->ChangeState<PayRentDueState>();
  Frames(1200);
  EXPECT_TRUE(renter->IsCurrentState<PayRentDueState>());
  EXPECT_EQ(renter->AnimationEngine().CurrentAnimationName(), "pay");
}

TEST_F(ResidentTest, AResidentWithoutAMoverStaysPutAndSays) {
  auto* pet = Resident<PetActor>();
  // Takes back the mover that Resident() set. Placing then warns, but it still gives the id and
  // starts the idle state.
  pet->SetMover(nullptr);
  LogCapture log;
  mansion::PlaceResident(*pet, *path, "3");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no waypoint mover"));
  EXPECT_EQ(pet->Id(), "3");
  Frames(2);
  EXPECT_TRUE(pet->IsCurrentState<IdleState>());
}

TEST_F(ResidentTest, TemplatesAuthorResidentsAndThePoolSpawnsThem) {
  // The template names its components by type, so the engine, skeleton and resident types have to
  // be registered before it is used.
  engine::RegisterEngineComponents();
  engine::skeleton::RegisterSkeletonComponents();
  mansion::RegisterResidentComponents();
  mansion::RegisterResidentComponents(); // again: nothing registered twice
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Cat", "components": [
        {"type": "SkeletalAnimationEngine"},
        {"type": "PetActor", "mover": "", "width": 0.6, "height": 0.5},
        {"type": "WaypointMover", "speed": 0.8},
        {"type": "IdleState", "idleAnim": "idle", "minDuration": 1, "maxDuration": 2, "moveChance": 0.7},
        {"type": "SleepState", "sleepAnim": "sleep", "minDuration": 3, "maxDuration": 4},
        {"type": "MoveWaypointState", "walkAnim": "walk", "mover": "", "minDuration": 5, "maxDuration": 6},
        {"type": "PetView", "skeletonAnimation": "Graphic/Art", "mover": ""}],
        "children": [{"name": "Graphic", "children": [{"name": "Art", "components": [
          {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Critter"}]}]}]})"),
                                       "Cat");
  ASSERT_TRUE(templ);
  framework::InternalPoolService pool;
  LogCapture log;
  engine::Ref<PetActor> cat = mansion::SpawnResident<PetActor>(pool, templ, *path, "1");
  ASSERT_TRUE(cat);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(cat->Id(), "1");
  EXPECT_EQ(cat->Mover(), cat->GetComponent<WaypointMover>());
  EXPECT_FLOAT_EQ(cat->Mover()->Speed(), 0.8f);
  // The actor and its walk state must end up with the same mover, or the state would start and
  // pause a different one from the mover holding the path.
  EXPECT_EQ(cat->GetComponent<MoveWaypointState>()->Mover(), cat->Mover());
  auto* idle = cat->GetComponent<IdleState>();
  EXPECT_EQ(idle->idleAnim, "idle");
  EXPECT_FLOAT_EQ(idle->MinDuration(), 1);
  EXPECT_FLOAT_EQ(idle->MaxDuration(), 2);
  EXPECT_FLOAT_EQ(idle->moveChance, 0.7f);
  EXPECT_FLOAT_EQ(cat->GetComponent<SleepState>()->maxDuration, 4);
  EXPECT_EQ(cat->GraphicTransform(), cat->GetTransform()->Find("Graphic"));
  auto* view = cat->GetComponent<mansion::PetView>();
  EXPECT_EQ(view->SkeletonAnimation(), cat->Owner()->GetComponentInChildren<engine::skeleton::SkeletonAnimation>());
  view->SetPathManager(path);
  EXPECT_EQ(view->Mover()->Path(), path);
  Frames(1);
  EXPECT_TRUE(cat->IsCurrentState<IdleState>());
  EXPECT_EQ(cat->AnimationEngine().CurrentAnimationName(), "idle");

  // A template that is no pet: nothing comes back, and the pool says why.
  auto plain = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Box"})"), "Box");
  EXPECT_FALSE(mansion::SpawnResident<PetActor>(pool, plain, *path, "2"));
  // The capture has been open since before the cat was spawned, so a count of 1 also shows that
  // the cat's spawn logged no error.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

} // namespace
} // namespace mansiontest
