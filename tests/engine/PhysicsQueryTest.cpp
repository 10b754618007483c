/*
 * Checks the questions that can be put to the physics world: what lies at a point, under a circle
 * or box, or along a ray. Colliders are placed with Add, a query is made, mostly without running a
 * frame, and the results are compared by owner name through Names. Overlap results come back
 * topmost first and ray results nearest first, and both orders are part of what is checked.
 */
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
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
using engine::Collider2D;
using engine::EdgeCollider2D;
using engine::Engine;
using engine::GameObject;
using engine::LayerBit;
using engine::Physics2D;
using engine::Vec2;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhysicsQueryTest : public ::testing::Test {
protected:
  // Position and layer are set before the collider is added, so it starts out with its final place
  // and filter.
  template <class C> C* Add(const std::string& name, Vec3 at, int layer = 0) {
    GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject(name);
    object->GetTransform()->SetPosition(at);
    object->SetLayer(layer);
    return object->AddComponent<C>();
  }
  static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (const Collider2D* c : colliders)
      out.push_back(c->Owner()->Name());
    return out;
  }

  Engine engine;
  Physics2D physics{engine};
};

TEST_F(PhysicsQueryTest, PointQueriesRunFromTheTopAndSeeThisFramesMoves) {
  Add<BoxCollider2D>("Back", {0, 0, 5});
  Add<BoxCollider2D>("Front", {0, 0, -1});
  Add<CircleCollider2D>("Middle", {0.2f, 0, 0});
  Add<BoxCollider2D>("Later", {0, 0, 0}); // same depth as Middle, made after it
  // A smaller z lies on top, and at equal z the collider made later wins. That gives -1, then
  // Later before Middle at 0, then 5.
  EXPECT_THAT(Names(physics.OverlapPointAll({0.1f, 0.1f})), ElementsAre("Front", "Later", "Middle", "Back"));
  EXPECT_EQ(physics.OverlapPoint({0.1f, 0.1f})->Owner()->Name(), "Front");
  EXPECT_EQ(physics.OverlapPoint({3, 3}), nullptr);

  // No physics step has run since this move: the query still sees it.
  GameObject* front = physics.OverlapPoint({0, 0})->Owner();
  front->GetTransform()->SetPosition({3, 3, -1});
  EXPECT_EQ(physics.OverlapPoint({3, 3}), front->GetComponent<BoxCollider2D>());
}

TEST_F(PhysicsQueryTest, LayerMasksTriggersAndDisabledCollidersFilterTheResults) {
  Add<BoxCollider2D>("Solid", {0, 0, 0}, 2);
  Add<BoxCollider2D>("Trigger", {0, 0, 0}, 5)->SetIsTrigger(true);
  Collider2D* off = Add<BoxCollider2D>("Off", {0, 0, 0});
  off->SetEnabled(false);
  Collider2D* going = Add<BoxCollider2D>("Going", {0, 0, 0});
  // Destruction is deferred, so the object still exists during the queries below and must be left
  // out all the same.
  engine::Destroy(going);

  EXPECT_THAT(Names(physics.OverlapPointAll({0, 0})), ElementsAre("Trigger", "Solid"));
  EXPECT_THAT(Names(physics.OverlapPointAll({0, 0}, LayerBit(2))), ElementsAre("Solid"));
  physics.SetQueriesHitTriggers(false);
  EXPECT_THAT(Names(physics.OverlapPointAll({0, 0})), ElementsAre("Solid"));
}

TEST_F(PhysicsQueryTest, RaysReportTheNearestHitWithPointNormalAndDistance) {
  Add<BoxCollider2D>("Near", {3, 0, 0});
  Add<BoxCollider2D>("Far", {6, 0, 0});
  Add<CircleCollider2D>("Aside", {3, 4, 0});

  // The direction has length 2, yet the distance comes out as 2.5 units and not 1.25, so it is
  // normalised first. Near's left face lies at 3 - 0.5 = 2.5.
  const auto hit = physics.Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->Owner()->Name(), "Near");
  EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 2.5f, 0.02f);

  const auto all = physics.RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider->Owner()->Name(), "Far");
  EXPECT_NEAR(all[1].distance, 5.5f, 0.02f);

  // The nearest face is 2.5 away, beyond the limit of 2. A zero direction or a NaN length likewise
  // gives an empty hit, not an error.
  EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 2.0f)) << "too short";
  EXPECT_FALSE(physics.Raycast({0, 0}, {0, 0})) << "no direction";
  EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, std::numeric_limits<float>::quiet_NaN()));
  // Coming down from y = 10, the line meets Aside's top at 4.5 long before Near's at 0.5.
  EXPECT_EQ(physics.Linecast({3, 10}, {3, 0}).collider->Owner()->Name(), "Aside");
}

TEST_F(PhysicsQueryTest, ARayStartingInsideAColliderHitsItAtOnceUnlessToldNot) {
  Add<BoxCollider2D>("Around", {0, 0, 0});
  Add<BoxCollider2D>("Ahead", {3, 0, 0});
  const auto hit = physics.Raycast({0, 0}, {1, 0});
  EXPECT_EQ(hit.collider->Owner()->Name(), "Around");
  EXPECT_FLOAT_EQ(hit.distance, 0.0f);
  // There is no surface to take a normal from at the starting point, so the hit reports the
  // reverse of the ray's direction.
  EXPECT_EQ(hit.normal, Vec2(-1, 0));
  physics.SetQueriesStartInColliders(false);
  EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}).collider->Owner()->Name(), "Ahead");
}

TEST_F(PhysicsQueryTest, ShapeQueriesFindWhatTheyOverlap) {
  Add<BoxCollider2D>("Left", {-2, 0, 0});
  Add<CircleCollider2D>("Right", {2, 0, 0});
  Add<BoxCollider2D>("Up", {0, 5, 0});
  // Left's near face and Right's near edge are both 1.5 from the origin, so a radius of 1.6
  // reaches them and 1.4 does not.
  EXPECT_THAT(Names(physics.OverlapCircleAll({0, 0}, 1.6f)), ElementsAre("Right", "Left"));
  EXPECT_THAT(Names(physics.OverlapCircleAll({0, 0}, 1.4f)), IsEmpty());
  EXPECT_THAT(Names(physics.OverlapBoxAll({0, 0}, {4.2f, 0.5f}, 0)), ElementsAre("Right", "Left"));
  // Turned by 90 degrees, the box reaches 0.25 sideways and 2.1 up, short of the side shapes and
  // of Up, whose bottom is at 4.5.
  EXPECT_THAT(Names(physics.OverlapBoxAll({0, 0}, {4.2f, 0.5f}, 90)), IsEmpty());
  // A height of 6 centred at 2.5 spans -0.5 to 5.5, which takes in Up.
  EXPECT_EQ(physics.OverlapBox({0, 2.5f}, {0.5f, 6}, 0)->Owner()->Name(), "Up");
  EXPECT_EQ(physics.OverlapCircle({-2, 0}, 0)->Owner()->Name(), "Left") << "a point";
}

TEST_F(PhysicsQueryTest, AnEdgeHasNoAreaButStopsRays) {
  auto* edge = Add<EdgeCollider2D>("Rope", {0, 0, 0});
  ASSERT_TRUE(edge->SetPoints({{-2, 1}, {2, 1}}));
  // The point lies exactly on the line and still finds nothing, because an edge encloses no area.
  EXPECT_EQ(physics.OverlapPoint({0, 1}), nullptr);
  const auto hit = physics.Raycast({0, -3}, {0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  // The circle reaches down to 0.9 and so crosses the line at y = 1. Shapes with an extent can
  // find an edge.
  EXPECT_EQ(physics.OverlapCircle({0, 1.2f}, 0.3f), edge);
}

TEST_F(PhysicsQueryTest, ColliderLevelQueries) {
  auto* box = Add<BoxCollider2D>("Box", {1, 2, 0});
  box->SetSize({2, 4});
  // Moves the centre to (2, 2), so the box covers x from 1 to 3 and y from 0 to 4. Without the
  // offset it would cover 0 to 2, and the point at x = 0.5 would be inside.
  box->SetOffset({1, 0});
  EXPECT_TRUE(box->OverlapPoint({2.9f, 3.9f}));
  EXPECT_FALSE(box->OverlapPoint({0.5f, 2}));
  const auto bounds = box->Bounds();
  EXPECT_NEAR(bounds.Center().x, 2.0f, 1e-4f);
  EXPECT_NEAR(bounds.Center().y, 2.0f, 1e-4f);
  EXPECT_NEAR(bounds.Size().x, 2.0f, 0.03f);
  EXPECT_NEAR(bounds.Size().y, 4.0f, 0.03f);
  box->SetEnabled(false);
  // A disabled collider has no shape in the world, so its bounds are empty and even its former
  // centre is no hit.
  EXPECT_TRUE(box->Bounds().Empty());
  EXPECT_FALSE(box->OverlapPoint({2, 2}));
}

} // namespace
