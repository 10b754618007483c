/*
 * Checks that transforms in a parent-child tree turn local values into world values and back, hold
 * the right pose when reparented, and handle sibling order, path lookup and cycles. Tests build
 * their objects through the fixture's Make, which works in the active scene of a SceneManager the
 * fixture owns, and read results back through the transforms. ReparentTest and ConversionTest
 * prepare a tree in SetUp before the body runs, and two suites run one body over a table of cases.
 * Expected values are either fixed numbers or rebuilt by a second route, such as a parent's matrix
 * applied to a local point.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/MathExpect.h"

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Mat4;
using engine::Quat;
using engine::SceneManager;
using engine::Transform;
using engine::Vec3;
using ::testing::ElementsAreArray;

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  // The tolerance grows with the largest expected component but never drops below its plain value.
  // Expecting {100, -50, 0.25} with 1e-3 allows a distance of 0.1, while expecting {0, 0, 0} still
  // allows 1e-3 instead of nothing.
  float scale = std::max({1.0f, std::fabs(expected.x), std::fabs(expected.y), std::fabs(expected.z)});
  if (Vec3::Distance(actual, expected) <= tolerance * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

using testsupport::SameRotation;

// Rows may leave out trailing members: position and angles then become zero and scale becomes one,
// so an empty Pose is the identity. A scale of zero would collapse everything below it. Angles are
// in degrees.
struct Pose {
  Vec3 position;
  Vec3 euler;
  Vec3 scale = Vec3::One();
};

class TransformTest : public ::testing::Test {
protected:
  // A null parent makes a root. The pose is written after the object is already under its parent,
  // through the local setters, so it is always relative to that parent.
  Transform* Make(const std::string& name, Transform* parent = nullptr, Pose local = {}) {
    Transform* t = scenes.ActiveScene()->CreateGameObject(name, parent)->GetTransform();
    t->SetLocalPosition(local.position);
    t->SetLocalEulerAngles(local.euler);
    t->SetLocalScale(local.scale);
    return t;
  }
  // Lists the children in sibling order, which lets a test compare a whole ordering at once.
  static std::vector<std::string> ChildNames(const Transform* t) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < t->ChildCount(); ++i)
      names.push_back(t->GetChild(i)->Owner()->Name());
    return names;
  }

  // GoogleTest constructs a new fixture for each test, so names, roots and sibling indices start
  // afresh every time.
  SceneManager scenes;
};

// ---------------------------------------------------------------- known values

TEST_F(TransformTest, ChildOfATurnedScaledParentHasTheExpectedWorldValues) {
  // The child's local {1, 0, 0} is scaled to {2, 0, 0}, turned to {0, 2, 0}, then moved by the
  // parent's position to {10, 2, 0}. Scale comes first, then rotation, then translation.
  Transform* parent = Make("parent", nullptr, {{10, 0, 0}, {0, 0, 90}, {2, 2, 2}});
  Transform* child = Make("child", parent, {{1, 0, 0}, {}, {1, 1, 1}});

  // Positive z turns x towards y.
  EXPECT_TRUE(Near(child->Position(), {10, 2, 0}));
  EXPECT_TRUE(Near(child->Right(), {0, 1, 0}));
  EXPECT_TRUE(Near(child->Up(), {-1, 0, 0}));
  EXPECT_TRUE(Near(child->Forward(), {0, 0, 1}));
  EXPECT_TRUE(Near(child->EulerAngles(), {0, 0, 90}));
  EXPECT_TRUE(Near(child->LossyScale(), {2, 2, 2}));
  // Directions ignore scale, vectors do not.
  EXPECT_TRUE(Near(parent->TransformDirection({1, 0, 0}), {0, 1, 0}));
  EXPECT_TRUE(Near(parent->TransformVector({1, 0, 0}), {0, 2, 0}));
  EXPECT_TRUE(Near(parent->InverseTransformPoint({10, 2, 0}), {1, 0, 0}));
  EXPECT_TRUE(Near(parent->InverseTransformDirection({0, 1, 0}), {1, 0, 0}));
  EXPECT_TRUE(Near(parent->InverseTransformVector({0, 2, 0}), {1, 0, 0}));
  // The same order one level down: {0, 1, 0} scales to {0, 2, 0}, turns to {-2, 0, 0}, and adding
  // the child's world position {10, 2, 0} gives {8, 2, 0}. The next line takes the inverse matrix
  // back.
  EXPECT_TRUE(Near(child->LocalToWorldMatrix().MultiplyPoint({0, 1, 0}), {8, 2, 0}));
  EXPECT_TRUE(Near(child->WorldToLocalMatrix().MultiplyPoint({8, 2, 0}), {0, 1, 0}));
}

TEST_F(TransformTest, LossyScaleCombinesScalesThroughTheHierarchy) {
  // The three axes have different scales so that a mix-up shows. After the quarter turn, the x
  // axis of "turned" lies along the root's y and picks up 3, while its y axis picks up 2. The
  // leaf's own x scale then gives 4 * 3 = 12.
  Transform* root = Make("root", nullptr, {{}, {0, 0, 0}, {2, 3, 1}});
  Transform* turned = Make("turned", root, {{}, {0, 0, 90}, {1, 1, 1}});
  Transform* leaf = Make("leaf", turned, {{}, {}, {4, 1, 1}});

  EXPECT_TRUE(Near(root->LossyScale(), {2, 3, 1}));
  // A quarter turn under a non-uniform parent swaps which parent axis applies.
  EXPECT_TRUE(Near(turned->LossyScale(), {3, 2, 1}));
  EXPECT_TRUE(Near(leaf->LossyScale(), {12, 2, 1}));
}

TEST_F(TransformTest, LocalEulerAnglesComeBackInTheZeroTo360Range) {
  Transform* t = Make("t");
  // Angles are equal modulo 360, and the getter reports the one from 0 up to 360: -90 + 360 = 270,
  // and below 450 - 360 = 90.
  t->SetLocalEulerAngles({0, 0, -90});
  EXPECT_TRUE(Near(t->LocalEulerAngles(), {0, 0, 270}));
  t->SetLocalEulerAngles({0, 0, 450});
  EXPECT_TRUE(Near(t->LocalEulerAngles(), {0, 0, 90}));
}

// ---------------------------------------------------------------- reparenting

struct ReparentCase {
  // Becomes the last part of the generated test name, so it must be unique in the table and use
  // only letters, digits or underscores.
  const char* name;
  Pose grandparent; // the new parent's own parent, so the parent is not a root
  Pose parent;      // local to the grandparent
  Pose child;       // world pose of the child before it moves
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {
protected:
  // The child is made without a parent, so its Pose is both its local and its world pose until a
  // test moves it. Parents have to exist before the objects made under them.
  void SetUp() override {
    const ReparentCase& c = GetParam();
    Transform* grandparent = Make("grandparent", nullptr, c.grandparent);
    parent = Make("parent", grandparent, c.parent);
    child = Make("child", nullptr, c.child);
    // A grandchild shows whether the whole matrix came through, not only the
    // decomposed values.
    grandchild = Make("grandchild", child, {{0.5f, -1.25f, 0.75f}, {0, 0, 15}, {1, 1, 1}});
  }
  Transform* parent = nullptr;
  Transform* child = nullptr;
  Transform* grandchild = nullptr;
};

// With true, SetParent must recompute the local values so that the world pose survives. The world
// values are captured first because they can't be recovered once the move has gone wrong.
TEST_P(ReparentTest, WorldPositionStaysKeepsTheWorldPose) {
  Vec3 position = child->Position();
  Quat rotation = child->Rotation();
  Vec3 scale = child->LossyScale();
  Vec3 grandchildPosition = grandchild->Position();

  ASSERT_TRUE(child->SetParent(parent, true));
  EXPECT_EQ(child->Parent(), parent);
  EXPECT_TRUE(Near(child->Position(), position));
  EXPECT_TRUE(SameRotation(child->Rotation(), rotation));
  EXPECT_TRUE(Near(child->LossyScale(), scale));
  EXPECT_TRUE(Near(grandchild->Position(), grandchildPosition));

  // Going back to no parent makes the local values equal the world values, so the local getters
  // can be checked against the pose captured at the start. It also shows that two moves in a row
  // add no visible drift.
  ASSERT_TRUE(child->SetParent(nullptr, true));
  EXPECT_TRUE(Near(child->LocalPosition(), position));
  EXPECT_TRUE(SameRotation(child->LocalRotation(), rotation));
  EXPECT_TRUE(Near(child->LocalScale(), scale));
  EXPECT_TRUE(Near(grandchild->Position(), grandchildPosition));
}

// With false the local values are carried over as they are, so they are compared exactly: a trip
// through world space would leave rounding errors. The world pose is then whatever the new parent
// makes of them.
TEST_P(ReparentTest, WithoutWorldPositionStaysTheLocalValuesAreKept) {
  Vec3 localPosition = child->LocalPosition();
  Quat localRotation = child->LocalRotation();
  Vec3 localScale = child->LocalScale();
  Vec3 grandchildLocal = grandchild->LocalPosition();

  ASSERT_TRUE(child->SetParent(parent, false));
  EXPECT_EQ(child->LocalPosition(), localPosition);
  EXPECT_EQ(child->LocalRotation(), localRotation);
  EXPECT_EQ(child->LocalScale(), localScale);
  EXPECT_TRUE(Near(child->Position(), parent->TransformPoint(localPosition)));
  // The parent's rotation goes on the left because the local one is applied first. Swapping them
  // can go unnoticed when all turns are about z, but not in the ThreeAxisRotations case.
  EXPECT_TRUE(SameRotation(child->Rotation(), parent->Rotation() * localRotation));
  EXPECT_TRUE(Near(grandchild->Position(), child->TransformPoint(grandchildLocal)));
}

// A kept world pose must be expressible as local position, rotation and scale. A non-uniformly
// scaled parent holding a child at a slanted angle would need shear, so the non-uniform rows keep
// the two aligned or a quarter turn apart. In NonUniformParent the child's {2, 2, 0} becomes local
// {1, 0.5, 0} and its scale becomes {0.5, 0.25, 1}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReparentTest,
    ::testing::Values(
        ReparentCase{"Translated", {}, {{3, -2, 0}}, {{1, 1, 0}}},
        ReparentCase{"TurnedAndScaled", {{1, 1, 0}}, {{10, 0, 0}, {0, 0, 90}, {2, 2, 2}}, {{4, 5, 0}, {0, 0, 30}}},
        ReparentCase{"ScaledChildUnderShrunkParent",
                     {{}, {0, 0, 20}},
                     {{1, 2, 0}, {0, 0, -45}, {0.5f, 0.5f, 0.5f}},
                     {{0, 0, 0}, {0, 0, 10}, {3, 1, 1}}},
        ReparentCase{"NonUniformParent", {}, {{}, {}, {2, 4, 1}}, {{2, 2, 0}}},
        ReparentCase{"QuarterTurnOfNonUniformParent", {}, {{-3, 1, 0}, {0, 0, 90}, {2, 1, 1}}, {{1, 1, 0}}},
        ReparentCase{"ThreeAxisRotations",
                     {{0, 0, 5}, {0, 90, 0}, {1, 1, 1}},
                     {{1, 2, 3}, {30, 45, 60}, {1.5f, 1.5f, 1.5f}},
                     {{0, -1, 2}, {10, 20, 30}, {1, 2, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- conversions

class ConversionTest : public TransformTest {
protected:
  // The leaf is turned by -20 degrees under a parent scaled {1, 3, 1}, so its world matrix
  // contains shear. Code that rebuilt it from world position, rotation and lossy scale would give
  // different points.
  void SetUp() override {
    root = Make("root", nullptr, {{1, 2, 3}, {0, 0, 30}, {2, 2, 2}});
    mid = Make("mid", root, {{-1, 0, 0}, {0, 0, 45}, {1, 3, 1}});
    leaf = Make("leaf", mid, {{0.5f, 0.5f, 0}, {0, 0, -20}, {1, 1, 1}});
  }
  Transform* root = nullptr;
  Transform* mid = nullptr;
  Transform* leaf = nullptr;
};

TEST_F(ConversionTest, PointsAndVectorsRoundTripThroughTheHierarchy) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-3.5f, 2, 7}, {100, -50, 0.25f}};
  // Built from the leaf's local values alone, so the check below does not depend on the leaf's own
  // world matrix.
  Mat4 leafLocal = Mat4::TRS(leaf->LocalPosition(), leaf->LocalRotation(), leaf->LocalScale());
  for (Vec3 p : points) {
    SCOPED_TRACE(::testing::Message() << "point " << p.x << ", " << p.y << ", " << p.z);
    Vec3 world = leaf->TransformPoint(p);
    // The leaf's matrix is its parent's applied after its own local one.
    EXPECT_TRUE(Near(world, mid->TransformPoint(leafLocal.MultiplyPoint(p)), 1e-3f));
    EXPECT_TRUE(Near(leaf->InverseTransformPoint(world), p, 1e-3f));
    EXPECT_TRUE(Near(leaf->InverseTransformVector(leaf->TransformVector(p)), p, 1e-3f));
    EXPECT_TRUE(Near(leaf->InverseTransformDirection(leaf->TransformDirection(p)), p, 1e-3f));
    // Directions are only rotated, so their length must survive the scales in the tree. They are
    // not normalised either: {-3.5, 2, 7} keeps its length of about 8.1.
    EXPECT_NEAR(leaf->TransformDirection(p).Length(), p.Length(), 1e-3f * std::fmax(1.0f, p.Length()));
  }
}

TEST_F(ConversionTest, WorldSettersRoundTrip) {
  // World setters have to convert through the parent. Reading the world value back is not enough
  // on its own, so the stored local value is also pushed through mid by hand.
  leaf->SetPosition({7, -3, 1});
  EXPECT_TRUE(Near(leaf->Position(), {7, -3, 1}));
  EXPECT_TRUE(Near(mid->TransformPoint(leaf->LocalPosition()), {7, -3, 1}));

  Quat target = Quat::Euler(0, 0, 200);
  leaf->SetRotation(target);
  EXPECT_TRUE(SameRotation(leaf->Rotation(), target));
  EXPECT_TRUE(SameRotation(mid->Rotation() * leaf->LocalRotation(), target));

  leaf->SetEulerAngles({0, 0, 123});
  EXPECT_TRUE(Near(leaf->EulerAngles(), {0, 0, 123}));
  // Moving the leaf did not move its parents.
  EXPECT_TRUE(Near(mid->LocalPosition(), {-1, 0, 0}));
}

// First flattens the tree from SetUp to plain offsets: root at the origin, mid at x = 1 and the
// leaf 1 further on, so the leaf starts at {2, 0, 0}. The leaf's scale is already one.
TEST_F(ConversionTest, CachedMatricesFollowEveryChangeAbove) {
  root->SetLocalRotation(Quat::Identity());
  root->SetLocalScale({1, 1, 1});
  root->SetLocalPosition({0, 0, 0});
  mid->SetLocalRotation(Quat::Identity());
  mid->SetLocalScale({1, 1, 1});
  mid->SetLocalPosition({1, 0, 0});
  leaf->SetLocalRotation(Quat::Identity());
  leaf->SetLocalPosition({1, 0, 0});

  struct Step {
    const char* what;
    std::function<void()> change;
    Vec3 leafPosition;
  };
  // The steps add up and must stay in this order. Scaling mid by 3 stretches the leaf's offset, 5
  // + 1 + 3 = 9; turning the root swings the offset of 4 from x to y, giving {5, 9, 0}; moving mid
  // to the root's origin leaves 3, giving {5, 8, 0}. Under the root the leaf keeps its local {1,
  // 0, 0} without mid's scale, which gives {5, 6, 0}.
  const Step steps[] = {
      {"start", [] {}, {2, 0, 0}},
      {"move root",
       [&] {
         root->SetPosition({5, 5, 0});
       },
       {7, 5, 0}},
      {"scale mid",
       [&] {
         mid->SetLocalScale({3, 3, 3});
       },
       {9, 5, 0}},
      {"turn root",
       [&] {
         root->SetEulerAngles({0, 0, 90});
       },
       {5, 9, 0}},
      {"move mid",
       [&] {
         mid->SetLocalPosition({0, 0, 0});
       },
       {5, 8, 0}},
      {"reparent leaf", [&] { leaf->SetParent(root, false); }, {5, 6, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Reading after each change matters: it gives a cached matrix the chance to be filled, so a
    // later change to an ancestor that fails to invalidate it shows up. The next line does the
    // same for the inverse.
    EXPECT_TRUE(Near(leaf->Position(), step.leafPosition));
    EXPECT_TRUE(Near(leaf->InverseTransformPoint(step.leafPosition), {0, 0, 0}));
  }
}

// ---------------------------------------------------------------- hierarchy

TEST_F(TransformTest, FindFollowsPathsOneLevelAtATime) {
  Transform* root = Make("root");
  Transform* a = Make("a", root);
  Transform* b = Make("b", a);
  Transform* c = Make("c", b);
  // A second child with the same name, and the only one holding "x". "a/x" must give null, because
  // the lookup settles on the first "a" and does not go back to try the other.
  Transform* secondA = Make("a", root);
  Make("x", secondA);
  Transform* inactive = Make("inactive", root);
  Transform* deep = Make("deep", inactive);
  // Deactivated after "deep" is in place. The path through it must still resolve, so lookup
  // ignores the active state.
  inactive->Owner()->SetActive(false);

  struct Case {
    const char* path;
    Transform* expected;
  };
  // "b" fails because only direct children match the first part, not deeper ones. An empty path
  // does not mean the transform itself, and the trailing slash in "a/" asks for a child with an
  // empty name instead of being dropped.
  const Case cases[] = {
      {"a", a},
      {"a/b", b},
      {"a/b/c", c},
      {"b", nullptr},
      {"a/x", nullptr},
      {"inactive/deep", deep},
      {"", nullptr},
      {"a/", nullptr},
      {"missing/b", nullptr},
      {"a/b/c/d", nullptr},
  };
  for (const Case& c2 : cases) {
    EXPECT_EQ(root->Find(c2.path), c2.expected) << "path '" << c2.path << "'";
  }
  // Paths are relative to the transform they are called on, not to the root.
  EXPECT_EQ(a->Find("b/c"), c);
}

// One move among the children a, b, c, d and the full order expected afterwards. The index counts
// only when op is Index; the rows for First and Last fill it with 0.
struct SiblingCase {
  const char* name;
  std::string mover;
  enum { Index, First, Last } op;
  int index;
  std::vector<std::string> order;
};

class SiblingTest : public TransformTest, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingTest, SiblingMovesReorderTheChildren) {
  const SiblingCase& c = GetParam();
  Transform* parent = Make("parent");
  std::map<std::string, Transform*> byName;
  for (const char* name : {"a", "b", "c", "d"})
    byName[name] = Make(name, parent);

  Transform* mover = byName.at(c.mover);
  // The index is the place the mover ends up in, counted after it has been taken out: moving "a"
  // to 2 gives b, c, a, d. Out of range values clamp, so 99 means last and -5 means first.
  if (c.op == SiblingCase::Index) mover->SetSiblingIndex(c.index);
  if (c.op == SiblingCase::First) mover->SetAsFirstSibling();
  if (c.op == SiblingCase::Last) mover->SetAsLastSibling();

  EXPECT_THAT(ChildNames(parent), ElementsAreArray(c.order));
  // Checks the index of all four children, since one move also shifts the siblings it passes.
  for (std::size_t i = 0; i < c.order.size(); ++i) {
    EXPECT_EQ(byName.at(c.order[i])->GetSiblingIndex(), static_cast<int>(i));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiblingTest,
    ::testing::Values(SiblingCase{"ToFront", "c", SiblingCase::Index, 0, {"c", "a", "b", "d"}},
                      SiblingCase{"Backwards", "a", SiblingCase::Index, 2, {"b", "c", "a", "d"}},
                      SiblingCase{"PastTheEndClamps", "a", SiblingCase::Index, 99, {"b", "c", "d", "a"}},
                      SiblingCase{"NegativeClamps", "d", SiblingCase::Index, -5, {"d", "a", "b", "c"}},
                      SiblingCase{"SamePlace", "b", SiblingCase::Index, 1, {"a", "b", "c", "d"}},
                      SiblingCase{"First", "c", SiblingCase::First, 0, {"c", "a", "b", "d"}},
                      SiblingCase{"Last", "b", SiblingCase::Last, 0, {"a", "c", "d", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, RootsAreSiblingsWithinTheirScene) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  Transform* child = Make("child", a);
  // Roots have no parent to hold their order, so the scene's root list must change along with the
  // indices.
  b->SetAsFirstSibling();
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(scenes.ActiveScene()->RootObjects().front(), b->Owner());

  // A new parent puts the object last; the same parent again changes nothing.
  child->SetParent(b);
  // Placed after "child" so the repeated SetParent can be seen: had it appended again, the order
  // would be later, child.
  Make("later", b);
  child->SetParent(b);
  EXPECT_THAT(ChildNames(b), ElementsAreArray({"child", "later"}));
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
  Transform* root = Make("root");
  Transform* child = Make("child", root);
  Transform* grandchild = Make("grandchild", child);

  // Covers the object itself, a direct child and a deeper descendant. A fresh LogCapture in each
  // round makes the count one error per refusal, not a running total.
  for (Transform* target : {root, child, grandchild}) {
    SCOPED_TRACE(target->Owner()->Name());
    LogCapture log;
    EXPECT_FALSE(root->SetParent(target));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(root->Parent(), nullptr);
  }
  // A refused call must leave the rest of the tree as it was, not only the root's parent.
  EXPECT_EQ(child->Parent(), root);
  EXPECT_EQ(grandchild->Parent(), child);
  EXPECT_EQ(root->ChildCount(), 1u);

  // Going the other way is fine.
  EXPECT_TRUE(grandchild->SetParent(nullptr));
  // Allowed only because the grandchild was detached on the line before; while it was still below
  // root, this same call was refused in the loop. The child then finds its new top through two
  // levels.
  EXPECT_TRUE(root->SetParent(grandchild));
  EXPECT_EQ(child->Root(), grandchild);
}

TEST_F(TransformTest, IsChildOfCoversSelfAndEveryAncestor) {
  Transform* root = Make("root");
  Transform* child = Make("child", root);
  Transform* grandchild = Make("grandchild", child);
  Transform* other = Make("other");

  EXPECT_TRUE(grandchild->IsChildOf(root));
  EXPECT_TRUE(grandchild->IsChildOf(child));
  // A transform counts as its own child here, so callers that need a strict descendant must rule
  // out equality themselves. Null gives false even for a root.
  EXPECT_TRUE(grandchild->IsChildOf(grandchild));
  EXPECT_FALSE(root->IsChildOf(child));
  EXPECT_FALSE(grandchild->IsChildOf(other));
  EXPECT_FALSE(grandchild->IsChildOf(nullptr));
  EXPECT_EQ(grandchild->Root(), root);
  EXPECT_EQ(root->Root(), root);
}

} // namespace
