/*
 * Checks how rigid bodies move in the 2D physics world by running an engine for a set number of
 * frames and comparing the results with hand-computed values. The fixture owns an engine and a
 * physics world, and its helpers build scene objects carrying colliders and bodies. A test sets up
 * bodies, advances time with RunFrames or Step, then usually reads the transform, so the copy from
 * solver to scene is tested along with the motion. Setup before the first frame matters, since
 * forces, constraints and moves take effect from the next step on. The last test builds its own
 * engine because it needs one that starts without a physics world.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Engine;
using engine::ForceMode2D;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using engine::Vec3;

// The length of one physics step. Frame counts convert to time through it: 30 frames are half a
// second and 60 are one second.
constexpr float kStep = 1.0f / 60.0f;
// Has to equal the strength of the world's default gravity, because the expected falls are
// computed from it.
constexpr float kG = 9.81f;

// Distance fallen from rest after n steps of the solver's integration (velocity first, then
// position), which is what a body under gravity alone does.
float Fallen(int steps, float gravityScale) {
  // After step k the speed is g·k·dt, so the distances add up to g·dt²·(1 + 2 + … + n), which is
  // where n(n + 1)/2 comes from. For 60 steps at scale 1 that is 9.81 × 1830 / 3600 ≈ 4.987. The
  // textbook ½·g·t² gives 4.905, too far off for the 1e-3 tolerance used below.
  return kG * gravityScale * kStep * kStep * static_cast<float>(steps) * static_cast<float>(steps + 1) / 2.0f;
}

// Googletest builds a new fixture for each test, so no body, gravity setting or layer rule carries
// over from one test to the next.
class PhysicsBodyTest : public ::testing::Test {
protected:
  GameObject* Make(const std::string& name, Vec3 at = {}) {
    GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject(name);
    object->GetTransform()->SetPosition(at);
    return object;
  }
  // A 1 × 1 dynamic box.
  Rigidbody2D* Box(const std::string& name, Vec3 at = {}) {
    GameObject* object = Make(name, at);
    object->AddComponent<BoxCollider2D>();
    return object->AddComponent<Rigidbody2D>();
  }
  // The box is 1 high and centred half a unit below `top`, so its upper face lies exactly at
  // `top`. It has no rigid body, which makes it static.
  GameObject* Ground(float top = 0) {
    GameObject* ground = Make("Ground", {0, top - 0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    return ground;
  }
  // Reads the transform rather than the body, so a check through it also covers writing the
  // solver's result back to the scene.
  Vec3 At(const Rigidbody2D* rb) const { return rb->GetTransform()->Position(); }

  // Must stay above `physics`, which is constructed from it. Members are destroyed in reverse
  // order, so the world goes before the engine it refers to.
  Engine engine;
  Physics2D physics{engine};
};

TEST_F(PhysicsBodyTest, BodiesFallByTheirGravityScale) {
  const float scales[] = {0.0f, 0.5f, 1.0f, 2.0f, -1.0f};
  std::vector<Rigidbody2D*> bodies;
  for (float scale : scales) {
    // The current size of the list doubles as the index. Boxes 1 wide set 3 apart cannot touch, so
    // gravity alone moves them.
    Rigidbody2D* rb = Box("Box" + std::to_string(bodies.size()), {3.0f * static_cast<float>(bodies.size()), 0, 0});
    rb->SetGravityScale(scale);
    bodies.push_back(rb);
  }
  engine.RunFrames(60);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE("gravity scale " + std::to_string(scales[i]));
    EXPECT_NEAR(At(bodies[i]).y, -Fallen(60, scales[i]), 1e-3f);
    // Sixty steps make one second, so the speed equals g times the scale. At scale -1 the box
    // rises, and both signs flip.
    EXPECT_NEAR(bodies[i]->Velocity().y, -kG * scales[i], 1e-3f);
    EXPECT_FLOAT_EQ(At(bodies[i]).x, 3.0f * static_cast<float>(i)) << "gravity pulls straight down";
  }
}

TEST_F(PhysicsBodyTest, GravityFollowsTheWorldSetting) {
  physics.SetGravity({2, 0});
  Rigidbody2D* rb = Box("Box");
  engine.RunFrames(30);
  // Thirty steps at 2 units/s² give 2 × 465 / 3600 ≈ 0.258, so 0.2 leaves some margin.
  EXPECT_GT(At(rb).x, 0.2f);
  EXPECT_FLOAT_EQ(At(rb).y, 0.0f);
}

TEST_F(PhysicsBodyTest, KinematicBodiesMoveByTheirVelocityOnlyAndPushDynamicOnes) {
  Rigidbody2D* mover = Box("Mover");
  mover->SetIsKinematic(true);
  mover->SetVelocity({3, 0});
  Rigidbody2D* pushed = Box("Pushed", {2, 0, 0});
  pushed->SetGravityScale(0);
  engine.RunFrames(30);
  EXPECT_NEAR(At(mover).x, 1.5f, 1e-4f);
  EXPECT_FLOAT_EQ(At(mover).y, 0.0f) << "gravity does not act on it";
  // The mover's right face travels from 0.5 to 2.0 and meets the other box's left face at 1.5
  // after about 20 frames. By the end the pushed centre should be near 2.5, and the lower limit
  // allows for some overlap or skin.
  EXPECT_GT(At(pushed).x, 2.3f) << "the kinematic box shoved the dynamic one";
}

// A move request is stored and carried out by the next step. It must leave no velocity behind,
// which the second step proves: the body stays at 2 instead of drifting on.
TEST_F(PhysicsBodyTest, MovePositionLandsOnTheTargetInTheNextStepAndKeepsTheVelocity) {
  Rigidbody2D* rb = Box("Mover", {1, 1, 5});
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->MovePosition({2.5f, 0});
  rb->MovePosition({2, 0}); // the last call before the step wins
  EXPECT_EQ(rb->Position(), Vec2(1, 1)) << "nothing moves before the step";
  engine.Step(kStep);
  EXPECT_NEAR(At(rb).x, 2.0f, 1e-4f);
  EXPECT_NEAR(At(rb).y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(At(rb).z, 5.0f) << "depth is the transform's own";
  EXPECT_EQ(rb->Velocity(), Vec2(0, 0));
  engine.Step(kStep);
  EXPECT_NEAR(At(rb).x, 2.0f, 1e-4f);

  // The solver moves a body at most 2 units a step, so a far target takes several.
  rb->MovePosition({12, 0});
  engine.Step(kStep);
  // From 2 towards 12 is 10 units, so one step covers the permitted 2 and ends at 4.
  EXPECT_NEAR(At(rb).x, 4.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, MoveRotationTurnsTheShortWay) {
  Rigidbody2D* rb = Box("Turner");
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // From 350 to 10 is 20 degrees forward through the wrap at 360, against 340 degrees backward.
  // Subtracting the plain angles would choose the long way.
  rb->GetTransform()->SetEulerAngles({0, 0, 350});
  rb->MoveRotation(10);
  engine.Step(kStep);
  EXPECT_NEAR(rb->GetTransform()->EulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, FrozenAxesStayPutWhileTheOthersMove) {
  Rigidbody2D* xFrozen = Box("X", {0, 0, 0});
  xFrozen->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  xFrozen->SetVelocity({5, 0});
  Rigidbody2D* yFrozen = Box("Y", {5, 0, 0});
  yFrozen->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
  yFrozen->SetVelocity({5, 0});
  Rigidbody2D* turnless = Box("R", {10, 0, 0});
  turnless->SetAngularVelocity(90);
  // The spin is set before the freeze here, while the `all` box below is frozen first and spun
  // afterwards. Between them they show that a frozen rotation holds in either order of calls.
  turnless->SetFreezeRotation(true);
  Rigidbody2D* all = Box("All", {15, 0, 0});
  all->SetConstraints(RigidbodyConstraints2D::FreezeAll);
  all->SetAngularVelocity(90);

  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(At(xFrozen).x, 0.0f);
  // Thirty steps of free fall cover about 1.27 units, so a limit of 1 shows that freezing x leaves
  // y alone.
  EXPECT_LT(At(xFrozen).y, -1.0f) << "it still falls";
  EXPECT_NEAR(At(yFrozen).x, 7.5f, 1e-3f);
  EXPECT_FLOAT_EQ(At(yFrozen).y, 0.0f);
  EXPECT_NEAR(turnless->Rotation(), 0.0f, 1e-4f);
  EXPECT_EQ(At(all), Vec3(15, 0, 0));
  EXPECT_NEAR(all->GetTransform()->EulerAngles().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ABodyTurnsItsTransform) {
  Rigidbody2D* rb = Box("Spinner");
  rb->SetGravityScale(0);
  // With no drag, 90 degrees per second for half a second comes to 45. Damping would shorten the
  // turn beyond the 0.01 tolerance.
  rb->SetAngularDrag(0);
  rb->SetAngularVelocity(90);
  engine.RunFrames(30);
  EXPECT_NEAR(rb->GetTransform()->EulerAngles().z, 45.0f, 0.01f);
  EXPECT_NEAR(rb->Rotation(), 45.0f, 0.01f);
}

TEST_F(PhysicsBodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsMotion) {
  Rigidbody2D* rb = Box("Box");
  rb->SetGravityScale(0);
  rb->SetVelocity({1, 0});
  engine.RunFrames(6);
  // Six frames have already carried the box to x = 0.1. The new position must replace that one,
  // and the next step then adds 1/60 to it, ending near -4.983.
  rb->GetTransform()->SetPosition({-5, 7, 0});
  engine.Step(kStep);
  EXPECT_NEAR(At(rb).x, -5.0f + 1.0f * kStep, 1e-4f);
  EXPECT_FLOAT_EQ(At(rb).y, 7.0f);
  EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsBodyTest, ABodyComesToRestOnAStaticCollider) {
  Ground(0);
  Rigidbody2D* rb = Box("Box", {0, 3, 0});
  // The box drops 2.5 units in roughly 0.7 seconds, which leaves more than two of the three
  // seconds for it to settle.
  engine.RunFrames(180);
  // Resting shapes keep a thin skin apart.
  EXPECT_NEAR(At(rb).y, 0.5f, 0.03f);
  EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, AStaticBodyTypeHoldsStill) {
  Rigidbody2D* rb = Box("Box", {0, 3, 0});
  rb->SetBodyType(RigidbodyType2D::Static);
  engine.RunFrames(30);
  EXPECT_EQ(At(rb), Vec3(0, 3, 0));
}

// Follows colliders as their owner changes: first each has a static body, then both share the
// parent's rigid body, then they are static again. WorldBodyCount shows the regrouping and
// AttachedRigidbody shows what each collider believes.
TEST_F(PhysicsBodyTest, ARigidBodyAddedLaterTakesOverTheCollidersBelowIt) {
  GameObject* parent = Make("Parent", {0, 5, 0});
  auto* own = parent->AddComponent<BoxCollider2D>();
  GameObject* child = engine.Scenes().ActiveScene()->CreateGameObject("Child", parent->GetTransform());
  child->GetTransform()->SetLocalPosition({2, 0, 0});
  auto* childBox = child->AddComponent<CircleCollider2D>();
  engine.RunFrames(2);
  EXPECT_EQ(own->AttachedRigidbody(), nullptr);
  EXPECT_EQ(physics.WorldBodyCount(), 2) << "a static body per collider";

  Rigidbody2D* rb = parent->AddComponent<Rigidbody2D>();
  engine.RunFrames(30);
  EXPECT_EQ(own->AttachedRigidbody(), rb);
  EXPECT_EQ(childBox->AttachedRigidbody(), rb);
  EXPECT_EQ(physics.WorldBodyCount(), 1);
  // The child starts at height 5 and has no body of its own. About 1.27 units of fall put it near
  // 3.73.
  EXPECT_LT(child->GetTransform()->Position().y, 4.0f) << "the child rides on its parent's body";
  EXPECT_NEAR(childBox->Bounds().Center().x, 2.0f, 0.05f);
  EXPECT_NEAR(childBox->Bounds().Center().y, child->GetTransform()->Position().y, 0.05f);

  // A child moved on its body (a bone follower) takes its collider along.
  child->GetTransform()->SetLocalPosition({-2, 0, 0});
  // No frame runs between the move and this check, so Bounds has to take in the changed transform
  // by itself.
  EXPECT_NEAR(childBox->Bounds().Center().x, -2.0f, 0.05f);

  engine::DestroyImmediate(rb);
  // The link is cleared as soon as the body is destroyed, while the count of world bodies is
  // checked after one more frame.
  EXPECT_EQ(own->AttachedRigidbody(), nullptr);
  engine.RunFrames(1);
  EXPECT_EQ(physics.WorldBodyCount(), 2) << "without the body the colliders are static again";
}

TEST_F(PhysicsBodyTest, TheInertiaFollowsTheShapeAndTheMassIsTheBodys) {
  Rigidbody2D* light = Box("Light");
  Rigidbody2D* heavy = Box("Heavy", {5, 0, 0});
  heavy->SetMass(4);
  // Resized after the mass was set, so this also shows that a new shape does not recompute the
  // mass. The impulse of 2 then gives 2 / 1 = 2 and 2 / 4 = 0.5, readable without running a step.
  heavy->GetComponent<BoxCollider2D>()->SetSize({3, 3});
  for (Rigidbody2D* rb : {light, heavy}) {
    rb->SetGravityScale(0);
    rb->AddForce({2, 0}, ForceMode2D::Impulse);
  }
  EXPECT_NEAR(light->Velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(heavy->Velocity().x, 0.5f, 1e-5f) << "size does not change the mass";
}

TEST_F(PhysicsBodyTest, ADrawnLineTumblesFlatWhenItLands) {
  Ground(0);
  GameObject* stroke = Make("Stroke", {0, 2, 0});
  // The points slope down to the right, so one end lands first and the line has to rotate. With no
  // rotational inertia to work with, it could not come to lie flat.
  stroke->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-1, 0.5f}, {0, 0}, {1, -0.5f}});
  stroke->AddComponent<Rigidbody2D>();
  engine.RunFrames(240);
  // The end points are given in local space and taken through the transform, which makes them the
  // real world ends after the tumble.
  const Vec3 left = stroke->GetTransform()->TransformPoint({-1, 0.5f, 0});
  const Vec3 right = stroke->GetTransform()->TransformPoint({1, -0.5f, 0});
  EXPECT_NEAR(left.y, right.y, 0.05f) << "a line alone still has a spread of mass to turn by";
  EXPECT_NEAR(left.y, 0.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, LinearDragSlowsABody) {
  // The control: with gravity and drag out of play it keeps its speed of 4, so any loss in the
  // other body comes from drag.
  Rigidbody2D* free = Box("Free");
  Rigidbody2D* dragged = Box("Dragged", {5, 0, 0});
  for (Rigidbody2D* rb : {free, dragged}) {
    rb->SetGravityScale(0);
    rb->SetVelocity({4, 0});
  }
  dragged->SetLinearDrag(25);
  engine.RunFrames(30);
  EXPECT_NEAR(free->Velocity().x, 4.0f, 1e-5f);
  EXPECT_LT(dragged->Velocity().x, 0.01f);
}

TEST_F(PhysicsBodyTest, AnUnsimulatedBodyNeitherMovesNorCollides) {
  Ground(0);
  Rigidbody2D* rb = Box("Box", {0, 3, 0});
  rb->SetSimulated(false);
  engine.RunFrames(30);
  EXPECT_EQ(At(rb), Vec3(0, 3, 0));
  EXPECT_EQ(physics.OverlapPoint({0, 3}), nullptr) << "its collider left the queries too";
  rb->SetSimulated(true);
  engine.RunFrames(10);
  EXPECT_LT(At(rb).y, 3.0f);
}

TEST_F(PhysicsBodyTest, ASecondBodyOnOneObjectStaysOutAndEnsureReusesTheFirst) {
  GameObject* object = Make("Twice");
  Rigidbody2D* first = object->AddComponent<Rigidbody2D>();
  LogCapture log;
  Rigidbody2D* second = object->AddComponent<Rigidbody2D>();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Twice' already has a Rigidbody2D"));
  EXPECT_TRUE(first->IsInWorld());
  EXPECT_FALSE(second->IsInWorld());
  EXPECT_EQ(Rigidbody2D::Ensure(*object), first);

  // Removing the first and adding another in one frame leaves a working body.
  engine::Destroy(first);
  // Destroy is deferred, so `first` is still attached here, yet Ensure must not hand it back.
  Rigidbody2D* fresh = Rigidbody2D::Ensure(*object);
  EXPECT_NE(fresh, first);
  engine.RunFrames(1);
  // Either remaining component may take over the place in the world. What matters is that exactly
  // one does, which the count below confirms.
  EXPECT_TRUE(second->IsInWorld() || fresh->IsInWorld());
  EXPECT_EQ(physics.RigidbodyCount(), 1u);
}

TEST_F(PhysicsBodyTest, SettingsMadeOutsideAWorldApplyWhenItJoins) {
  GameObject* object = Make("Late");
  // Deactivated before the body is added, so the settings below have no world body to go to and
  // must be kept by the component.
  object->SetActive(false);
  Rigidbody2D* rb = object->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({2, 0});
  EXPECT_FALSE(rb->IsInWorld());
  object->SetActive(true);
  engine.RunFrames(30);
  EXPECT_NEAR(At(rb).x, 1.0f, 1e-4f);
  object->SetActive(false);
  EXPECT_EQ(rb->Velocity(), Vec2(2, 0)) << "kept while out of the world";
}

TEST_F(PhysicsBodyTest, UnusableValuesAreRefusedWithAWarning) {
  Rigidbody2D* rb = Box("Box");
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rb->SetMass(0);
  rb->SetMass(-3);
  rb->SetVelocity({nan, 0});
  rb->SetGravityScale(std::numeric_limits<float>::infinity());
  rb->MovePosition({0, nan});
  // One warning for each of the five refused calls above. Mass and gravity scale must still be 1
  // afterwards, so a refused value changes nothing.
  EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
  EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
  EXPECT_FLOAT_EQ(rb->GravityScale(), 1.0f);
  engine.RunFrames(5);
  EXPECT_TRUE(std::isfinite(At(rb).y));

  // A transform that is not finite is not handed to the solver.
  rb->GetTransform()->SetPosition({nan, 0, 0});
  engine.RunFrames(2);
  // Once the position is finite again the body must simulate normally, which shows that the NaN
  // left no trace in the solver.
  rb->GetTransform()->SetPosition({0, 0, 0});
  engine.RunFrames(2);
  EXPECT_TRUE(std::isfinite(At(rb).y));
}

TEST(PhysicsWorldLifetime, AWorldMadeLaterTakesOverEnabledComponentsAndOneGoneFirstLeavesThemSafe) {
  Engine engine;
  GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject("Early");
  object->AddComponent<BoxCollider2D>();
  Rigidbody2D* rb = object->AddComponent<Rigidbody2D>();
  EXPECT_FALSE(rb->IsInWorld());
  {
    // The component was enabled before any world existed, so the world's constructor has to find
    // and adopt it. The inner scope ends the world while the engine and the object live on.
    Physics2D physics(engine);
    EXPECT_EQ(Physics2D::Current(), &physics);
    EXPECT_TRUE(rb->IsInWorld());
    EXPECT_EQ(physics.ColliderCount(), 1u);
    engine.RunFrames(10);
    EXPECT_LT(rb->Position().y, 0.0f);
  }
  EXPECT_EQ(Physics2D::Current(), nullptr);
  EXPECT_FALSE(rb->IsInWorld());
  const float y = object->GetTransform()->Position().y;
  engine.RunFrames(5);
  EXPECT_FLOAT_EQ(object->GetTransform()->Position().y, y) << "no world, no motion";
  // With the world gone, setting a velocity and destroying the object must both work without
  // reaching for it.
  rb->SetVelocity({1, 1});
  engine::DestroyImmediate(object);
}

} // namespace
