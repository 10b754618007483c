// Posing skeletons: bone world transforms, timelines sampled at times, setup poses, skins.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec2;
using namespace engine::skeleton;

// upper sits 1 unit right of the root turned a quarter left; lower 1 unit along upper,
// stretched twice along its own x; tip half a unit along lower.
const char* kRig = R"({"name": "Rig",
  "bones": [{"name": "root"},
            {"name": "upper", "parent": "root", "x": 100, "rotation": 90},
            {"name": "lower", "parent": "upper", "x": 100, "scaleX": 2},
            {"name": "tip", "parent": "lower", "x": 50}],
  "slots": [{"name": "shade", "bone": "lower", "attachment": "shade", "color": [1, 1, 1, 1]},
            {"name": "hat", "bone": "tip", "attachment": "hat"},
            {"name": "box", "bone": "upper", "attachment": "box"}],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "shade", "name": "shade", "x": 50, "width": 100, "height": 50},
      {"slot": "hat", "name": "hat", "width": 10, "height": 10},
      {"slot": "box", "name": "box", "type": "boundingbox", "vertices": [[0, 0], [100, 0], [0, 100]]},
      {"slot": "box", "name": "spread", "type": "boundingbox",
       "vertices": [[["root", 0, 0, 0.5], ["upper", 0, 0, 0.5]], [["lower", 0, 0, 1]], [["tip", 0, 0, 1]]]}]},
    {"name": "Blue", "attachments": [{"slot": "hat", "name": "hat", "width": 20, "height": 20},
                                     {"slot": "shade", "name": "dark", "width": 5, "height": 5}]},
    {"name": "Red", "attachments": [{"slot": "hat", "name": "hat", "width": 30, "height": 30}]}],
  "animations": [{"name": "move",
    "bones": [{"bone": "upper",
               "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90, "curve": "stepped"}, {"time": 2, "angle": 180}],
               "translate": [{"time": 0.5, "x": 100, "y": 0}, {"time": 1.5, "x": 300, "y": -100}],
               "scale": [{"time": 0, "x": 1, "y": 1, "curve": [0.25, 0, 0.75, 1]}, {"time": 2, "x": 3, "y": 0.5}]}],
    "slots": [{"slot": "shade",
               "color": [{"time": 0, "color": [1, 0, 0, 1]}, {"time": 2, "color": [0, 0, 1, 0]}],
               "attachment": [{"time": 1, "name": "dark"}, {"time": 1.5, "name": null}]}]}]
})";

// Turning by 90 degrees goes through sines and cosines that do not give an exact 0 in floats, so
// results are compared within a margin. It still exceeds the spacing of floats near 270, about
// 0.00003.
constexpr float kTol = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
}

class SkeletonPoseTest : public ::testing::Test {
protected:
  // Tests read world positions straight after this, so a newly constructed Skeleton must already
  // have its world transforms computed.
  void SetUp() override {
    data = ReadSkeletonJson(kRig, "Rig.json");
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(data);
  }
  // Gives null when the slot is empty or shows something other than a region, so callers use it on
  // slots they know to show a region.
  const RegionAttachment* Region(const char* slot) {
    return dynamic_cast<const RegionAttachment*>(skeleton->FindSlot(slot)->GetAttachment());
  }

  // Declared before the skeleton so that it is destroyed after it.
  std::shared_ptr<const SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
};

// Follows the chain by hand: upper stands at (1, 0) turned by 90 degrees, so its x axis points up
// and lower lands at (1, 1). Lower's stretch along x must not leak into its y scale.
TEST_F(SkeletonPoseTest, WorldTransformsComposeDownTheHierarchy) {
  const Bone& upper = *skeleton->FindBone("upper");
  const Bone& lower = *skeleton->FindBone("lower");
  const Bone& tip = *skeleton->FindBone("tip");
  ExpectNear(upper.WorldPosition(), {1, 0});
  EXPECT_NEAR(upper.WorldRotationX(), 90, kTol);
  ExpectNear(lower.WorldPosition(), {1, 1});
  EXPECT_NEAR(lower.WorldRotationX(), 90, kTol);
  EXPECT_NEAR(lower.WorldScaleX(), 2, kTol);
  EXPECT_NEAR(lower.WorldScaleY(), 1, kTol);
  // Half a unit along lower's stretched x axis is a whole unit up.
  ExpectNear(tip.WorldPosition(), {1, 2});
  // Lower's x axis points up with scale 2 and its y axis points left. The local point (0.25, 0.5)
  // therefore moves 0.5 up and 0.5 left from (1, 1). The next check goes back the same way.
  ExpectNear(lower.LocalToWorld({0.25f, 0.5f}), {0.5f, 1.5f});
  ExpectNear(lower.WorldToLocal({0.5f, 1.5f}), {0.25f, 0.5f});
}

TEST_F(SkeletonPoseTest, RegionCornersAndVerticesFollowTheirBones) {
  // The shade is 1 x 0.5 centred half a unit along lower: stretched to 2 x 0.5, turned up.
  const auto corners = Region("shade")->ComputeWorldVertices(skeleton->FindSlot("shade")->GetBone());
  // The corner order is part of the contract: lower left, lower right, upper right, upper left in
  // the region's own space. Locally the first is (0, -0.25), and with x turned up and y turned
  // left it becomes (1.25, 1).
  ExpectNear(corners[0], {1.25f, 1});
  ExpectNear(corners[1], {1.25f, 3});
  ExpectNear(corners[2], {0.75f, 3});
  ExpectNear(corners[3], {0.75f, 1});

  Slot& box = *skeleton->FindSlot("box");
  std::vector<Vec2> world;
  // Unweighted vertices follow the slot's bone. Upper is at (1, 0) with x pointing up, so local
  // (1, 0) goes to (1, 1) and local (0, 1) to (0, 0).
  dynamic_cast<const VertexAttachment*>(box.GetAttachment())->ComputeWorldVertices(box, world);
  ASSERT_EQ(world.size(), 3u);
  ExpectNear(world[1], {1, 1});
  ExpectNear(world[2], {0, 0});

  // Weighted: halfway between root and upper, then lower's and tip's origins.
  dynamic_cast<const VertexAttachment*>(skeleton->GetAttachment(2, "spread"))->ComputeWorldVertices(box, world);
  // The same vector is passed in again, and a size of 3 rather than 6 shows that the call replaces
  // its contents.
  ASSERT_EQ(world.size(), 3u);
  // Half of root's origin (0, 0) plus half of upper's (1, 0) gives (0.5, 0). The slot belongs to
  // upper, but weighted vertices go by the bones they list.
  ExpectNear(world[0], {0.5f, 0});
  ExpectNear(world[1], {1, 1});
  ExpectNear(world[2], {1, 2});
}

// Unmirrored, tip is at (1, 2). Flipping x gives (-1, 2). Flipping y and moving the skeleton by 3
// gives (4, -2), so the offset is added after the flip.
TEST_F(SkeletonPoseTest, MirroringTheSkeletonFlipsItAboutItsOrigin) {
  skeleton->SetScaleX(-1);
  // The update stands between the setters and the read so that the world position reflects the new
  // scale.
  skeleton->UpdateWorldTransform();
  ExpectNear(skeleton->FindBone("tip")->WorldPosition(), {-1, 2});
  // Put back to 1 so that the second half tests the y flip alone; left at -1, x would come out as
  // 2 instead of 4.
  skeleton->SetScaleX(1);
  skeleton->SetScaleY(-1);
  skeleton->SetX(3);
  skeleton->UpdateWorldTransform();
  ExpectNear(skeleton->FindBone("tip")->WorldPosition(), {4, -2});
}

TEST_F(SkeletonPoseTest, BoneWorldPositionGoesThroughTheShowingObject) {
  engine::Engine engine;
  auto* object = engine.Scenes().ActiveScene()->CreateGameObject("Skeleton");
  object->GetTransform()->SetPosition({5, 0, 0});
  object->GetTransform()->SetLocalScale({2, 2, 1});
  // The bone's place in the skeleton is (1, 1). The object's scale of 2 makes it (2, 2), and its
  // position then adds 5 to x, giving (7, 2).
  const engine::Vec3 p = skeleton->FindBone("lower")->GetWorldPosition(*object->GetTransform());
  EXPECT_NEAR(p.x, 7, kTol);
  EXPECT_NEAR(p.y, 2, kTol);
}

// The expected pose at one time. Values include the setup pose, and a scale of {0, 0} marks a row
// whose scale is not checked.
struct Sample {
  float time;
  float rotation;         // upper, local
  Vec2 position;          // upper, local
  Vec2 scale;             // upper, local
  Color color;            // shade
  const char* attachment; // shade; "" for none
};

TEST_F(SkeletonPoseTest, TimelinesSampledAtTimesGiveKeyedValuesOverTheSetupPose) {
  const Animation& move = *data->FindAnimation("move");
  EXPECT_FLOAT_EQ(move.Duration(), 2);
  // Keyed rotation and translation are added to the setup values. At time 1 the translation is
  // halfway from (1, 0) to (3, -1), that is (2, -0.5), and the setup x of 1 makes it (3, -0.5).
  // The keyed turn of 90 on top of the setup 90 gives 180. The row at time 5 lies past the end and
  // repeats the last pose, as no looping is asked for.
  const std::vector<Sample> samples = {
      // Before the translate keys start the bone holds its setup position; the shade its
      // setup attachment.
      {0, 90, {1, 0}, {1, 1}, {1, 0, 0, 1}, "shade"},
      {0.25f, 112.5f, {1, 0}, {0, 0}, {0.875f, 0, 0.125f, 0.875f}, "shade"},
      {0.5f, 135, {2, 0}, {0, 0}, {0.75f, 0, 0.25f, 0.75f}, "shade"},
      // The scale's bezier is symmetric: half the time is half the way.
      {1, 180, {3, -0.5f}, {2, 0.75f}, {0.5f, 0, 0.5f, 0.5f}, "dark"},
      // Stepped: the angle holds until the next key.
      {1.9f, 180, {4, -1}, {0, 0}, {0.05f, 0, 0.95f, 0.05f}, ""},
      {2, 270, {4, -1}, {3, 0.5f}, {0, 0, 1, 0}, ""},
      {5, 270, {4, -1}, {3, 0.5f}, {0, 0, 1, 0}, ""},
  };
  // The keyed attachment "dark" exists only in this skin, so without it the row at time 1 could
  // not show it.
  ASSERT_TRUE(skeleton->SetSkin("Blue"));
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.time);
    // Starting from the setup pose keeps values left by the previous sample from hiding something
    // this one fails to set.
    skeleton->SetToSetupPose();
    move.Apply(*skeleton, s.time);
    const Bone& upper = *skeleton->FindBone("upper");
    EXPECT_NEAR(upper.Rotation(), s.rotation, kTol);
    EXPECT_NEAR(upper.X(), s.position.x, kTol);
    EXPECT_NEAR(upper.Y(), s.position.y, kTol);
    // Skips the rows marked {0, 0}, where the bezier has no simple value to write down.
    if (s.scale.x != 0) {
      EXPECT_NEAR(upper.ScaleX(), s.scale.x, kTol);
      EXPECT_NEAR(upper.ScaleY(), s.scale.y, kTol);
    }
    const Slot& shade = *skeleton->FindSlot("shade");
    EXPECT_NEAR(shade.GetColor().r, s.color.r, kTol);
    EXPECT_NEAR(shade.GetColor().b, s.color.b, kTol);
    EXPECT_NEAR(shade.GetColor().a, s.color.a, kTol);
    // An empty slot gives a null attachment, turned into "" here to match the table.
    const Attachment* attachment = shade.GetAttachment();
    EXPECT_EQ(attachment ? attachment->Name() : std::string(), s.attachment);
  }
}

TEST_F(SkeletonPoseTest, WeightedApplyBlendsFromTheSetupPoseOrFromThePoseAsItStands) {
  const Animation& move = *data->FindAnimation("move");
  Bone& upper = *skeleton->FindBone("upper");
  // Turned away from the setup pose on purpose. Setup blending must ignore this 0 and go halfway
  // from 90 to 270; starting from the 0 would give -45 instead of 180.
  upper.SetRotation(0);
  move.Apply(*skeleton, 2, 0.5f, MixBlend::Setup); // setup 90, keyed 270
  EXPECT_NEAR(upper.Rotation(), 180, kTol);
  upper.SetRotation(0);
  move.Apply(*skeleton, 2, 0.5f, MixBlend::Current); // from 0 the short way to 270 is -90
  EXPECT_NEAR(upper.Rotation(), -45, kTol);
  // From the pose as it stands, a timeline before its first key leaves the bone alone.
  upper.SetX(7);
  // The first translate key is at 0.5, so at time 0 even full weight must not pull x from 7 back
  // to its setup value of 1.
  move.Apply(*skeleton, 0, 1, MixBlend::Current);
  EXPECT_NEAR(upper.X(), 7, kTol);
}

TEST_F(SkeletonPoseTest, SetupPosesResetBonesAndSlotsSeparately) {
  const Animation& move = *data->FindAnimation("move");
  ASSERT_TRUE(skeleton->SetSkin("Blue"));
  // At 1.2 both parts have left the setup pose: rotation is held at 180 by the stepped key, and
  // "dark" shows from 1 to 1.5. Each reset then has something visible to undo or to leave alone.
  move.Apply(*skeleton, 1.2f);
  Bone& upper = *skeleton->FindBone("upper");
  Slot& shade = *skeleton->FindSlot("shade");
  ASSERT_EQ(shade.GetAttachment()->Name(), "dark");

  skeleton->SetSlotsToSetupPose();
  EXPECT_EQ(shade.GetAttachment()->Name(), "shade");
  EXPECT_EQ(shade.GetColor(), Color::White());
  EXPECT_NEAR(upper.Rotation(), 180, kTol); // bones untouched

  // Posed again because the slots were just reset; "dark" must be back before the bone reset can
  // be shown to spare it.
  move.Apply(*skeleton, 1.2f);
  skeleton->SetBonesToSetupPose();
  EXPECT_NEAR(upper.Rotation(), 90, kTol);
  EXPECT_NEAR(upper.X(), 1, kTol);
  EXPECT_EQ(shade.GetAttachment()->Name(), "dark"); // slots untouched

  move.Apply(*skeleton, 1.2f);
  skeleton->SetToSetupPose();
  EXPECT_NEAR(upper.ScaleX(), 1, kTol);
  EXPECT_EQ(shade.GetAttachment()->Name(), "shade");
}

TEST_F(SkeletonPoseTest, SkinsSwapTheAttachmentsSlotsShow) {
  // No skin is set at first, yet the slots already show the default skin's attachments. The file's
  // hat widths of 10, 20 and 30 become 0.1, 0.2 and 0.3, which tells the three skins apart.
  EXPECT_EQ(skeleton->GetSkin(), nullptr);
  EXPECT_FLOAT_EQ(Region("hat")->Values().width, 0.1f); // the default skin's

  ASSERT_TRUE(skeleton->SetSkin("Blue"));
  EXPECT_FLOAT_EQ(Region("hat")->Values().width, 0.2f);
  EXPECT_EQ(Region("shade")->Values().width, 1.0f); // Blue has no "shade": the default skin's

  ASSERT_TRUE(skeleton->SetSkin("Red"));
  EXPECT_FLOAT_EQ(Region("hat")->Values().width, 0.3f);

  // A slot showing an attachment only the old skin had shows nothing under the new one.
  ASSERT_TRUE(skeleton->SetSkin("Blue"));
  // "dark" belongs to Blue alone, so it is found while Blue is set. Neither Red nor the default
  // skin has it, so the switch leaves the slot empty until the setup pose brings "shade" back.
  ASSERT_TRUE(skeleton->SetAttachment("shade", "dark"));
  ASSERT_TRUE(skeleton->SetSkin("Red"));
  EXPECT_EQ(skeleton->FindSlot("shade")->GetAttachment(), nullptr);
  skeleton->SetSlotsToSetupPose();
  EXPECT_EQ(skeleton->FindSlot("shade")->GetAttachment()->Name(), "shade");
}

TEST_F(SkeletonPoseTest, UnknownNamesAreLoggedAndChangeNothing) {
  ASSERT_TRUE(skeleton->SetSkin("Blue"));
  // Begins after the successful SetSkin, so the count covers just the calls meant to fail.
  LogCapture log;
  EXPECT_FALSE(skeleton->SetSkin("Green"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Skin not found: Green"));
  EXPECT_EQ(skeleton->GetSkin()->Name(), "Blue");
  EXPECT_FALSE(skeleton->SetAttachment("nope", "hat"));
  EXPECT_FALSE(skeleton->SetAttachment("hat", "crown"));
  // One error each for the unknown skin, the unknown slot and the unknown attachment. The lookups
  // further down come after this count, so it says nothing about whether they log.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_FLOAT_EQ(Region("hat")->Values().width, 0.2f);
  EXPECT_EQ(skeleton->FindBone("nope"), nullptr);
  EXPECT_EQ(skeleton->FindSlotIndex("nope"), -1);
  EXPECT_EQ(skeleton->FindSlotIndex("hat"), 1);
  // An empty name is a valid request to clear the slot and returns true, unlike a name that is not
  // found.
  EXPECT_TRUE(skeleton->SetAttachment("hat", ""));
  EXPECT_EQ(skeleton->FindSlot("hat")->GetAttachment(), nullptr);
}

// A curve turns the fraction of time between two keys into the fraction of the change to apply,
// with 0 and 1 as fixed ends.
TEST(SkeletonCurveTest, CurvesEaseBetweenKeys) {
  Curve linear;
  EXPECT_FLOAT_EQ(linear.Apply(0.3f), 0.3f);
  Curve stepped{Curve::Kind::Stepped};
  // Stepped stays at 0 right up to the next key and reaches 1 only at the key itself.
  EXPECT_FLOAT_EQ(stepped.Apply(0.99f), 0);
  EXPECT_FLOAT_EQ(stepped.Apply(1), 1);
  // The four numbers are the x and y of the two control points. With (0.42, 0) first, the curve
  // starts flat and lies below the straight line, so a quarter of the time gives less than a
  // quarter of the change.
  Curve easeIn{Curve::Kind::Bezier, 0.42f, 0, 1, 1};
  EXPECT_LT(easeIn.Apply(0.25f), 0.25f);
  // With controls at (0, 0) and (1, 1), x and y follow the same polynomial, so the bezier is a
  // straight line and half stays half.
  EXPECT_NEAR(Curve({Curve::Kind::Bezier, 0, 0, 1, 1}).Apply(0.5f), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(easeIn.Apply(0), 0);
  EXPECT_FLOAT_EQ(easeIn.Apply(1), 1);
}

} // namespace
