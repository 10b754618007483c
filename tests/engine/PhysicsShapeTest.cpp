/*
 * Checks how polygon outlines are cut into convex pieces and how 2D colliders turn sizes, points
 * and transforms into solid shapes. The first tests call DecomposePolygon directly and judge its
 * pieces with the area and convexity helpers. The later ones build objects in the active scene of
 * an engine with a Physics2D attached, then ask the collider, the physics world or the captured
 * log what came of it. The last fixture also puts the physics components in the global registry,
 * so that a JSON template can create them, and takes them out again afterwards.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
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
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::DecomposePolygon;
using engine::EdgeCollider2D;
using engine::Engine;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Physics2D;
using engine::PolygonCollider2D;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using engine::Vec3;

using Outline = std::vector<Vec2>;

// Signed area by the shoelace sum: positive for a counter-clockwise outline, negative for a
// clockwise one. An empty outline skips the loop, so the modulo never divides by zero and the
// result is 0.
float Area(const Outline& p) {
  float twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i)
    twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return twice / 2;
}

// Takes the cross product of each pair of neighbouring edges, wrapping round at the end, and
// refuses a right turn. Straight corners pass, and the small tolerance absorbs float rounding.
bool ConvexCounterClockwise(const Outline& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6f) return false;
  }
  // A piece whose corners all lie on one line has no right turn either, so the positive area is
  // what rules it out, along with an empty piece.
  return Area(p) > 0;
}

// Corners run counter-clockwise from (radius, 0), so Area of the result is positive and can serve
// directly as an expected value.
Outline RegularPolygon(int corners, float radius) {
  Outline out;
  for (int i = 0; i < corners; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(corners);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

// Ten corners 36 degrees apart, starting at the top, alternate between radius 2 and 0.8. The inner
// five are reflex, because a line between two neighbouring tips passes about 1.62 from the centre,
// well outside 0.8.
Outline Star() {
  Outline out;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 2.0f : 0.8f;
    const float a = 3.14159265f / 2 + 3.14159265f * static_cast<float>(i) / 5.0f;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

TEST(PolygonDecompositionTest, OutlinesBecomeConvexPiecesCoveringTheSameArea) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Outline outline;
    // A range, since a concave outline can be cut in more than one valid way; the L, for example,
    // may give two or three pieces.
    std::size_t minPieces, maxPieces; // 0, 0: degenerate
    float area;
  };
  const Outline star = Star();
  // Expected areas are positive even for the clockwise square, as pieces must come out
  // counter-clockwise. The L is 2 + 1 = 3, and the U is 9 less a 1 by 2 notch, 7. The 12-gon is
  // already convex but exceeds the limit of 8 corners: one cut shares two corners, giving 14 over
  // two pieces, so two are enough.
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, 1},
      {"square wound clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1, 1},
      {"square with repeats and straight corners",
       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
       1,
       1,
       1},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 3, 3},
      {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3, 4, 7},
      {"convex 12-gon", RegularPolygon(12, 1), 2, 2, Area(RegularPolygon(12, 1))},
      {"five-pointed star", star, 5, 8, Area(star)},
      {"two points", {{0, 0}, {1, 0}}, 0, 0, 0},
      {"three in a line", {{0, 0}, {1, 0}, {2, 0}}, 0, 0, 0},
      {"a point that is not a number", {{0, 0}, {1, 0}, {nan, 1}}, 0, 0, 0},
      {"nothing", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = DecomposePolygon(c.outline, 8);
    // Degenerate outlines must say so and give no pieces, so there is no area left to compare.
    if (c.maxPieces == 0) {
      EXPECT_TRUE(result.degenerate);
      EXPECT_TRUE(result.pieces.empty());
      continue;
    }
    EXPECT_FALSE(result.degenerate);
    EXPECT_GE(result.pieces.size(), c.minPieces);
    EXPECT_LE(result.pieces.size(), c.maxPieces);
    float area = 0;
    for (const Outline& piece : result.pieces) {
      EXPECT_LE(piece.size(), 8u);
      EXPECT_TRUE(ConvexCounterClockwise(piece));
      area += Area(piece);
    }
    // Convexity alone would not notice a missing piece. Comparing the summed area shows a gap as
    // too little and an overlap as too much.
    EXPECT_NEAR(area, c.area, 1e-4f);
  }
}

TEST(PolygonDecompositionTest, ASelfCrossingOutlineStillGivesConvexPieces) {
  // The edge from (0, 0) to (2, 2) crosses the one from (2, 0) to (0, 1) at x = 2/3. Such an
  // outline has no single obvious area, so only the form of the pieces is checked.
  const auto result = DecomposePolygon({{0, 0}, {2, 2}, {2, 0}, {0, 1}, {-1, 3}}, 8);
  for (const Outline& piece : result.pieces)
    EXPECT_TRUE(ConvexCounterClockwise(piece));
}

class PhysicsShapeTest : public ::testing::Test {
protected:
  // Places the object before the caller adds components, so a collider starts out at its final
  // position.
  GameObject* Make(const std::string& name, Vec3 at = {}) {
    GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject(name);
    object->GetTransform()->SetPosition(at);
    return object;
  }

  // Must be declared before physics, which is built from it; members are also destroyed in
  // reverse, so physics goes first.
  Engine engine;
  Physics2D physics{engine};
};

TEST_F(PhysicsShapeTest, AConcaveOutlineIsSolidExactlyWhereItIsDrawn) {
  // The object stands at x = 10 while the path is in local coordinates, so the notch around local
  // (1.5, 2) is probed at world (11.5, 2).
  auto* u = Make("U", {10, 0, 0})->AddComponent<PolygonCollider2D>();
  // A new polygon already has a default path; going through zero drops it before the U is set.
  u->SetPathCount(0);
  u->SetPathCount(1);
  u->SetPath(0, {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_GE(u->ShapeCount(), 3);
  // The three points lie in the left arm, the right arm and the base, so a lost piece would show.
  EXPECT_TRUE(u->OverlapPoint({10.5f, 2.5f}));
  EXPECT_TRUE(u->OverlapPoint({12.5f, 2.5f}));
  EXPECT_TRUE(u->OverlapPoint({11.5f, 0.5f}));
  EXPECT_FALSE(u->OverlapPoint({11.5f, 2.0f})) << "the notch is open";

  // A second path is solid on its own.
  u->SetPathCount(2);
  u->SetPath(1, {{5, 0}, {6, 0}, {6, 1}});
  // World (15.7, 0.2) is local (5.7, 0.2), under the triangle's slope, which is at height 0.7
  // there. The points then total 8 + 3 = 11.
  EXPECT_TRUE(u->OverlapPoint({15.7f, 0.2f}));
  EXPECT_EQ(u->TotalPointCount(), 11);
}

TEST_F(PhysicsShapeTest, BadPolygonPathsAreLoggedAndAddNoShape) {
  auto* polygon = Make("P")->AddComponent<PolygonCollider2D>();
  LogCapture log;
  // Path indexes start at 0 and the default polygon has one path, so 3 is refused with a warning.
  polygon->SetPath(3, {{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "path 3 is out of range (1 paths)"));
  // All three points lie on y = x, so there is nothing to fill. The component stays, but without
  // shapes, and a world query on that very line finds nothing.
  polygon->SetPoints({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no area"));
  EXPECT_EQ(polygon->ShapeCount(), 0);
  EXPECT_EQ(physics.OverlapPoint({1, 1}), nullptr);
}

TEST_F(PhysicsShapeTest, DefaultSizesFollowTheSpriteOnTheObject) {
  // 200 by 100 pixels at 100 pixels per unit is 2 by 1 units. With the pivot in the corner, the
  // middle lies at (1, 0.5), which is the offset a fitted box should get.
  auto sprite = engine::Sprite::Create("Crate", nullptr, {0, 0, 200, 100}, {0, 0}, 100);
  auto withSprite = [&](const std::string& name) {
    GameObject* object = Make(name);
    // Inactive while components are added, so the collider wakes only at SetActive(true), when the
    // sprite is in place.
    object->SetActive(false);
    object->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
    return object;
  };
  GameObject* a = withSprite("A");
  auto* box = a->AddComponent<BoxCollider2D>();
  a->SetActive(true);
  EXPECT_EQ(box->Size(), Vec2(2, 1));
  EXPECT_EQ(box->Offset(), Vec2(1, 0.5f));

  GameObject* b = withSprite("B");
  auto* circle = b->AddComponent<CircleCollider2D>();
  b->SetActive(true);
  // Half of the sprite's 2-unit width, not of its 1-unit height.
  EXPECT_FLOAT_EQ(circle->Radius(), 1.0f);

  GameObject* c = withSprite("C");
  auto* sized = c->AddComponent<BoxCollider2D>();
  sized->SetSize({5, 5});
  c->SetActive(true);
  EXPECT_EQ(sized->Size(), Vec2(5, 5)) << "a size set before it wakes stays";
  EXPECT_EQ(sized->Offset(), Vec2(0, 0)) << "and nothing is fitted";

  // Without a sprite the defaults are a unit box, a radius of 0.5 and a four-point polygon.
  auto* bare = Make("Bare")->AddComponent<BoxCollider2D>();
  EXPECT_EQ(bare->Size(), Vec2(1, 1));
  EXPECT_FLOAT_EQ(Make("BareCircle")->AddComponent<CircleCollider2D>()->Radius(), 0.5f);
  EXPECT_EQ(Make("BarePolygon")->AddComponent<PolygonCollider2D>()->Points().size(), 4u);
}

TEST_F(PhysicsShapeTest, ShapesTurnScaleAndMirrorWithTheirTransform) {
  GameObject* object = Make("Box", {1, 1, 0});
  auto* box = object->AddComponent<BoxCollider2D>();
  box->SetOffset({1, 0});
  object->GetTransform()->SetLocalScale({2, 3, 1});
  EXPECT_NEAR(box->Bounds().Size().x, 2.0f, 0.03f);
  EXPECT_NEAR(box->Bounds().Size().y, 3.0f, 0.03f);
  // The offset is scaled along with the box: 1 + 1 * 2 = 3.
  EXPECT_NEAR(box->Bounds().Center().x, 3.0f, 1e-4f);

  // A quarter turn swaps width and height and swings the scaled offset from (2, 0) to (0, 2), so
  // the centre's y becomes 1 + 2 = 3.
  object->GetTransform()->SetEulerAngles({0, 0, 90});
  EXPECT_NEAR(box->Bounds().Size().x, 3.0f, 0.03f);
  EXPECT_NEAR(box->Bounds().Center().y, 3.0f, 1e-4f);

  // A half turn about y mirrors the offset in the plane: 1 - 2 = -1.
  object->GetTransform()->SetEulerAngles({0, 180, 0}); // facing left
  EXPECT_NEAR(box->Bounds().Center().x, -1.0f, 1e-4f);

  object->GetTransform()->SetLocalScale({0, 0, 1});
  EXPECT_EQ(box->ShapeCount(), 0) << "a collapsed object has nothing to collide with";
  // The collider has to rebuild its shape by itself once the scale is usable again.
  object->GetTransform()->SetLocalScale({1, 1, 1});
  EXPECT_EQ(box->ShapeCount(), 1);
}

TEST_F(PhysicsShapeTest, AnEdgeDropsPointsTooCloseTogether) {
  auto* edge = Make("Stroke")->AddComponent<EdgeCollider2D>();
  EXPECT_EQ(edge->PointCount(), 2);
  // The five points are kept as given, hence four edges, but shapes skip the 0.001 step and the
  // repeated point: only 0 to 1 and 1 to 2 remain.
  EXPECT_TRUE(edge->SetPoints({{0, 0}, {0.001f, 0}, {1, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(edge->EdgeCount(), 4);
  EXPECT_EQ(edge->ShapeCount(), 2);
  EXPECT_FALSE(edge->SetPoints({{5, 5}}));
  EXPECT_EQ(edge->PointCount(), 5) << "too few points leave the old ones";
  // Two points are enough to be accepted and to replace the old five, even though they lie too
  // close to give a shape.
  EXPECT_TRUE(edge->SetPoints({{1, 1}, {1, 1.001f}}));
  EXPECT_EQ(edge->ShapeCount(), 0) << "one point twice is no line";
}

TEST_F(PhysicsShapeTest, AFallingBodyRestsOnADrawnLine) {
  auto* edge = Make("Line")->AddComponent<EdgeCollider2D>();
  // The line is a shallow trough with its flat floor at -0.5. A ball of the default radius 0.5
  // therefore comes to rest with its centre at y = 0.
  edge->SetPoints({{-3, 0}, {-1, -0.5f}, {1, -0.5f}, {3, 0}});
  GameObject* ball = Make("Ball", {0, 2, 0});
  ball->AddComponent<CircleCollider2D>();
  ball->AddComponent<Rigidbody2D>();
  engine.RunFrames(120);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 0.0f, 0.05f);
}

class PhysicsTemplateTest : public PhysicsShapeTest {
protected:
  // Registers the type names before a template that uses them is instantiated.
  void SetUp() override { engine::RegisterPhysicsComponents(); }
  // The registry is global and outlives the fixture, so names left in it would reach later tests.
  void TearDown() override {
    for (const char* name : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D"})
      engine::ComponentRegistry::Global().Unregister(name);
  }
};

TEST_F(PhysicsTemplateTest, TemplatesAuthorBodiesAndColliders) {
  // Valid and faulty settings are mixed on purpose: the one-point edge and the textual radius must
  // not stop the rest of the object from being built.
  const auto templ = engine::Template::Parse(nlohmann::json::parse(R"({
    "name": "Crate", "transform": {"position": [0, 2]},
    "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5, "mass": 3,
       "constraints": ["FreezeRotation", "FreezePositionX"], "collisionDetection": "Continuous",
       "material": {"name": "Ice", "friction": 0, "bounciness": 0.5}},
      {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "isTrigger": true},
      {"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [0, 1]], [[3, 0], [4, 0], [4, 1]]]},
      {"type": "EdgeCollider2D", "points": [[0, 0]]},
      {"type": "CircleCollider2D", "radius": "big"}
    ]})"),
                                             "test/Crate");
  ASSERT_NE(templ, nullptr);
  // Starts after parsing, so the warnings checked below come from instantiating the template.
  LogCapture log;
  GameObject* crate = engine::Templates::Instantiate(*templ);
  ASSERT_NE(crate, nullptr);
  auto* rb = crate->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Kinematic);
  EXPECT_FLOAT_EQ(rb->GravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
  // The list of names in the JSON becomes one value with both flags combined.
  EXPECT_EQ(rb->Constraints(), RigidbodyConstraints2D::FreezeRotation | RigidbodyConstraints2D::FreezePositionX);
  EXPECT_EQ(rb->CollisionDetection(), engine::CollisionDetectionMode2D::Continuous);
  ASSERT_NE(rb->SharedMaterial(), nullptr);
  EXPECT_EQ(rb->SharedMaterial()->name, "Ice");
  EXPECT_FLOAT_EQ(rb->SharedMaterial()->bounciness, 0.5f);

  auto* box = crate->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->Size(), Vec2(2, 1));
  EXPECT_EQ(box->Offset(), Vec2(0, 0.5f));
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(crate->GetComponent<PolygonCollider2D>()->PathCount(), 2);
  EXPECT_EQ(crate->GetComponent<EdgeCollider2D>()->PointCount(), 2) << "the default line is kept";
  // The refused "big" leaves the default radius.
  EXPECT_FLOAT_EQ(crate->GetComponent<CircleCollider2D>()->Radius(), 0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "needs at least two points"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'radius' should be a number"));
  // Box, polygon, edge and circle all attach to the one body; the two with a bad setting are still
  // created.
  EXPECT_EQ(rb->AttachedColliders().size(), 4u);
}

} // namespace
