// Skeleton components in the frame loop: animation, drawing (world and interface), bone
// followers and templates.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "support/EngineState.h"
#include "support/OffscreenPixels.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using engine::Vec3;
using namespace engine::skeleton;

// Tolerance for positions, angles and times that add up over several float steps.
constexpr float kTol = 1e-3f;

// Two ten-pixel squares, red and green, as two regions.
const char* kAtlas = R"({"image": "Pixels.png", "sprites": [
  {"name": "red", "x": 0, "y": 0, "w": 10, "h": 10}, {"name": "green", "x": 10, "y": 0, "w": 10, "h": 10}]})";

// A one-unit square on "body" (red, green in the Green skin), an arm that the "lift"
// animation turns, and a triangle mesh on "flag".
const char* kPuppet = R"({"name": "Puppet", "atlas": "Puppet/Pixels.atlas.json",
  "bones": [{"name": "root"}, {"name": "body", "parent": "root"},
            {"name": "arm", "parent": "body", "x": 100, "length": 100}],
  "slots": [{"name": "body", "bone": "body", "attachment": "square", "dark": [0, 0, 1]},
            {"name": "flag", "bone": "arm"},
            {"name": "hit", "bone": "arm", "attachment": "hit"}],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "square", "region": "red", "width": 100, "height": 100},
      {"slot": "flag", "name": "flag", "type": "mesh", "region": "green",
       "vertices": [[0, 0], [100, 0], [0, 100]], "uvs": [[0, 1], [1, 1], [0, 0]], "triangles": [0, 1, 2]},
      {"slot": "hit", "name": "hit", "type": "boundingbox", "vertices": [[0, -10], [100, -10], [100, 10], [0, 10]]}]},
    {"name": "Green", "attachments": [
      {"slot": "body", "name": "square", "region": "green", "width": 100, "height": 100}]}],
  "events": [{"name": "up"}],
  "animations": [
    {"name": "lift", "duration": 1, "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}],
     "events": [{"time": 0.5, "name": "up"}]},
    {"name": "rest", "duration": 1}]
})";

// Opened in binary mode so that the PNG bytes arrive unchanged on every platform. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Mounts the puppet and its two-pixel atlas.
void MountPuppet() {
  // The directory is needed only to encode the PNG. Its bytes are read back and mounted under a
  // resource name before the function ends.
  testsupport::TempDir dir;
  // The left ten columns are red and the right ten green, matching the two rectangles in kAtlas.
  Image pixels{20, 10, {}};
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x)
      pixels.rgba.insert(pixels.rgba.end(), {static_cast<std::uint8_t>(x < 10 ? 255 : 0),
                                             static_cast<std::uint8_t>(x < 10 ? 0 : 255), 0, 255});
  }
  const auto png = dir.Path() / "Pixels.png";
  // A failed ASSERT leaves this function only, not the SetUp that called it; each fixture then
  // stops at its own ASSERT on the loaded asset.
  ASSERT_TRUE(engine::SavePng(pixels, png.string()));
  ASSERT_TRUE(Resources::Mount("Skeletons/Puppet/Pixels.png", ReadAll(png)));
  ASSERT_TRUE(Resources::Mount("Skeletons/Puppet/Pixels.atlas.json", kAtlas));
  ASSERT_TRUE(Resources::Mount("Skeletons/Puppet.json", kPuppet));
}

// Runs the puppet on a null render backend, for tests that look at component state, meshes and
// logs instead of pixels. The renderer is created before the asset is loaded, and the asset is
// loaded only after its files are mounted.
class SkeletonComponentTest : public ::testing::Test {
protected:
  void SetUp() override {
    renderer = std::make_unique<engine::Renderer>(engine, std::make_unique<engine::NullRenderBackend>());
    scene = engine.Scenes().ActiveScene();
    MountPuppet();
    asset = SkeletonDataAsset::Load("Skeletons/Puppet");
    ASSERT_TRUE(asset);
  }
  // Drops the fixture's reference to the asset before the renderer and engine members are
  // destroyed.
  void TearDown() override { asset.reset(); }

  // Asset, animation and loop flag are set first because Initialize is the step that applies them.
  // Without an animation name the puppet stays in its setup pose.
  SkeletonAnimation* Puppet(const std::string& name = "Puppet", const std::string& animation = "", bool loop = false) {
    auto* object = scene->CreateGameObject(name);
    auto* puppet = object->AddComponent<SkeletonAnimation>();
    puppet->SetSkeletonDataAsset(asset);
    puppet->SetAnimationName(animation);
    puppet->SetLoop(loop);
    puppet->Initialize();
    return puppet;
  }

  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Scene* scene = nullptr;
  std::shared_ptr<SkeletonDataAsset> asset;
  testsupport::EngineState state_;
};

TEST_F(SkeletonComponentTest, TheAnimationRunsInTheFrameLoopByScaledTime) {
  SkeletonAnimation* puppet = Puppet("Puppet", "lift", false);
  ASSERT_TRUE(puppet->Valid());
  ASSERT_TRUE(puppet->Renderer()); // added with it
  // Both handlers write to one list, which also fixes the order of event and completion.
  std::vector<std::string> heard;
  auto e = puppet->GetAnimationState()->OnEvent.Subscribe(
      [&](TrackEntry&, const SkeletonEvent& ev) { heard.push_back("event " + ev.Name()); });
  auto c = puppet->GetAnimationState()->OnComplete.Subscribe(
      [&](TrackEntry& t) { heard.push_back("complete " + t.AnimationName()); });
  int local = 0, complete = 0;
  auto l = puppet->UpdateLocal.Subscribe([&](SkeletonAnimation&) { ++local; });
  auto u = puppet->UpdateComplete.Subscribe([&](SkeletonAnimation&) { ++complete; });

  // The two scales cancel out, 2 × 0.5 = 1, so five steps of 0.1 s put the track at 0.5. Leaving
  // out either scale would give 0.25 or 1.
  puppet->SetTimeScale(2);
  engine::Time::SetTimeScale(0.5f);
  for (int i = 0; i < 5; ++i)
    engine.Step(0.1f);
  const auto entry = puppet->GetAnimationState()->GetCurrent(0);
  EXPECT_NEAR(entry->TrackTime(), 0.5f, kTol);
  // Each hook fires once per step, so five steps give five calls.
  EXPECT_EQ(local, 5);
  EXPECT_EQ(complete, 5);
  EXPECT_EQ(heard, std::vector<std::string>{"event up"});
  // The pose and world transforms are up to date after the update.
  EXPECT_NEAR(puppet->GetSkeleton()->FindBone("arm")->WorldRotationX(), 45, kTol);

  // Six more steps bring the track to 1.1, safely past the one-second duration. The animation does
  // not loop, so it completes once and the arm holds its last angle of 90 degrees.
  for (int i = 0; i < 6; ++i)
    engine.Step(0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"event up", "complete lift"}));
  EXPECT_NEAR(puppet->GetSkeleton()->FindBone("arm")->WorldRotationX(), 90, kTol);
}

TEST_F(SkeletonComponentTest, AnAssetSetBeforeWakingInitializesTheSkinAndAnimation) {
  auto* object = scene->CreateGameObject("Sleeper");
  // An inactive object does not wake its components, so the settings below are only stored until
  // the object is activated.
  object->SetActive(false);
  auto* puppet = object->AddComponent<SkeletonAnimation>();
  puppet->SetSkeletonDataAsset(asset);
  puppet->SetInitialSkinName("Green");
  puppet->SetAnimationName("lift");
  puppet->SetLoop(true);
  EXPECT_FALSE(puppet->Valid());
  // Activation alone has to initialize the puppet; no call to Initialize is made before the
  // checks.
  object->SetActive(true);
  ASSERT_TRUE(puppet->Valid());
  EXPECT_EQ(puppet->GetSkeleton()->GetSkin()->Name(), "Green");
  EXPECT_EQ(puppet->GetAnimationState()->GetCurrent(0)->AnimationName(), "lift");
  EXPECT_TRUE(puppet->GetAnimationState()->GetCurrent(0)->Loop());

  // Initialize again keeps what runs; with overwrite it starts over.
  engine.Step(0.1f);
  // The entry itself is compared, not just its name: the same entry means the animation was left
  // running, a different one means it was started again.
  auto before = puppet->GetAnimationState()->GetCurrent(0);
  puppet->Initialize();
  EXPECT_EQ(puppet->GetAnimationState()->GetCurrent(0), before);
  puppet->Initialize(true);
  EXPECT_NE(puppet->GetAnimationState()->GetCurrent(0), before);
  EXPECT_FLOAT_EQ(puppet->GetAnimationState()->GetCurrent(0)->TrackTime(), 0);
}

TEST_F(SkeletonComponentTest, BadNamesAndAMissingAssetAreLoggedAndNothingBreaks) {
  auto* object = scene->CreateGameObject("Odd");
  auto* puppet = object->AddComponent<SkeletonAnimation>();
  LogCapture log;
  // Without an asset this logs a warning and leaves the component invalid.
  puppet->Initialize();
  EXPECT_FALSE(puppet->Valid());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no skeleton data"));
  // The frame runs with the invalid component in the scene to show that updating and drawing cope
  // with it.
  engine.Step(0.1f);

  puppet->SetSkeletonDataAsset(asset);
  puppet->SetInitialSkinName("Purple");
  puppet->SetAnimationName("dance");
  // The unknown skin and animation are each logged as an error, but the skeleton is still built:
  // the component is valid and track 0 stays empty.
  puppet->Initialize(true);
  ASSERT_TRUE(puppet->Valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Skin not found: Purple"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation not found: dance"));
  EXPECT_EQ(puppet->GetAnimationState()->GetCurrent(0), nullptr);
  engine.Step(0.1f);
}

TEST_F(SkeletonComponentTest, ClearStateOnDisableReturnsToTheSetupPose) {
  SkeletonAnimation* puppet = Puppet("Puppet", "lift", true);
  // Half a second into lift the arm stands near 45 degrees. The assertion after it makes sure
  // there is a pose to clear, or the final check would prove nothing.
  engine.Step(0.5f);
  ASSERT_GT(std::fabs(puppet->GetSkeleton()->FindBone("arm")->Rotation()), 1);
  puppet->SetClearStateOnDisable(true);
  puppet->SetEnabled(false);
  EXPECT_EQ(puppet->GetAnimationState()->GetCurrent(0), nullptr);
  // The arm has no rotation in the skeleton data, so its setup angle is 0.
  EXPECT_FLOAT_EQ(puppet->GetSkeleton()->FindBone("arm")->Rotation(), 0);
}

TEST_F(SkeletonComponentTest, TheRendererMeshBoundsAndVerticesFollowThePose) {
  SkeletonAnimation* puppet = Puppet();
  puppet->GetTransform()->SetPosition({2, 3, 0});
  SkeletonRenderer* r = puppet->Renderer();
  // Only the square shows; the flag slot is empty and the bounding box is never drawn.
  const auto vertices = r->MeshVertices();
  ASSERT_EQ(vertices.size(), 4u);
  // 100 skeleton units make one world unit, so the square around (2, 3) covers 1.5..2.5 by
  // 2.5..3.5.
  const engine::RectF bounds = r->WorldBounds();
  EXPECT_NEAR(bounds.x, 1.5f, kTol);
  EXPECT_NEAR(bounds.y, 2.5f, kTol);
  EXPECT_NEAR(bounds.width, 1, kTol);
  ASSERT_TRUE(puppet->GetSkeleton()->SetAttachment("flag", "flag"));
  // The square's four vertices plus the three of the flag's triangle.
  EXPECT_EQ(r->MeshVertices().size(), 7u);
  // The arm starts at x 3 and the flag reaches x 4, so the width grows to 4 - 1.5 = 2.5. The flag
  // also rises from y 3 to y 4, which makes the height 4 - 2.5 = 1.5.
  EXPECT_NEAR(r->WorldBounds().width, 2.5f, kTol); // the flag reaches one unit past the arm
  EXPECT_NEAR(r->WorldBounds().height, 1.5f, kTol);
  // Square and flag come from the same atlas image, so one material is enough, and it is the
  // asset's own and not a copy.
  ASSERT_EQ(r->SharedMaterials().size(), 1u);
  EXPECT_EQ(r->SharedMaterials()[0], asset->Materials()[0]);
}

TEST_F(SkeletonComponentTest, TheMaterialsStencilDecidesTheMaskInteractionUnlessTheRendererSetsOne) {
  // Both puppets use the same asset and therefore the same material, which is what lets one change
  // reach both.
  SkeletonRenderer* first = Puppet("A")->Renderer();
  SkeletonRenderer* second = Puppet("B")->Renderer();
  EXPECT_EQ(first->EffectiveMaskInteraction(), engine::SpriteMaskInteraction::None);
  // Taken by reference, since the edits below must land in the shared material.
  auto& material = *first->SharedMaterials()[0];
  material.SetInt(engine::Material::PropertyToId("_StencilRef"), 1);
  material.SetInt(engine::Material::PropertyToId("_StencilComp"), engine::StencilCompare::Equal);
  // Shared: both renderers are masked now.
  EXPECT_EQ(first->EffectiveMaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(second->EffectiveMaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
  // A setting on the renderer outranks the stencil, and it touches this renderer only.
  second->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(second->EffectiveMaskInteraction(), engine::SpriteMaskInteraction::VisibleOutsideMask);
  // With a comparison that always passes there is no masking, even though the stencil reference is
  // still 1.
  material.SetInt(engine::Material::PropertyToId("_StencilComp"), engine::StencilCompare::Always);
  EXPECT_EQ(first->EffectiveMaskInteraction(), engine::SpriteMaskInteraction::None);
}

TEST_F(SkeletonComponentTest, BoneFollowersSpawnAsTheBonesNestAndFollowThemEveryFrame) {
  SkeletonAnimation* puppet = Puppet("Puppet", "lift", false);
  puppet->GetTransform()->SetPosition({5, 0, 0});
  auto* utility = puppet->Owner()->AddComponent<BoneFollowerUtility>();
  ASSERT_TRUE(utility->SpawnBoneHierarchy());
  const auto followers = utility->Followers();
  // One follower for each bone, parents before children: root, body, arm.
  ASSERT_EQ(followers.size(), 3u);
  EXPECT_EQ(followers[0]->BoneName(), "root");
  EXPECT_EQ(followers[2]->BoneName(), "arm");
  EXPECT_EQ(followers[0]->GetTransform()->Parent(), puppet->GetTransform());
  // The followers nest like the bones, so the arm's follower hangs under the one for body, which
  // is at index 1.
  EXPECT_EQ(followers[2]->GetTransform()->Parent(), followers[1]->GetTransform());
  EXPECT_EQ(followers[2]->Owner()->Name(), "arm");
  EXPECT_EQ(utility->FindFollower("arm"), followers[2]);
  // The puppet stands at x 5 and the arm's offset of 100 skeleton units adds one world unit.
  EXPECT_NEAR(followers[2]->GetTransform()->Position().x, 6, kTol);

  // Eleven steps make 1.1 s, past the end of lift, which does not loop and so stays at 90 degrees.
  for (int i = 0; i < 11; ++i)
    engine.Step(0.1f); // the arm turns a quarter
  const engine::Transform* arm = followers[2]->GetTransform();
  EXPECT_NEAR(arm->Position().x, 6, kTol);
  EXPECT_NEAR(arm->EulerAngles().z, 90, 0.01f);
  // A point one unit along the arm's x lies above it.
  const Vec3 tip = arm->TransformPoint({1, 0, 0});
  // Turned by 90 degrees, the local point (1, 0) becomes (0, 1), so the tip keeps x 6 and rises to
  // y 1.
  EXPECT_NEAR(tip.x, 6, kTol);
  EXPECT_NEAR(tip.y, 1, kTol);

  // Spawning again adds nothing.
  ASSERT_TRUE(utility->SpawnBoneHierarchy());
  EXPECT_EQ(utility->Followers().size(), 3u);
}

TEST_F(SkeletonComponentTest, AStandaloneFollowerFindsItsSkeletonAboveIt) {
  SkeletonAnimation* puppet = Puppet("Puppet", "lift", false);
  // Scaling the puppet doubles the arm's offset of one unit, which is why the badge is expected at
  // x 2.
  puppet->GetTransform()->SetLocalScale({2, 2, 1});
  auto* child = scene->CreateGameObject("Badge", puppet->GetTransform());
  // No skeleton is assigned to this follower; it has to find the one on its parent object.
  auto* follower = child->AddComponent<BoneFollower>();
  follower->SetBoneName("arm");
  for (int i = 0; i < 11; ++i)
    engine.Step(0.1f);
  EXPECT_NEAR(child->GetTransform()->Position().x, 2, kTol);
  EXPECT_NEAR(child->GetTransform()->Position().y, 0, kTol);
  follower->SetBoneName("nope");
  // Moved by hand after the name change, so that staying at 9 shows the follower no longer writes
  // the position.
  child->GetTransform()->SetPosition({9, 9, 0});
  engine.Step(0.1f);
  EXPECT_NEAR(child->GetTransform()->Position().x, 9, kTol); // a missing bone leaves it
}

TEST_F(SkeletonComponentTest, TemplatesAuthorTheSkeletonComponents) {
  RegisterSkeletonComponents();
  RegisterSkeletonComponents(); // again: no second registration
  // The template lists a SkeletonRenderer although SkeletonAnimation brings its own. The sorting
  // order and mask interaction are authored on the animation and must reach the renderer.
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Actor", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Puppet", "initialSkinName": "Green",
         "animationName": "lift", "loop": true, "timeScale": 1.5, "sortingOrder": 4,
         "maskInteraction": "VisibleInsideMask"},
        {"type": "SkeletonRenderer", "sortingLayerName": "Default"},
        {"type": "BoneFollowerUtility"}],
        "children": [{"name": "Badge", "components": [{"type": "BoneFollower", "skeleton": "", "boneName": "arm",
                                                       "followRotation": false}]}]})"),
                                       "test");
  ASSERT_TRUE(templ);
  // Capturing starts before the template is instantiated, so a complaint from any authored field
  // would be counted.
  LogCapture log;
  GameObject* actor = engine::Templates::Instantiate(*templ);
  ASSERT_TRUE(actor);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  auto* puppet = actor->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(puppet && puppet->Valid());
  EXPECT_EQ(puppet->GetSkeleton()->GetSkin()->Name(), "Green");
  EXPECT_FLOAT_EQ(puppet->TimeScale(), 1.5f);
  // The renderer entry has to configure the one added with the animation; a second renderer would
  // draw the puppet twice.
  EXPECT_EQ(actor->GetComponents<SkeletonRenderer>().size(), 1u);
  EXPECT_EQ(puppet->Renderer()->SortingOrder(), 4);
  EXPECT_EQ(puppet->Renderer()->MaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
  auto* badge = actor->GetTransform()->Find("Badge")->Owner()->GetComponent<BoneFollower>();
  ASSERT_TRUE(badge);
  // The badge's follower resolves to the puppet on the parent object.
  EXPECT_EQ(badge->GetSkeletonAnimation(), puppet);
  EXPECT_FALSE(badge->FollowRotation());
}

// Real pixels through the SDL software renderer.
class SkeletonPixelTest : public testsupport::OffscreenPixelTest {
protected:
  void SetUp() override {
    // A fatal failure in the base SetUp would return from that function only. The wrapper makes
    // this one stop as well, before it uses a renderer that may not exist.
    ASSERT_NO_FATAL_FAILURE(testsupport::OffscreenPixelTest::SetUp());
    MountPuppet();
    // Loaded with the renderer alive: its textures are the SDL backend's.
    asset = SkeletonDataAsset::Load("Skeletons/Puppet");
    ASSERT_TRUE(asset);
  }
  // Lets go of the asset while the base fixture's renderer, which its textures belong to, still
  // exists.
  void TearDown() override { asset.reset(); }

  // Sets no animation, so the puppet keeps its setup pose and the pixel positions in the tests
  // stay fixed.
  SkeletonAnimation* Puppet(Vec3 position) {
    auto* object = scene->CreateGameObject("Puppet");
    object->GetTransform()->SetPosition(position);
    auto* puppet = object->AddComponent<SkeletonAnimation>();
    puppet->SetSkeletonDataAsset(asset);
    puppet->Initialize();
    return puppet;
  }

  std::shared_ptr<SkeletonDataAsset> asset;
  testsupport::EngineState state_;
};

using Rgba = std::array<int, 4>;
// Blue is what the frame shows where nothing is drawn, so expecting kBlue means expecting an empty
// spot.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(SkeletonPixelTest, RegionsAndMeshesDrawWhereTheirBonesAre) {
  SkeletonAnimation* puppet = Puppet({1, 0, 0});
  // The flag slot has no attachment in the setup pose, so the mesh has to be shown explicitly.
  ASSERT_TRUE(puppet->GetSkeleton()->SetAttachment("flag", "flag"));
  Image image = Frame();
  // The square spans x 410..510, y 590..690; the flag's triangle starts at the arm (x 560).
  EXPECT_EQ(At(image, 460, 640), kRed);
  EXPECT_EQ(At(image, 412, 592), kRed);
  EXPECT_EQ(At(image, 405, 640), kBlue);
  EXPECT_EQ(At(image, 515, 640), kBlue);
  // This lies 10 pixels along both sides from the triangle's corner at (560, 640), well inside its
  // 100-pixel legs.
  EXPECT_EQ(At(image, 570, 650), kGreen);
  // At 90 pixels along both sides the point is within the triangle's bounding box but past its
  // long side, since 90 + 90 exceeds 100. A mesh drawn as a rectangle would show green here.
  EXPECT_EQ(At(image, 650, 730), kBlue); // beyond the triangle's long side

  // A skin changes the picture; the skeleton's colour tints it.
  ASSERT_TRUE(puppet->GetSkeleton()->SetSkin("Green"));
  // Puts the slots back to their setup attachments, which shows the new skin's square and also
  // removes the flag set by hand above.
  puppet->GetSkeleton()->SetSlotsToSetupPose();
  image = Frame();
  EXPECT_EQ(At(image, 460, 640), kGreen);
  EXPECT_EQ(At(image, 570, 650), kBlue); // the slots' setup pose has no flag
  // An alpha of 0 makes the whole skeleton invisible, so the background shows through.
  puppet->GetSkeleton()->SetColor({1, 1, 1, 0});
  image = Frame();
  EXPECT_EQ(At(image, 460, 640), kBlue);
}

// The shader's flash and black tint, from the renderer's block or else the shared material.
// The red square's slot has a blue dark colour: tinting black adds blue where red has none.
TEST_F(SkeletonPixelTest, FlashAndTintBlackShadeThePicture) {
  struct Case {
    const char* name;
    float blockFlash; // below 0: not set in the block
    // Below 0 the value is left out of the block, as with blockFlash, so the shared material
    // decides.
    int blockTintBlack;
    float materialFlash;
    Rgba expected;
  };
  // A flash blends each channel towards white: at 0.5 a channel of 0 becomes about 128 and 255
  // stays. Tinting black comes first and turns red into (255, 0, 255), which half a flash then
  // makes (255, 128, 255). In the last row a 0 that is set in the block still beats the material's
  // 1.
  const Case cases[] = {
      {"plain", -1, -1, 0, {255, 0, 0, 255}},
      {"full flash is white", 1, -1, 0, {255, 255, 255, 255}},
      {"half flash", 0.5f, -1, 0, {255, 128, 128, 255}},
      {"tint black adds the dark colour", -1, 1, 0, {255, 0, 255, 255}},
      {"tint black then half flash", 0.5f, 1, 0, {255, 128, 255, 255}},
      {"the material flashes every renderer", -1, -1, 1, {255, 255, 255, 255}},
      {"the block wins over the material", 0, 0, 1, {255, 0, 0, 255}},
  };
  SkeletonAnimation* puppet = Puppet({1, 0, 0});
  const int flashId = engine::Material::PropertyToId("_FlashAmount");
  const int tintBlackId = engine::Material::PropertyToId("_TintBlack");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty block and sets it even if nothing was added, so no value from
    // the previous case stays on the renderer.
    engine::MaterialPropertyBlock block;
    if (c.blockFlash >= 0) block.SetFloat(flashId, c.blockFlash);
    if (c.blockTintBlack >= 0) block.SetInt(tintBlackId, c.blockTintBlack);
    puppet->Renderer()->SetPropertyBlock(block);
    // The material outlives the loop pass, so its flash is written in every case, with 0 where it
    // should have no effect.
    asset->Materials().front()->SetFloat(flashId, c.materialFlash);
    const Image image = Frame();
    const Rgba got = At(image, 460, 640);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(got[i], c.expected[i], 2) << "channel " << i;
    EXPECT_EQ(At(image, 405, 640), kBlue); // nothing leaks around the picture
  }
}

TEST_F(SkeletonPixelTest, SortingOrderPutsOneSkeletonInFrontOfAnother) {
  SkeletonAnimation* back = Puppet({0, 0, 0});
  SkeletonAnimation* front = Puppet({0.5f, 0, 0});
  ASSERT_TRUE(front->GetSkeleton()->SetSkin("Green"));
  // The back puppet still has the default order, so -1 puts this one behind it.
  front->Renderer()->SetSortingOrder(-1);
  Image image = Frame();
  // The squares span x 310..410 and 360..460, so 380 lies in both and shows whichever is drawn
  // last.
  EXPECT_EQ(At(image, 380, 640), kRed); // the overlap: red is in front
  back->Renderer()->SetSortingOrder(-2);
  image = Frame();
  EXPECT_EQ(At(image, 380, 640), kGreen);
}

TEST_F(SkeletonPixelTest, AMaskedSkeletonShowsOnlyInsideTheMask) {
  SkeletonAnimation* puppet = Puppet({0, 0, 0});
  puppet->Renderer()->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  Image image = Frame();
  EXPECT_EQ(At(image, 360, 640), kBlue); // no mask: nothing shows
  auto* maskObject = scene->CreateGameObject("Mask");
  maskObject->GetTransform()->SetPosition({0.5f, 0, 0});
  // The mask covers x 360..460 and the square 310..410. They overlap from 360 to 410, so 390 shows
  // red while 330 stays hidden.
  maskObject->AddComponent<engine::SpriteMask>()->SetSize({1, 1});
  image = Frame();
  EXPECT_EQ(At(image, 330, 640), kBlue);
  EXPECT_EQ(At(image, 390, 640), kRed);
}

TEST_F(SkeletonPixelTest, TheInterfaceVariantDrawsItsRegionsInItsCanvas) {
  auto* canvasObject = scene->CreateGameObject("Canvas");
  canvasObject->AddComponent<engine::ui::Canvas>();
  auto* object = scene->CreateGameObject("Preview", canvasObject->GetTransform());
  auto* graphic = object->AddComponent<SkeletonGraphic>();
  graphic->SetSkeletonDataAsset(asset);
  graphic->SetInitialSkinName("Green");
  graphic->SetStartingAnimation("lift");
  graphic->Initialize();
  ASSERT_TRUE(graphic->Valid());
  object->GetTransform()->SetLocalPosition({0, 0, 0}); // the canvas centre, (360, 640)
  // Adds a mesh on purpose: this variant draws regions only and has to warn about the flag instead
  // of drawing it.
  ASSERT_TRUE(graphic->GetSkeleton()->SetAttachment("flag", "flag"));
  // Created before the frame, because the warning is raised while drawing.
  LogCapture log;
  Image image = Frame();
  // One unit is 100 canvas pixels: the square spans 310..410.
  EXPECT_EQ(At(image, 360, 640), kGreen);
  EXPECT_EQ(At(image, 305, 640), kBlue);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "region attachments only"));
  std::vector<engine::ui::Graphic::Quad> quads;
  graphic->BuildQuads(quads);
  // Only the square yields a quad; the mesh flag and the bounding box add none.
  EXPECT_EQ(quads.size(), 1u);
  // It runs its own animation.
  engine.Step(0.1f);
  // The earlier Frame already advanced the animation by 1/60 s, which is why it is added to the
  // 0.1 s step.
  EXPECT_NEAR(graphic->GetAnimationState()->GetCurrent(0)->TrackTime(), 0.1f + 1.0f / 60, kTol);
}

} // namespace
