/*
 * Renders UI trees through the real renderer into a backend that records instead of drawing, then
 * checks the recorded quads and textures. A test builds canvases, images or labels, calls Draw or
 * DrawnIds to render one frame, and reads positions, colours, texture areas and order from the
 * list. The quads are replaced with each frame, while created textures pile up over the whole
 * test, which lets the text tests count how often a label was rendered. The font library is also
 * tested directly, and one test runs without a renderer.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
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
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::Engine;
using engine::GameObject;
using engine::RectF;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAlignment;
using ::testing::ElementsAre;

// Has a size but no pixels, which is enough here because the tests compare rectangles and never
// sample the texture.
class FakeTexture final : public engine::Texture {
public:
  FakeTexture(int w, int h) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }

private:
  int w_, h_;
};

// Keeps what it was given: the images turned into textures and the frame's quads in order.
class RecordingBackend final : public engine::IRenderBackend {
public:
  std::shared_ptr<engine::Texture> CreateTexture(const engine::Image& image, engine::TextureFilter) override {
    images.push_back(image);
    return std::make_shared<FakeTexture>(image.width, image.height);
  }
  // The screen has the reference size, so one canvas pixel is one screen pixel and expected
  // rectangles need no scaling.
  int ScreenWidth() const override { return engine::ReferenceWidth; }
  int ScreenHeight() const override { return engine::ReferenceHeight; }
  // Clearing here keeps draws to the latest frame; images is left alone, so its size counts the
  // textures made so far.
  void BeginFrame(Color) override { draws.clear(); }
  void Draw(const DrawItem& item) override { draws.push_back(item); }
  void EndFrame() override {}
  bool ReadPixels(engine::Image&) override { return false; }

  std::vector<engine::Image> images;
  std::vector<DrawItem> draws;
};

// The smallest upright rectangle around the quad's corners. It does not depend on corner order,
// and for a rotated quad it is larger than the quad itself.
RectF Bounds(const DrawItem& item) {
  float minX = item.corners[0].x, maxX = minX, minY = item.corners[0].y, maxY = minY;
  for (Vec2 c : item.corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

::testing::AssertionResult Near(const RectF& a, const RectF& e, float tolerance = 1e-3f) {
  // The largest of the four differences decides, so one wrong edge fails the comparison even if
  // the other three match.
  const float d = std::max(
      {std::fabs(a.x - e.x), std::fabs(a.y - e.y), std::fabs(a.width - e.width), std::fabs(a.height - e.height)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height
                                       << ") is not (" << e.x << ", " << e.y << ", " << e.width << " x " << e.height
                                       << ")";
}

class UiDrawTest : public ::testing::Test {
protected:
  UiDrawTest() {
    // The raw pointer is taken before the move, as the renderer then owns the backend. It stays
    // valid for as long as renderer does, which is the whole test.
    auto owned = std::make_unique<RecordingBackend>();
    backend = owned.get();
    renderer = std::make_unique<engine::Renderer>(engine, std::move(owned));
  }

  // Without a parent the canvas stands at the top of the hierarchy; with one it becomes a nested
  // canvas when the parent is below another canvas.
  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr) {
    GameObject* object = engine::CreateGameObject(name, parent ? parent->GetTransform() : nullptr);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
  }
  // A colour quad; its red channel names it in the frame's list.
  Image* MakeImage(float id, GameObject* parent, RectF at = {0, 0, 100, 100}) {
    GameObject* object = engine::CreateGameObject("image", parent->GetTransform());
    auto* image = object->AddComponent<Image>();
    image->SetColor({id, 1, 1, 1});
    RectTransform* rect = image->GetRectTransform();
    // With both anchors and the pivot at the lower left, at reads directly as the image's
    // bottom-left corner and size within its parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({at.width, at.height});
    rect->SetAnchoredPosition({at.x, at.y});
    return image;
  }
  // Returns the backend's own list, not a copy. The next frame overwrites what an earlier
  // reference shows, so read it before drawing again or expect the newer frame.
  const std::vector<DrawItem>& Draw() {
    renderer->RenderFrame();
    return backend->draws;
  }
  // Renders a new frame on each call and lists the red channels in draw order, back to front.
  std::vector<float> DrawnIds() {
    std::vector<float> ids;
    for (const DrawItem& item : Draw())
      ids.push_back(item.color.r);
    return ids;
  }

  // Declared before renderer, so it is built first and destroyed last; the renderer is constructed
  // with it. The member shares its name with the namespace, but a name before :: is looked up only
  // among namespaces and types, so engine::Renderer still works.
  Engine engine;
  RecordingBackend* backend = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
};

// ---------------------------------------------------------------- order

TEST_F(UiDrawTest, ACanvasDrawsInHierarchyOrderChildrenAfterParents) {
  Canvas* canvas = MakeCanvas("c");
  Image* first = MakeImage(0.1f, canvas->Owner());
  MakeImage(0.2f, first->Owner());
  MakeImage(0.3f, canvas->Owner());
  Image* hidden = MakeImage(0.4f, canvas->Owner());
  hidden->Owner()->SetActive(false);
  MakeImage(0.5f, canvas->Owner())->SetEnabled(false);
  EXPECT_THAT(DrawnIds(), ElementsAre(0.1f, 0.2f, 0.3f));
  // Moves 0.1 behind its sibling 0.3 in the hierarchy, and its child 0.2 moves with it, still
  // drawn right after its parent.
  first->GetTransform()->SetAsLastSibling();
  EXPECT_THAT(DrawnIds(), ElementsAre(0.3f, 0.1f, 0.2f));
  // Inspects the frame left by the last DrawnIds call without rendering another. Images with no
  // sprite carry no texture.
  for (const DrawItem& item : backend->draws) {
    EXPECT_EQ(item.pass, engine::RenderPass::UI);
    EXPECT_EQ(item.texture, nullptr);
  }
}

TEST_F(UiDrawTest, SortingOrderPutsCanvasesOverEachOtherWhateverTheirCreationOrder) {
  Canvas* top = MakeCanvas("top", 5);
  Canvas* bottom = MakeCanvas("bottom", -1);
  MakeImage(0.1f, top->Owner());
  MakeImage(0.2f, bottom->Owner());
  EXPECT_THAT(DrawnIds(), ElementsAre(0.2f, 0.1f));
  bottom->SetSortingOrder(9);
  EXPECT_THAT(DrawnIds(), ElementsAre(0.1f, 0.2f));
}

TEST_F(UiDrawTest, NestedCanvasesDrawInlineUnlessTheyOverrideSortingAndHideWhenDisabled) {
  Canvas* root = MakeCanvas("root", 0);
  MakeImage(0.1f, root->Owner());
  Canvas* nested = MakeCanvas("nested", 50, root->Owner());
  MakeImage(0.2f, nested->Owner());
  MakeImage(0.3f, root->Owner());
  // Without override its own order means nothing: it draws in the root's hierarchy order.
  EXPECT_THAT(DrawnIds(), ElementsAre(0.1f, 0.2f, 0.3f));
  nested->SetOverrideSorting(true);
  // With the override its order of 50 counts against the root's 0, so 0.2 leaves its place in the
  // middle and is drawn last.
  EXPECT_THAT(DrawnIds(), ElementsAre(0.1f, 0.3f, 0.2f));
  nested->SetEnabled(false);
  EXPECT_THAT(DrawnIds(), ElementsAre(0.1f, 0.3f));
  nested->SetEnabled(true);
  // The nested canvas is enabled again and still overrides sorting, yet a disabled root hides it
  // too.
  root->SetEnabled(false);
  EXPECT_THAT(DrawnIds(), ElementsAre());
}

// ---------------------------------------------------------------- colour

TEST_F(UiDrawTest, CanvasGroupAlphasMultiplyDownTheTree) {
  Canvas* canvas = MakeCanvas("c");
  GameObject* panel = engine::CreateGameObject("panel", canvas->GetTransform());
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* inner = MakeImage(0.1f, panel);
  inner->SetColor({0.1f, 1, 1, 0.8f});
  inner->Owner()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  MakeImage(0.2f, canvas->Owner());
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 2u);
  // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. The second image is outside
  // the panel and keeps 1.
  EXPECT_FLOAT_EQ(draws[0].color.a, 0.2f);
  EXPECT_FLOAT_EQ(draws[1].color.a, 1.0f);

  panel->GetComponent<CanvasGroup>()->SetEnabled(false);
  // A disabled group no longer counts, which leaves 0.8 * 0.5 = 0.4 from the image and the group
  // on its own object.
  EXPECT_FLOAT_EQ(Draw()[0].color.a, 0.4f);
  panel->GetComponent<CanvasGroup>()->SetEnabled(true);
  panel->GetComponent<CanvasGroup>()->SetAlpha(0);
  EXPECT_THAT(DrawnIds(), ElementsAre(0.2f)); // nothing to see, nothing drawn
}

// ---------------------------------------------------------------- fill

struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  float amount;
  RectF quad; // of an image at (100, 200), 200 x 100
  RectF uv;   // of a sprite at (10, 20), 40 x 80 in its texture
};
// GoogleTest finds this overload by argument type and prints the case's name on failure instead of
// the raw bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Joins the drawing fixture with the case parameter, so each case gets a fresh engine, renderer
// and backend.
class ImageFillTest : public UiDrawTest, public ::testing::WithParamInterface<FillCase> {};

// A fill has to cut the quad and the texture area by the same share on the same side; cutting only
// the quad would squeeze the whole picture into it.
TEST_P(ImageFillTest, AFilledImageShowsItsShareFromItsOrigin) {
  const FillCase& c = GetParam();
  Image* image = MakeImage(0.1f, MakeCanvas("c")->Owner(), {100, 200, 200, 100});
  image->SetSprite(engine::Sprite::Create("s", std::make_shared<FakeTexture>(64, 128), {10, 20, 40, 80}));
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(c.method);
  image->SetFillOrigin(c.origin);
  image->SetFillAmount(c.amount);
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(Near(Bounds(draws[0]), c.quad));
  EXPECT_TRUE(Near(draws[0].uv, c.uv));
}

using FM = Image::FillMethod;
// A quarter from the right keeps 50 of 200 pixels, starting at 100 + 150 = 250, and 10 of 40
// texture columns, starting at 10 + 30 = 40. Vertically the two run in opposite directions: the
// lower half keeps quad y at 200 but starts at texture row 20 + 40 = 60, while the upper half
// starts at quad y 250 and row 20. An amount of 1.5 acts like 1.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"Full", FM::Horizontal, Image::OriginLeft, 1, {100, 200, 200, 100}, {10, 20, 40, 80}},
        FillCase{"QuarterFromLeft", FM::Horizontal, Image::OriginLeft, 0.25f, {100, 200, 50, 100}, {10, 20, 10, 80}},
        FillCase{"QuarterFromRight", FM::Horizontal, Image::OriginRight, 0.25f, {250, 200, 50, 100}, {40, 20, 10, 80}},
        // Texture rows run downwards, so the bottom of the picture is the end of its rows.
        FillCase{"HalfFromBottom", FM::Vertical, Image::OriginBottom, 0.5f, {100, 200, 200, 50}, {10, 60, 40, 40}},
        FillCase{"HalfFromTop", FM::Vertical, Image::OriginTop, 0.5f, {100, 250, 200, 50}, {10, 20, 40, 40}},
        FillCase{"OverfullIsFull", FM::Vertical, Image::OriginTop, 1.5f, {100, 200, 200, 100}, {10, 20, 40, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawTest, AnEmptyFillDrawsNothing) {
  Image* image = MakeImage(0.1f, MakeCanvas("c")->Owner());
  image->SetType(Image::Type::Filled);
  // A negative amount is clamped to 0 when read back, and an empty fill yields no quad at all
  // rather than one of zero width.
  image->SetFillAmount(-0.5f);
  EXPECT_EQ(image->FillAmount(), 0.0f);
  EXPECT_TRUE(Draw().empty());
}

// ---------------------------------------------------------------- world space

TEST_F(UiDrawTest, AWorldSpaceCanvasDrawsThroughTheMainCameraOnItsSortingLayer) {
  engine::SortingLayers::SetNames({"Default", "Line"});
  GameObject* cameraObject = engine::CreateGameObject("camera");
  cameraObject->SetTag(engine::Camera::MainCameraTag);
  cameraObject->GetTransform()->SetPosition({0, 0, -10});
  // The orthographic size is half the view height, so 12.8 units fill the 1280 pixels of the
  // screen.
  cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(6.4f); // 100 screen pixels a unit

  Canvas* canvas = MakeCanvas("world", 3);
  canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  canvas->SetSortingLayerName("Line");
  canvas->GetTransform()->SetPosition({0, 0, 0});
  canvas->GetTransform()->SetLocalScale({0.01f, 0.01f, 1});
  // The canvas's 720x1280 rect at a hundredth of a unit a pixel: canvas pixels are screen pixels.
  MakeImage(0.1f, canvas->Owner(), {100, 200, 50, 50});
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].pass, engine::RenderPass::World);
  EXPECT_EQ(draws[0].layer, engine::SortingLayers::IndexOf("Line"));
  EXPECT_EQ(draws[0].order, 3);
  EXPECT_TRUE(Near(Bounds(draws[0]), {100, 200, 50, 50}, 1e-2f));
  // The layer names are set through a static call, not on this fixture's engine, so the list is
  // cut back to Default for the tests that follow.
  engine::SortingLayers::SetNames({"Default"});
}

TEST_F(UiDrawTest, AWorldSpaceCanvasWithoutACameraDrawsNothing) {
  Canvas* canvas = MakeCanvas("world");
  canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  MakeImage(0.1f, canvas->Owner());
  EXPECT_TRUE(Draw().empty());
}

// ---------------------------------------------------------------- text

class UiTextTest : public UiDrawTest {
protected:
  // Each call makes a canvas of its own. Nothing is rendered yet, so a test can still change the
  // label before its first texture is made.
  Text* MakeText(const std::string& content, RectF at = {0, 0, 600, 200}) {
    GameObject* object = engine::CreateGameObject("label", MakeCanvas("c")->GetTransform());
    auto* text = object->AddComponent<Text>();
    RectTransform* rect = text->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({at.width, at.height});
    rect->SetAnchoredPosition({at.x, at.y});
    text->SetFontSize(40);
    text->SetText(content);
    return text;
  }
};

TEST_F(UiTextTest, TextBecomesOneTextureOfAPlausibleSize) {
  Text* text = MakeText("Hello");
  // The whole label is a single quad, not one for each glyph.
  ASSERT_EQ(Draw().size(), 1u);
  ASSERT_EQ(backend->images.size(), 1u);
  const engine::Image& image = backend->images[0];
  // Five glyphs at 40 px: wider than three em-quarters each, narrower than an em each.
  EXPECT_GT(image.width, 5 * 15);
  EXPECT_LT(image.width, 5 * 40);
  EXPECT_GE(image.height, 40);
  EXPECT_LT(image.height, 80);
  // Drawn at its own size, tinted white glyphs with coverage in alpha.
  const RectF b = Bounds(backend->draws[0]);
  EXPECT_FLOAT_EQ(b.width, static_cast<float>(image.width));
  bool anyInk = false;
  // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4 visits just the
  // coverage values.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4)
    anyInk = anyInk || image.rgba[i] > 200;
  EXPECT_TRUE(anyInk);
  EXPECT_FLOAT_EQ(text->PreferredWidth(), static_cast<float>(image.width));
}

TEST_F(UiTextTest, LinesStackAndWrapInsideTheRect) {
  Text* text = MakeText("one two three four five six");
  Draw();
  // Textures are added at the end, so back() is the one from the latest Draw. This first height is
  // the unit for the line counts below.
  const int oneLine = backend->images.back().height;
  text->SetText("one\ntwo");
  Draw();
  EXPECT_EQ(backend->images.back().height, 2 * oneLine);
  text->SetText("one two three four five six");
  // At 600 wide the sentence fits on one line; 150 forces it onto at least three, and the texture
  // must not be wider than the rect.
  text->GetRectTransform()->SetSizeDelta({150, 200});
  Draw();
  EXPECT_GE(backend->images.back().height, 3 * oneLine);
  EXPECT_LE(backend->images.back().width, 150);
  EXPECT_FLOAT_EQ(text->PreferredHeight(), static_cast<float>(backend->images.back().height));
  text->SetWordWrap(false);
  Draw();
  EXPECT_EQ(backend->images.back().height, oneLine);
}

TEST_F(UiTextTest, OnlyContentChangesRenderAgainNotColour) {
  Text* text = MakeText("42");
  Draw();
  text->SetColor({1, 0, 0, 0.5f});
  const auto& draws = Draw();
  // Colour travels with the quad as a tint, so the existing texture is reused. The new text and
  // the new font size below each add one texture, making three.
  EXPECT_EQ(backend->images.size(), 1u);
  EXPECT_EQ(draws[0].color, (Color{1, 0, 0, 0.5f}));
  text->SetText("43");
  Draw();
  text->SetFontSize(20);
  Draw();
  EXPECT_EQ(backend->images.size(), 3u);
  EXPECT_LT(backend->images[2].height, backend->images[1].height);
}

struct AlignCase {
  TextAlignment alignment;
  // Fractions grow to the right and upwards, so upper alignments have y = 1 and left ones x = 0.
  Vec2 fractions; // where the texture's bottom left sits in the free room of the rect
};

TEST_F(UiTextTest, AlignmentPlacesTheBlockInsideTheMargins) {
  const AlignCase cases[] = {{TextAlignment::UpperLeft, {0, 1}},     {TextAlignment::MiddleCenter, {0.5f, 0.5f}},
                             {TextAlignment::LowerRight, {1, 0}},    {TextAlignment::UpperRight, {1, 1}},
                             {TextAlignment::MiddleLeft, {0, 0.5f}}, {TextAlignment::LowerCenter, {0.5f, 0}}};
  Text* text = MakeText("Hi", {100, 100, 400, 200});
  text->SetMargin({10, 20, 30, 40}); // left, top, right, bottom
  for (const AlignCase& c : cases) {
    text->SetAlignment(c.alignment);
    const auto& draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    const RectF b = Bounds(draws[0]);
    // The margins leave an area of 360 x 140 whose lower left is at (100 + 10, 100 + 40) = (110,
    // 140). A block 60 wide has 300 to spare, so centred it starts at x = 110 + 150 = 260. The
    // measured block size is used, which keeps the check independent of font metrics.
    const float roomX = 400 - 10 - 30 - b.width, roomY = 200 - 20 - 40 - b.height;
    EXPECT_TRUE(Near(b, {110 + roomX * c.fractions.x, 140 + roomY * c.fractions.y, b.width, b.height}))
        << static_cast<int>(c.alignment);
  }
}

TEST_F(UiTextTest, GlyphsTheMainFontLacksComeFromTheFallback) {
  if (!std::filesystem::exists(engine::ui::FontLibrary::FallbackFontPath)) GTEST_SKIP() << "no CJK font installed";
  Text* text = MakeText("免费");
  Draw();
  ASSERT_EQ(backend->images.size(), 1u);
  // Two full-width glyphs of a 40 px face.
  EXPECT_GT(backend->images[0].width, 60);
  EXPECT_GT(text->PreferredWidth(), 60);
}

// Every size of a face is a font of its own: a game that sets texts in many sizes keeps only
// the latest ones open, and one closed opens again when it is next needed.
TEST(FontLibraryTest, OnlyTheLatestFontsStayOpenAndAClosedOneOpensAgain) {
  using engine::ui::FontLibrary;
  if (!std::filesystem::exists(FontLibrary::DefaultFontPath)) GTEST_SKIP() << "no DejaVu font installed";
  // The library is shared by the whole process and may already hold fonts from other tests, hence
  // upper bounds on the count rather than exact values.
  FontLibrary& fonts = FontLibrary::Instance();
  std::string error;
  engine::ui::TextLayout first;
  ASSERT_TRUE(fonts.Layout("Hello", FontLibrary::DefaultFontPath, 10, 0, first, error)) << error;
  // Three times the limit in further sizes pushes size 10 out of the latest ones, so the last
  // layout has to open it again and give the same measurements.
  const int sizes = static_cast<int>(FontLibrary::OpenFontLimit) * 3;
  for (int size = 11; size < 11 + sizes; ++size) {
    engine::ui::TextLayout layout;
    ASSERT_TRUE(fonts.Layout("Hello", FontLibrary::DefaultFontPath, size, 0, layout, error)) << error;
    // A call opens its face and the fallback; the limit applies between calls.
    EXPECT_LE(fonts.OpenFonts(), FontLibrary::OpenFontLimit + 2);
  }
  engine::ui::TextLayout again;
  ASSERT_TRUE(fonts.Layout("Hello", FontLibrary::DefaultFontPath, 10, 0, again, error)) << error;
  EXPECT_EQ(again.width, first.width);
  EXPECT_EQ(again.height, first.height);
}

TEST_F(UiTextTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
  // Must exist before the first draw, since that is when the missing font is reported.
  engine::LogCapture log;
  Text* text = MakeText("Hello");
  text->SetFontPath("/nonexistent/Missing.ttf");
  EXPECT_TRUE(Draw().empty());
  Draw();
  // Measuring needs the font as well. After two frames and this query, there must still be just
  // one error in the log.
  EXPECT_EQ(text->PreferredWidth(), 0.0f);
  EXPECT_TRUE(backend->images.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/Missing.ttf"));
}

TEST(UiTextWithoutRendererTest, NothingIsDrawnButMeasuringWorks) {
  Engine engine;
  GameObject* canvas = engine::CreateGameObject("c");
  canvas->AddComponent<Canvas>();
  auto* text = engine::CreateGameObject("t", canvas->GetTransform())->AddComponent<Text>();
  text->SetText("Hello");
  EXPECT_EQ(text->RenderedTexture(), nullptr);
  EXPECT_GT(text->PreferredWidth(), 0.0f);
  std::vector<DrawItem> out;
  // Asks the canvas for its quads directly, as no renderer exists to do it. Without a texture the
  // label adds none.
  canvas->GetComponent<Canvas>()->CollectDraws(out);
  EXPECT_TRUE(out.empty());
}

} // namespace
