// The graphics of level actors over real engine renderers: sorting, masks, alpha, skins,
// bounds, bone points and visibility through the camera.
#include <memory>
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
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/runtime/actors/NullParts.h"
#include "level/runtime/actors/graphics/AimGraphic.h"
#include "level/runtime/actors/graphics/BridgeGraphic.h"
#include "level/runtime/actors/graphics/PrefabGraphic.h"
#include "level/runtime/actors/graphics/SkeletalGraphic.h"
#include "level/runtime/actors/graphics/SpriteGraphic.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"
#include "level/runtime/actors/graphics/UIImageGraphic.h"
#include "level/runtime/actors/graphics/UISkeletalGraphic.h"
#include "level/runtime/actors/graphics/WorldSpaceUIGraphic.h"
#include "level/runtime/world/SkeletalWorldView.h"
#include "support/MathExpect.h"
#include "support/Names.h"
#include "support/ProcessState.h"

namespace level {
namespace {

using engine::Color;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::SpriteMaskInteraction;
using engine::SpriteRenderer;
using engine::Vec3;
using engine::skeleton::SkeletonAnimation;
using engine::skeleton::SkeletonDataAsset;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testsupport::ExpectNear;

using testsupport::NamesOf;

// Gives each test an engine with one active scene and an orthographic main camera, plus helpers
// that make sprites and skeletons in that scene. Members are destroyed in reverse order, so the
// renderer goes before the engine it was built on.
class ActorGraphicTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tests sort into these layers by name, and a renderer that is not told otherwise reports
    // Default, so all three names have to exist before objects are made.
    engine::SortingLayers::SetNames({"Background", "Default", "Foreground"});
    scene = engine.Scenes().CreateScene("Level");
    engine.Scenes().SetActiveScene(scene);
    GameObject* cameraObject = scene->CreateGameObject("Main Camera");
    cameraObject->SetTag(engine::Camera::MainCameraTag);
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    // The size is half the view's height, so 5 gives a view 10 units high. The visibility tests
    // take their limits from this number.
    camera->SetOrthographicSize(5);
  }
  // `widthUnits` x `heightUnits` world units at 100 pixels a unit.
  std::shared_ptr<engine::Sprite> Box(float widthUnits, float heightUnits, engine::Vec2 pivot = {0.5f, 0.5f}) {
    // Units become whole pixels and fractions are cut off: Box(4, 2) makes a 400 x 200 texture.
    const int w = static_cast<int>(widthUnits * 100), h = static_cast<int>(heightUnits * 100);
    // Four bytes per pixel, all at 255, so the box is opaque white. A 1 x 1 unit box needs 100 *
    // 100 * 4 = 40000 bytes.
    engine::Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
    return engine::Sprite::Create("box", renderer->Backend().CreateTexture(image, engine::TextureFilter::Nearest),
                                  engine::RectF{0, 0, static_cast<float>(w), static_cast<float>(h)}, pivot);
  }
  // The position is a world position even under a parent, because it is set after the object has
  // been attached. Each sprite starts as a box of 1 x 1 units with its pivot in the middle.
  SpriteRenderer* SpriteAt(const std::string& name, Vec3 position, engine::Transform* parent = nullptr, int order = 0) {
    GameObject* object = scene->CreateGameObject(name, parent);
    object->GetTransform()->SetPosition(position);
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Box(1, 1));
    sprite->SetSortingOrder(order);
    return sprite;
  }
  // The asset is set before Initialize, which builds the skeleton from it. Two heroes made this
  // way have separate skeletons but share the materials of the one asset.
  SkeletonAnimation* Hero(const std::string& name) {
    GameObject* object = scene->CreateGameObject(name);
    auto* animation = object->AddComponent<SkeletonAnimation>();
    animation->SetSkeletonDataAsset(SkeletonDataAsset::Load("Skeletons/Hero"));
    animation->Initialize(true);
    return animation;
  }

  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer =
      std::make_unique<engine::Renderer>(engine, std::make_unique<engine::NullRenderBackend>());
  engine::Scene* scene = nullptr;
  engine::Camera* camera = nullptr;
  testsupport::ProcessState state_;
};

TEST_F(ActorGraphicTest, SpriteGraphicSortsMasksAndFadesItsRenderer) {
  SpriteRenderer* sprite = SpriteAt("Cat", {0, 0, 0});
  sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
  SpriteGraphic graphic(sprite->GetTransform(), sprite);

  graphic.SetSortingOrder(7);
  graphic.SetSortingLayer("Foreground");
  EXPECT_EQ(sprite->SortingOrder(), 7);
  EXPECT_EQ(graphic.GetSortingOrder(), 7);
  EXPECT_EQ(sprite->SortingLayerName(), "Foreground");

  graphic.SetAlpha(0.25f);
  // The colour set above has three different channels, so an alpha change that also touched or
  // swapped red, green or blue would show.
  EXPECT_EQ(sprite->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.25f})) << "only the alpha changes";

  graphic.AllowMask(true);
  EXPECT_EQ(sprite->MaskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
  graphic.AllowMask(false);
  EXPECT_EQ(sprite->MaskInteraction(), SpriteMaskInteraction::None);

  struct Case {
    MaskMode mode;
    SpriteMaskInteraction expected;
  };
  // Outside comes up a second time so that the last case has something to clear: 7 is no mode of
  // the enum, and it has to end in None instead of leaving the previous setting in place.
  for (const Case& c : {Case{MaskMode::Inside, SpriteMaskInteraction::VisibleInsideMask},
                        Case{MaskMode::Outside, SpriteMaskInteraction::VisibleOutsideMask},
                        Case{MaskMode::None, SpriteMaskInteraction::None},
                        Case{MaskMode::Outside, SpriteMaskInteraction::VisibleOutsideMask},
                        Case{static_cast<MaskMode>(7), SpriteMaskInteraction::None}}) {
    graphic.SetMaskMode(c.mode);
    EXPECT_EQ(sprite->MaskInteraction(), c.expected) << static_cast<int>(c.mode);
  }

  LogCapture log;
  graphic.ChangeSkin("Ninja");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Sprite Graphic does not have skin"));
  // An empty name matches every bone of a skeletal graphic, so an empty result here means that a
  // sprite has no points at all.
  EXPECT_THAT(graphic.FindPoints(""), IsEmpty());
}

TEST_F(ActorGraphicTest, SpriteBoundsAreHalfTheDrawnBoxCentredOnTheRoot) {
  GameObject* root = scene->CreateGameObject("Root");
  auto* sprite = root->AddComponent<SpriteRenderer>();
  sprite->SetSprite(Box(4, 2));
  SpriteGraphic graphic(root->GetTransform(), sprite);
  EXPECT_EQ(graphic.GetBounds().center, Vec3(0, 0, 0));
  // The drawn box is 4 x 2, and the graphic reports half of that on both axes, 2 x 1. Callers that
  // need the drawn size have to allow for this.
  EXPECT_EQ(graphic.GetBounds().size, Vec3(2, 1, 0));

  // Drawn to the upper right of its origin, the box still sits on the root.
  sprite->SetSprite(Box(4, 2, {0, 0}));
  root->GetTransform()->SetPosition({3, 1, 0});
  // With its pivot at the lower left, the box is drawn around {3 + 2, 1 + 1}, that is {5, 2}. The
  // reported centre is still the root at {3, 1}, so the pivot plays no part.
  ExpectNear(graphic.GetBounds().center, {3, 1, 0});
  ExpectNear(graphic.GetBounds().size, {2, 1, 0});
}

TEST_F(ActorGraphicTest, SpritesAreVisibleWhileTheirBoxTouchesTheView) {
  // The view is 10 units high and 5.625 wide around the origin.
  struct Case {
    float x;
    bool visible;
  };
  // The right edge of the view is at 2.8125. A box one unit wide at 3.2 begins at 2.7 and still
  // touches; at 3.4 it begins at 2.9 and is out. The test uses the drawn box: the halved bounds
  // would begin at 2.95 for 3.2 and fail the second case.
  for (const Case& c : {Case{0, true}, Case{3.2f, true}, Case{3.4f, false}, Case{-10, false}}) {
    SpriteRenderer* sprite = SpriteAt("Cat", {c.x, 0, 0});
    SpriteGraphic graphic(sprite->GetTransform(), sprite);
    EXPECT_EQ(graphic.IsFullyVisible(camera), c.visible) << c.x;
    // A null camera is accepted and answers false, also for the sprites that the real camera sees.
    EXPECT_FALSE(graphic.IsFullyVisible(nullptr));
  }
}

TEST_F(ActorGraphicTest, PrefabGraphicAddsOrdersToEachActiveSprite) {
  GameObject* root = scene->CreateGameObject("Ground");
  SpriteRenderer* back = SpriteAt("Back", {0, 0, 0}, root->GetTransform(), 1);
  // Front sits under Back rather than directly under the root, so the graphic has to search the
  // whole subtree to find it.
  SpriteRenderer* front = SpriteAt("Front", {0, 0, 0}, back->GetTransform(), 3);
  SpriteRenderer* hidden = SpriteAt("Hidden", {0, 0, 0}, root->GetTransform(), 5);
  hidden->Owner()->SetActive(false);
  PrefabGraphic graphic(root->GetTransform());
  ASSERT_EQ(graphic.Sprites().size(), 2u) << "inactive sprites are left out";

  graphic.SetSortingOrder(10);
  // The order is added to what each sprite already has: 1 + 10 = 11 for Back and 3 + 10 = 13 for
  // Front. This keeps the sprites' order among themselves.
  EXPECT_EQ(back->SortingOrder(), 11);
  EXPECT_EQ(front->SortingOrder(), 13);
  graphic.SetSortingOrder(10);
  // A repeated call adds again, 11 + 10 = 21, unlike SpriteGraphic, where the value is simply set.
  // Calling this twice with one order is therefore not the same as calling it once.
  EXPECT_EQ(back->SortingOrder(), 21);
  EXPECT_EQ(front->SortingOrder(), 23);
  EXPECT_EQ(hidden->SortingOrder(), 5);

  graphic.SetSortingLayer("Background");
  graphic.SetMaskMode(MaskMode::Outside);
  graphic.SetAlpha(0.5f);
  for (SpriteRenderer* sprite : {back, front}) {
    EXPECT_EQ(sprite->SortingLayerName(), "Background");
    EXPECT_EQ(sprite->MaskInteraction(), SpriteMaskInteraction::VisibleOutsideMask);
    // Alpha is replaced, not added or multiplied as an offset, so both sprites end at the same
    // 0.5.
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
  }
  graphic.AllowMask(true);
  EXPECT_EQ(front->MaskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(hidden->SortingLayerName(), "Default");

  LogCapture log;
  graphic.ChangeSkin("Ninja");
  std::size_t skinLines = 0;
  // The comparison adds 1 for each matching line, so other log output does not disturb the count.
  // The inactive sprite contributes none.
  for (const auto& line : log.Lines())
    skinLines += line.text == "Sprite Graphic does not have skin";
  EXPECT_EQ(skinLines, 2u) << "one line per sprite";
  EXPECT_THAT(graphic.FindPoints(""), IsEmpty());
}

TEST_F(ActorGraphicTest, PrefabBoundsHalveABoxHoldingAUnitBoxAndEverySprite) {
  GameObject* root = scene->CreateGameObject("Prop");
  root->GetTransform()->SetPosition({1, 0, 0});
  SpriteRenderer* side = SpriteAt("Side", {4, 0, 0}, root->GetTransform());
  side->SetSprite(Box(2, 2));
  PrefabGraphic graphic(root->GetTransform());
  // The sprite's own bounds span x 3.5..4.5; with the unit box at the root, 0.5..4.5.
  ExpectNear(graphic.GetBounds().center, {1, 0, 0});
  // The joined box runs from 0.5 to 4.5 in x, 4 units, and is 1 unit in y and z; halving gives 2,
  // 0.5 and 0.5. The centre is the root's {1, 0, 0}, not the joined box's middle at x = 2.5.
  ExpectNear(graphic.GetBounds().size, {2, 0.5f, 0.5f});

  PrefabGraphic empty(scene->CreateGameObject("Empty")->GetTransform());
  // Without sprites the unit box is all there is, and halving it gives 0.5 on each axis, so an
  // empty prefab still has a size.
  ExpectNear(empty.GetBounds().size, {0.5f, 0.5f, 0.5f});
}

TEST_F(ActorGraphicTest, PrefabIsVisibleOnlyWhenEverySpriteIs) {
  GameObject* root = scene->CreateGameObject("Prop");
  SpriteAt("Near", {0, 0, 0}, root->GetTransform());
  SpriteRenderer* far = SpriteAt("Far", {0, 0, 0}, root->GetTransform());
  PrefabGraphic graphic(root->GetTransform());
  EXPECT_TRUE(graphic.IsFullyVisible(camera));
  // One sprite out of view is enough to make the whole prefab count as not visible, although Near
  // has not moved.
  far->GetTransform()->SetPosition({20, 0, 0});
  EXPECT_FALSE(graphic.IsFullyVisible(camera));
  EXPECT_TRUE(PrefabGraphic(scene->CreateGameObject("Empty")->GetTransform()).IsFullyVisible(camera))
      << "no sprites: nothing is out of view";
}

TEST_F(ActorGraphicTest, GraphicsWithoutAVisualAnswerTheZeroBoxAndAreNeverVisible) {
  GameObject* root = scene->CreateGameObject("Root");
  // The root is moved off the origin so that a graphic which reported its root's position as the
  // centre would not pass for the zero box.
  root->GetTransform()->SetPosition({2, 3, 0});
  auto* image = root->AddComponent<engine::ui::Image>();
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  TransformGraphic plain(root->GetTransform());
  UIImageGraphic imageGraphic(root->GetTransform(), image);
  AimGraphic aim(root->GetTransform(), image);
  WorldSpaceUIGraphic canvasGraphic(root->GetTransform(), canvas);
  // NullGraphic is reached through a shared instance and is checked by the same rules as the real
  // graphics, so callers can use it in place of one without a null test.
  for (IGraphic* graphic : std::vector<IGraphic*>{&plain, &imageGraphic, &aim, &canvasGraphic, &NullGraphic::Value()}) {
    EXPECT_EQ(graphic->GetBounds(), Bounds{});
    EXPECT_THAT(graphic->FindPoints(""), IsEmpty());
    EXPECT_FALSE(graphic->IsFullyVisible(camera));
    LogCapture log;
    graphic->ChangeSkin("Ninja");
    // These graphics ignore a skin change silently, whereas sprite and line graphics log an Info
    // line.
    EXPECT_TRUE(log.Lines().empty());
  }
  EXPECT_EQ(plain.GraphicRoot(), root->GetTransform());
  EXPECT_EQ(NullGraphic::Value().GraphicRoot()->Owner()->Name(), "FakeRoot");
}

TEST_F(ActorGraphicTest, UIImagesFadeAndWorldCanvasesSort) {
  GameObject* root = scene->CreateGameObject("Root");
  auto* image = root->AddComponent<engine::ui::Image>();
  image->SetColor({0.1f, 0.2f, 0.3f, 1});
  UIImageGraphic graphic(root->GetTransform(), image);
  graphic.SetAlpha(0.4f);
  EXPECT_EQ(image->GetColor(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  // Nothing is asserted for the order and the mask: an image graphic has to accept both calls
  // without failing.
  graphic.SetSortingOrder(9);
  graphic.SetMaskMode(MaskMode::Inside);

  auto* canvas = scene->CreateGameObject("Canvas")->AddComponent<engine::ui::Canvas>();
  canvas->SetRenderMode(engine::ui::Canvas::RenderMode::WorldSpace);
  WorldSpaceUIGraphic canvasGraphic(canvas->GetTransform(), canvas);
  canvasGraphic.SetSortingOrder(12);
  canvasGraphic.SetSortingLayer("Foreground");
  EXPECT_EQ(canvas->SortingOrder(), 12);
  EXPECT_EQ(canvas->SortingLayerName(), "Foreground");
}

TEST_F(ActorGraphicTest, AimMasksEverySpriteUnderItsRoot) {
  GameObject* root = scene->CreateGameObject("Aim");
  // The root's own sprite is included on purpose, because the mask has to reach the root, its
  // child and its grandchild alike.
  auto* own = root->AddComponent<SpriteRenderer>();
  SpriteRenderer* child = SpriteAt("Dot", {0, 0, 0}, root->GetTransform());
  SpriteRenderer* grandchild = SpriteAt("Ring", {0, 0, 0}, child->GetTransform());
  auto* image = scene->CreateGameObject("Crosshair", root->GetTransform())->AddComponent<engine::ui::Image>();
  AimGraphic graphic(root->GetTransform(), image);
  graphic.AllowMask(true);
  for (SpriteRenderer* sprite : {own, child, grandchild})
    EXPECT_EQ(sprite->MaskInteraction(), SpriteMaskInteraction::VisibleInsideMask);
  graphic.SetMaskMode(MaskMode::Outside);
  // AllowMask is the one call that changes an aim's masks. SetMaskMode leaves them at
  // VisibleInsideMask, so the two calls cannot replace each other here as they do on a sprite.
  EXPECT_EQ(own->MaskInteraction(), SpriteMaskInteraction::VisibleInsideMask) << "the mode is not the aim's";
  graphic.AllowMask(false);
  for (SpriteRenderer* sprite : {own, child, grandchild})
    EXPECT_EQ(sprite->MaskInteraction(), SpriteMaskInteraction::None);
  graphic.SetAlpha(0.3f);
  // Fading goes to the image and masking to the sprites: the graphic splits its work between the
  // two kinds of visual.
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.3f);
}

TEST_F(ActorGraphicTest, BridgeGraphicDrivesItsLine) {
  GameObject* root = scene->CreateGameObject("Graphic");
  auto* line = scene->CreateGameObject("Rope", root->GetTransform())->AddComponent<engine::LineRenderer>();
  line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
  line->SetStartColor({1, 0, 0, 1});
  line->SetEndColor({0, 0, 1, 1});
  BridgeGraphic graphic(root->GetTransform(), line);

  graphic.SetSortingOrder(4);
  graphic.SetSortingLayer("Foreground");
  EXPECT_EQ(line->SortingOrder(), 4);
  EXPECT_EQ(line->SortingLayerName(), "Default") << "the line keeps its layer";
  graphic.SetAlpha(0.5f);
  // Both ends of the line get the new alpha and keep their own colour, so the gradient from red to
  // blue survives the fade.
  EXPECT_EQ(line->StartColor(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(line->EndColor(), (Color{0, 0, 1, 0.5f}));
  LogCapture log;
  graphic.ChangeSkin("Ninja");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Line Graphic does not have skin"));

  EXPECT_TRUE(graphic.IsFullyVisible(camera));
  // The line's points decide visibility: x from 10 to 12 lies wholly past the view's right edge at
  // 2.8125.
  line->SetPositions({{10, 0, 0}, {12, 0, 0}});
  EXPECT_FALSE(graphic.IsFullyVisible(camera));
  // A line has no bounds to offer even though it can answer whether it is visible, so the zero box
  // must not be read as out of view.
  EXPECT_EQ(graphic.GetBounds(), Bounds{});
}

TEST_F(ActorGraphicTest, SkeletalGraphicSortsSkinsAndFindsBonePoints) {
  SkeletonAnimation* hero = Hero("Graphic");
  ASSERT_TRUE(hero->Valid());
  engine::Transform* root = hero->GetTransform();
  SkeletalGraphic graphic(root, hero, hero->Renderer());

  graphic.SetSortingOrder(6);
  graphic.SetSortingLayer("Foreground");
  EXPECT_EQ(hero->Renderer()->SortingOrder(), 6);
  EXPECT_EQ(hero->Renderer()->SortingLayerName(), "Foreground");

  // A slot emptied by hand comes back with the new skin's setup pose.
  engine::skeleton::Skeleton* skeleton = hero->GetSkeleton();
  ASSERT_TRUE(skeleton->SetAttachment("eyes", ""));
  graphic.ChangeSkin("Ninja");
  ASSERT_NE(skeleton->GetSkin(), nullptr);
  EXPECT_EQ(skeleton->GetSkin()->Name(), "Ninja");
  ASSERT_NE(skeleton->FindSlot("eyes")->GetAttachment(), nullptr);
  EXPECT_EQ(skeleton->FindSlot("eyes")->GetAttachment()->Name(), "eyes_open");

  const Color before = skeleton->GetColor();
  graphic.SetAlpha(0);
  // Alpha 0 is the strongest case: a skeleton stays as it was even when asked to vanish, so hiding
  // one needs some other means.
  EXPECT_EQ(skeleton->GetColor(), before) << "fading a skeleton changes nothing";

  root->SetPosition({2, 1, 0});
  root->SetLocalScale({2, 2, 1});
  const auto points = graphic.FindPoints("arm_");
  EXPECT_THAT(NamesOf(points), ElementsAre("arm_l", "arm_r"));
  const engine::skeleton::Bone* arm = skeleton->FindBone("arm_l");
  // The local position is the bone's offset from its parent bone, while the world position comes
  // from the bone's place in the whole skeleton. The two start from different values, so one
  // cannot be computed from the other through the root alone.
  ExpectNear(points[0].LocalPosition(), {arm->X(), arm->Y(), 0});
  // The root's scale is applied before its offset: a bone at x = 1 in the skeleton lands at 2 + 2
  // * 1 = 4.
  ExpectNear(points[0].Position(), {2 + 2 * arm->WorldX(), 1 + 2 * arm->WorldY(), 0});
  EXPECT_EQ(graphic.FindPoints("").size(), skeleton->Bones().size());
  EXPECT_THAT(graphic.FindPoints("wing"), IsEmpty());
}

TEST_F(ActorGraphicTest, SkeletalMasksStencilTheSharedMaterialsApartFromTheRendererMode) {
  SkeletonAnimation* first = Hero("First");
  SkeletalGraphic firstGraphic(first->GetTransform(), first, first->Renderer());
  const auto& materials = first->Renderer()->SharedMaterials();
  ASSERT_FALSE(materials.empty());
  const int ref = engine::ShaderProperties::PropertyToId("_StencilRef");
  const int comp = engine::ShaderProperties::PropertyToId("_StencilComp");
  // Constructing the graphic already writes to the material, which is why a comparison is set
  // before any mask call.
  EXPECT_EQ(materials[0]->GetInt(comp), engine::StencilCompare::Always) << "made unmasked";

  firstGraphic.AllowMask(true);
  EXPECT_EQ(materials[0]->GetInt(ref), 1);
  EXPECT_EQ(materials[0]->GetInt(comp), engine::StencilCompare::Equal);
  // The effective interaction follows the stencil on the material, while MaskInteraction reports
  // the renderer's own setting. The checks below keep the two apart.
  EXPECT_EQ(first->Renderer()->EffectiveMaskInteraction(), SpriteMaskInteraction::VisibleInsideMask);

  // Another skeleton of the same file shares the materials: making it unmasks the first.
  SkeletonAnimation* second = Hero("Second");
  ASSERT_EQ(second->Renderer()->SharedMaterials()[0], materials[0]);
  SkeletalGraphic secondGraphic(second->GetTransform(), second, second->Renderer());
  // Constructing a second graphic resets the shared comparison, so the mask that the first one had
  // turned on is lost. Masks have to be set after all graphics of one asset exist.
  EXPECT_EQ(materials[0]->GetInt(comp), engine::StencilCompare::Always);
  EXPECT_EQ(materials[0]->GetInt(ref), 1) << "the reference is left as it was";
  secondGraphic.AllowMask(true);
  firstGraphic.AllowMask(false);
  // The last call wins for both skeletons: the first graphic's false undoes the true that the
  // second had just asked for.
  EXPECT_EQ(second->Renderer()->EffectiveMaskInteraction(), SpriteMaskInteraction::None);

  firstGraphic.SetMaskMode(MaskMode::Outside);
  EXPECT_EQ(first->Renderer()->MaskInteraction(), SpriteMaskInteraction::VisibleOutsideMask);
  // The mode lives on each renderer, so it can differ between skeletons that share materials,
  // which AllowMask cannot offer.
  EXPECT_EQ(second->Renderer()->MaskInteraction(), SpriteMaskInteraction::None);
  EXPECT_EQ(materials[0]->GetInt(comp), engine::StencilCompare::Always) << "the mode leaves the stencil alone";
  firstGraphic.SetMaskMode(MaskMode::None);
  EXPECT_EQ(first->Renderer()->MaskInteraction(), SpriteMaskInteraction::None);
}

TEST_F(ActorGraphicTest, SkeletalIsFullyVisibleOnlyWithEveryVertexInView) {
  SkeletonAnimation* hero = Hero("Graphic");
  SkeletalGraphic graphic(hero->GetTransform(), hero, hero->Renderer());
  // With no vertices a test for all of them could pass without looking at anything, so the mesh
  // has to be filled first.
  ASSERT_FALSE(hero->Renderer()->MeshVertices().empty());
  EXPECT_TRUE(graphic.IsFullyVisible(camera));
  const Bounds box = graphic.GetBounds();
  EXPECT_GT(box.size.x, 0);
  EXPECT_GT(box.size.y, 0);

  // Half of it past the right edge of the view: the box still touches, the mesh is not inside.
  hero->GetTransform()->SetPosition({2.8125f, 0, 0});
  // The offset 2.8125 is half of the view's width of 5.625, which puts the skeleton's origin on
  // the right edge. A sprite in that place would count as visible, because touching is enough
  // there.
  EXPECT_FALSE(graphic.IsFullyVisible(camera));
  EXPECT_FALSE(graphic.IsFullyVisible(nullptr));
}

TEST_F(ActorGraphicTest, UISkeletalGraphicKeepsItsFirstBoundsAndFindsBones) {
  GameObject* canvasObject = scene->CreateGameObject("Canvas");
  canvasObject->AddComponent<engine::ui::RectTransform>();
  canvasObject->AddComponent<engine::ui::Canvas>();
  GameObject* pair = scene->CreateGameObject("Pair", canvasObject->GetTransform());
  pair->AddComponent<engine::ui::RectTransform>();
  pair->GetTransform()->SetPosition({5, 6, 0});
  auto* gift = pair->AddComponent<engine::skeleton::SkeletonGraphic>();
  gift->SetSkeletonDataAsset(SkeletonDataAsset::Load("Skeletons/GiftBox"));
  gift->Initialize(true);
  ASSERT_TRUE(gift->Valid());

  UISkeletalGraphic graphic(pair->GetTransform(), gift);
  pair->GetTransform()->SetPosition({0, 0, 0});
  // The bounds are taken once, in the constructor, and do not follow the root when it moves from
  // {5, 6, 0} to the origin. Their size is zero.
  EXPECT_EQ(graphic.GetBounds().center, Vec3(5, 6, 0)) << "where the root was when made";
  EXPECT_EQ(graphic.GetBounds().size, Vec3(0, 0, 0));
  // The name is matched as a prefix: lid starts with l, while glow, which just contains one, is
  // left out.
  EXPECT_THAT(NamesOf(graphic.FindPoints("l")), ElementsAre("lid"));
  graphic.ChangeSkin("default");
  ASSERT_NE(gift->GetSkeleton()->GetSkin(), nullptr);
  EXPECT_EQ(gift->GetSkeleton()->GetSkin()->Name(), "default");
  EXPECT_FALSE(graphic.IsFullyVisible(camera));
}

TEST_F(ActorGraphicTest, GraphicsOutliveTheirObjectsQuietly) {
  SpriteRenderer* sprite = SpriteAt("Cat", {0, 0, 0});
  SpriteGraphic spriteGraphic(sprite->GetTransform(), sprite);
  SkeletonAnimation* hero = Hero("Hero");
  SkeletalGraphic skeletal(hero->GetTransform(), hero, hero->Renderer());
  // Destruction happens at once, without a frame, so the graphics are left holding objects that
  // are already gone.
  engine::DestroyImmediate(sprite->Owner());
  engine::DestroyImmediate(hero->Owner());
  for (IGraphic* graphic : std::vector<IGraphic*>{&spriteGraphic, &skeletal}) {
    // The graphics notice that their objects have died and answer null, and the setters below have
    // to do nothing instead of touching a dead renderer.
    EXPECT_EQ(graphic->GraphicRoot(), nullptr);
    graphic->SetSortingOrder(3);
    graphic->SetAlpha(0.5f);
    graphic->AllowMask(true);
    graphic->SetMaskMode(MaskMode::Inside);
    EXPECT_EQ(graphic->GetBounds(), Bounds{});
    EXPECT_THAT(graphic->FindPoints(""), IsEmpty());
    EXPECT_FALSE(graphic->IsFullyVisible(camera));
  }
}

TEST_F(ActorGraphicTest, SkeletalWorldViewAnswersPointsFromItsBones) {
  SkeletonAnimation* hero = Hero("Mansion");
  // The view needs no wiring when it sits on the skeleton's object: it finds the animation there
  // and uses that object's transform as its root.
  auto* view = hero->Owner()->AddComponent<SkeletalWorldView>();
  EXPECT_EQ(view->Root(), hero->GetTransform());
  EXPECT_EQ(view->WorldRenderer(), hero);
  view->Root()->SetPosition({1, -2, 0});

  const WorldPoint head = view->FindPoint("head");
  const engine::skeleton::Bone* bone = hero->GetSkeleton()->FindBone("head");
  EXPECT_EQ(head.Name(), "head");
  ExpectNear(head.LocalPosition(), {bone->X(), bone->Y(), 0});
  ExpectNear(head.Position(), {1 + bone->WorldX(), -2 + bone->WorldY(), 0});
  EXPECT_THAT(NamesOf(view->FindPoints("leg_")), ElementsAre("leg_l", "leg_r"));
  EXPECT_TRUE(view->HasPoint("hip"));
  EXPECT_FALSE(view->HasPoint("Hip")) << "names match exactly";
  {
    // The inner scope ends the capture after the failed lookup. A name without a bone gives a null
    // point and an error, whereas HasPoint just answers false.
    LogCapture log;
    EXPECT_TRUE(view->FindPoint("wing").IsNull());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Point not found: wing"));
  }

  view->LoadRenderData(SkeletonDataAsset::Load("Skeletons/GiftBox"));
  EXPECT_TRUE(hero->Valid());
  // Loading replaces the skeleton, so points and bones taken before this call, such as bone above,
  // must not be used after it.
  EXPECT_FALSE(view->HasPoint("head")) << "the skeleton was built again from the new data";
  EXPECT_THAT(NamesOf(view->FindPoints("")), ElementsAre("root", "box", "lid", "glow"));

  view->SetName("Intro");
  EXPECT_EQ(hero->Owner()->Name(), "Intro");
}

TEST_F(ActorGraphicTest, SkeletalWorldViewWithoutASkeletonFindsNothing) {
  auto* view = scene->CreateGameObject("Empty")->AddComponent<SkeletalWorldView>();
  LogCapture log;
  EXPECT_TRUE(view->FindPoints("").empty());
  EXPECT_FALSE(view->HasPoint("head"));
  EXPECT_TRUE(view->FindPoint("head").IsNull());
  view->LoadRenderData(SkeletonDataAsset::Load("Skeletons/Hero"));
  // Two errors come from the four calls above, so at least two of them stay quiet, and loading
  // data without a renderer does not crash.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  // Pointed at a skeleton elsewhere, its points still go through the view's own transform.
  SkeletonAnimation* hero = Hero("Elsewhere");
  hero->GetTransform()->SetPosition({5, 0, 0});
  view->SetWorldRenderer(hero);
  const engine::skeleton::Bone* bone = hero->GetSkeleton()->FindBone("hip");
  // The skeleton's object stands at x = 5, yet the expected value has no 5 in it, because the view
  // itself is at the origin. A bone at x = 1 is reported at 1, not at 6.
  ExpectNear(view->FindPoint("hip").Position(), {bone->WorldX(), bone->WorldY(), 0});
}

} // namespace
} // namespace level
