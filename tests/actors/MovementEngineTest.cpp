// The simple movement engine: steps toward points and along directions, the bound clamp,
// facing and its lock, and the facing questions.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actors/core/Actor.h"
#include "actors/core/TeamModel.h"
#include "actors/movement/SimpleMovementEngine.h"
#include "actors/null/NullEngines.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace {

using actors::Actor;
using actors::MovementEngineExtension;
using actors::SimpleMovementEngine;
using engine::Vec3;

// Passes when the two points lie less than 0.0001 apart, so float rounding in a step does not fail
// a test. Where a value has to be untouched, the tests compare with EXPECT_EQ instead.
MATCHER_P(Near, expected, "") { return (arg - expected).Length() < 1e-4f; }

// A half turn about the y axis has a quaternion y of 1 or -1, and both signs mean the same
// rotation. The inner fabs accepts either; an unturned graphic has y 0 and gives false.
bool FacesLeft(const engine::Transform& graphic) { return std::fabs(std::fabs(graphic.LocalRotation().y) - 1) < 1e-5f; }

// A walker at the origin with a graphic child to turn, an initialized actor and one frame already
// run. The tests call the mover directly and do not step the engine again, so a move call is
// measured against that one frame of 0.5 seconds.
class MovementEngineTest : public ::testing::Test {
protected:
  // Frames of half a second, so that a speed of 2 makes a step of 1.
  MovementEngineTest() : engine(engine::EngineOptions{.fixedDeltaTime = 0.5f, .maxDeltaTime = 1}) {}

  // The object is off while it is put together, so the graphic child, the mover and the actor are
  // all in place when it is switched on. The mover has its speed and bound before the actor is
  // initialized.
  void SetUp() override {
    engine::GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject("Walker");
    object->SetActive(false);
    graphic = engine.Scenes().ActiveScene()->CreateGameObject("Graphic", object->GetTransform())->GetTransform();
    mover = object->AddComponent<SimpleMovementEngine>();
    actor = object->AddComponent<Actor>();
    object->SetActive(true);
    mover->SetSpeed(2);
    // The two x limits come first, then the two y limits. The range is wide enough that tests
    // which set no bound of their own are not clamped.
    mover->SetMovementBound({-10, 10, -10, 10});
    actor->InitializeActor(actors::TeamModel::NullModel());
    // Gives the move methods a frame time to work with: 0.5 is below the cap of 1, so it passes
    // whole, and speed 2 makes a step of 1.
    engine.Step(0.5f);
  }

  Vec3 Position() const { return mover->CurrentPosition(); }

  // The objects live in this engine's scene, and the pointers below only borrow them. The member
  // shares its name with the namespace, but a name before :: is looked up among namespaces and
  // types, so engine::Transform still resolves.
  engine::Engine engine;
  engine::Transform* graphic = nullptr;
  SimpleMovementEngine* mover = nullptr;
  Actor* actor = nullptr;
};

TEST_F(MovementEngineTest, InitializeFacesRightAndTheActorSeesTheSign) {
  EXPECT_EQ(mover->DirectionSign(), 1);
  EXPECT_EQ(mover->FacingDirection(), (Vec3{1, 0, 0}));
  EXPECT_EQ(mover->CurrentDirection(), (Vec3{1, 0, 0}));
  EXPECT_FALSE(FacesLeft(*graphic));
  actor->SetWidth(2);
  // The front is half the width ahead on the facing side: 2 / 2 = 1 to the right of the origin.
  EXPECT_THAT(actor->FrontPosition(), Near(Vec3{1, 0, 0}));
  EXPECT_EQ(&actor->MovementEngine(), mover);
}

TEST_F(MovementEngineTest, MoveToStepsAtMostSpeedTimesTheFrameAndFacesTheTargetsSide) {
  struct Case {
    Vec3 target;
    Vec3 expected;
    float sign;
  };
  const Case cases[] = {
      {{3, 0, 0}, {1, 0, 0}, 1},
      {{-3, 0, 0}, {-1, 0, 0}, -1},
      {{0, 0.5f, 0}, {0, 0.5f, 0}, 1}, // within reach: lands on it
      {{0, -4, 0}, {0, -1, 0}, 1},     // straight down keeps the right side
  };
  // The mover is put back at the origin for each row, but nothing here turns it back. The second
  // row ends facing left and the third, with no x part in its way, must still come out facing
  // right.
  for (const Case& c : cases) {
    mover->Teleport({0, 0, 0});
    EXPECT_TRUE(mover->MoveTo(c.target));
    EXPECT_THAT(Position(), Near(c.expected));
    EXPECT_EQ(mover->DirectionSign(), c.sign);
    EXPECT_EQ(FacesLeft(*graphic), c.sign < 0);
    EXPECT_TRUE(mover->IsMoving());
    // The direction has length 1 whatever the step was: the third row moves only 0.5 up, yet its
    // direction is (0, 1, 0).
    EXPECT_THAT(mover->CurrentDirection(), Near(c.expected.Normalized()));
  }
}

TEST_F(MovementEngineTest, ATargetWithinAHundredthOrALockLeavesEverythingAsItWas) {
  EXPECT_FALSE(mover->IsMoving());
  // The step of 1 could easily cover 0.009, so the refusal comes from the minimum distance. A
  // refused move returns false and leaves the moving flag and the position alone.
  EXPECT_FALSE(mover->MoveTo({0.009f, 0, 0}));
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_FALSE(mover->MoveDirection({0.009f, 0, 0}));
  EXPECT_EQ(Position(), Vec3{});

  mover->SetLockMovement(true);
  EXPECT_FALSE(mover->MoveTo({3, 0, 0}));
  EXPECT_FALSE(mover->MoveDirection({1, 0, 0}));
  EXPECT_EQ(Position(), Vec3{});
  EXPECT_FALSE(mover->IsMoving());
}

TEST_F(MovementEngineTest, TargetsOutsideTheBoundAreApproachedAtTheirClampedPlace) {
  mover->SetMovementBound({-1, 1, -2, 2});
  // One step is now 100 * 0.5 = 50 units, longer than the way to any target here. A single call
  // therefore ends on the target as clamped, and the expected values show the clamp alone.
  mover->SetSpeed(100);
  struct Case {
    bool horizontal;
    bool vertical;
    Vec3 expected;
  };
  const Case cases[] = {
      {true, true, {1, 2, 0}},
      {false, true, {5, 2, 0}},
      {true, false, {1, 6, 0}},
      {false, false, {5, 6, 0}},
  };
  for (const Case& c : cases) {
    mover->Teleport({0, 0, 0});
    mover->SetUsingHorizontalBound(c.horizontal);
    mover->SetUsingVerticalBound(c.vertical);
    EXPECT_TRUE(mover->MoveTo({5, 6, 0}));
    EXPECT_THAT(Position(), Near(c.expected));
  }
  // Off the plane, the step also draws z to 0.
  mover->Teleport({0, 0, 3});
  // The last row left both bound flags off, so this move is not clamped. It ends at x 1, exactly
  // on the right limit, which is the position the reach checks below look at.
  EXPECT_TRUE(mover->MoveTo({1, 0, 3}));
  EXPECT_THAT(Position(), Near(Vec3{1, 0, 0}));
  // The reach flags hold whether or not bounding is on.
  EXPECT_TRUE(mover->ReachBoundRight());
  EXPECT_FALSE(mover->ReachBoundLeft());
  EXPECT_TRUE(mover->ReachBound());
}

TEST_F(MovementEngineTest, MoveDirectionScalesWithTheDirectionsLengthAndIsBoundedAfter) {
  EXPECT_TRUE(mover->MoveDirection({1, 0, 0}));
  EXPECT_THAT(Position(), Near(Vec3{1, 0, 0}));
  mover->Teleport({0, 0, 0});
  // The direction is not normalized for the step: 2 * speed 2 * 0.5 = 2 units. The stored
  // direction is, and reads (1, 0, 0).
  EXPECT_TRUE(mover->MoveDirection({2, 0, 0}));
  EXPECT_THAT(Position(), Near(Vec3{2, 0, 0}));
  EXPECT_THAT(mover->CurrentDirection(), Near(Vec3{1, 0, 0}));
  // The second argument takes the place of the speed: -3 * 2 * 0.5 = -3, from 2 to -1. Multiplied
  // on top of the speed it would end at -4.
  EXPECT_TRUE(mover->MoveDirection({-3, 0, 5}, 2)); // z of the direction is dropped
  EXPECT_THAT(Position(), Near(Vec3{-1, 0, 0}));
  EXPECT_EQ(mover->DirectionSign(), -1);

  mover->SetMovementBound({-0.5f, 0.5f, -0.5f, 0.5f});
  // The walker stands at (-1, 0) outside the new bound, and the step takes it to (-1, 1). Both
  // axes are then clamped, so x is pulled in to -0.5 although the direction has no x part.
  EXPECT_TRUE(mover->MoveDirection({0, 1, 0}));
  EXPECT_THAT(Position(), Near(Vec3{-0.5f, 0.5f, 0}));
  // Teleport is never bounded.
  mover->Teleport({4, 4, 0});
  EXPECT_THAT(Position(), Near(Vec3{4, 4, 0}));
}

TEST_F(MovementEngineTest, ALockedFacingStillMovesButNeverTurns) {
  mover->SetLockFacingDirection(true);
  // All three ways to turn are tried under the lock, and neither the sign nor the direction may
  // change. The lock concerns the facing alone, so the MoveTo below still takes its full step to
  // the left.
  mover->SyncGraphicRotation({-1, 0, 0});
  mover->LookAt({-5, 0, 0});
  mover->FlipFacingDirection();
  EXPECT_EQ(mover->DirectionSign(), 1);
  EXPECT_EQ(mover->CurrentDirection(), (Vec3{1, 0, 0}));
  EXPECT_TRUE(mover->MoveTo({-3, 0, 0}));
  EXPECT_THAT(Position(), Near(Vec3{-1, 0, 0}));
  EXPECT_EQ(mover->DirectionSign(), 1);
  EXPECT_FALSE(FacesLeft(*graphic));
}

TEST_F(MovementEngineTest, FlipLookAndStopTurnTheFacing) {
  mover->FlipFacingDirection();
  EXPECT_EQ(mover->DirectionSign(), -1);
  EXPECT_TRUE(FacesLeft(*graphic));
  EXPECT_EQ(mover->CurrentDirection(), (Vec3{1, 0, 0})); // a flip leaves the direction
  mover->FlipFacingDirection();
  EXPECT_FALSE(FacesLeft(*graphic));

  // LookAt keeps the vector as it was given, without normalizing it, unlike the move methods.
  mover->LookAt({-2, 1, 0});
  EXPECT_EQ(mover->DirectionSign(), -1);
  EXPECT_EQ(mover->CurrentDirection(), (Vec3{-2, 1, 0}));
  EXPECT_TRUE(mover->MoveTo({-3, 0, 0}));
  // Stopping clears the flag but does not zero the direction, which still points left with length
  // 1.
  mover->SetIsMoving(false);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_EQ(mover->CurrentDirection(), (Vec3{-1, 0, 0}));
}

TEST_F(MovementEngineTest, FacingQuestions) {
  engine::GameObject* other = engine.Scenes().ActiveScene()->CreateGameObject("Other");
  // This mover has no actor, no graphic child and no Initialize call. The checks rely on it facing
  // right from the start and on a flip working without a graphic.
  auto* target = other->AddComponent<SimpleMovementEngine>();
  other->GetTransform()->SetPosition({3, 0, 0});

  // Both face right: not in front.
  EXPECT_FALSE(MovementEngineExtension::IsInFrontOf(*mover, *target));
  target->FlipFacingDirection();
  EXPECT_TRUE(MovementEngineExtension::IsInFrontOf(*mover, *target));
  // The null engine faces right by its vector.
  EXPECT_FALSE(MovementEngineExtension::IsInFrontOf(*mover, actors::NullMovementEngine::Shared()));

  struct AngleCase {
    Vec3 center;
    float min, max;
    bool inside;
  };
  const AngleCase angles[] = {
      {{5, 0, 0}, 0, 10, true},     {{0, 5, 0}, 80, 100, true}, {{0, 5, 0}, 0, 45, false},
      {{-5, 0, 0}, 170, 180, true}, {{0, 0, 0}, 0, 0, true}, // no way to the center: angle 0
  };
  // The angle is in degrees between the facing (1, 0, 0) and the way to the center: (0, 5, 0)
  // gives 90, inside 80 to 100 and outside 0 to 45. Both ends of the range count as inside, as the
  // rows with 180 and 0 show.
  for (const AngleCase& c : angles)
    EXPECT_EQ(MovementEngineExtension::IsInAngleOf(*mover, c.center, c.min, c.max), c.inside);

  EXPECT_FALSE(MovementEngineExtension::IsBehindOf(nullptr, target));
  EXPECT_FALSE(MovementEngineExtension::IsBehindOf(mover, nullptr));
  // Facing right at x 0, the target at 3 is ahead: not behind it.
  EXPECT_FALSE(MovementEngineExtension::IsBehindOf(mover, target));
  // From 4 the target at 3 lies at the walker's back, so the answer becomes true. Flipping the
  // walker puts the target ahead again; the target itself has not changed, so it is the first
  // argument's facing that counts.
  mover->Teleport({4, 0, 0});
  EXPECT_TRUE(MovementEngineExtension::IsBehindOf(mover, target));
  mover->FlipFacingDirection();
  EXPECT_FALSE(MovementEngineExtension::IsBehindOf(mover, target));
}

TEST_F(MovementEngineTest, CopyStateTakesLockAndSpeed) {
  engine::GameObject* other = engine.Scenes().ActiveScene()->CreateGameObject("Other");
  auto* copy = other->AddComponent<SimpleMovementEngine>();
  copy->CopyState(*mover);
  EXPECT_EQ(copy->Speed(), 2);
  EXPECT_FALSE(copy->LockMovement());
  // Taking over the null engine's state stops a mover: it copies speed 0 and the lock that is on.
  copy->CopyState(actors::NullMovementEngine::Shared());
  EXPECT_EQ(copy->Speed(), 0);
  EXPECT_TRUE(copy->LockMovement());
}

} // namespace
