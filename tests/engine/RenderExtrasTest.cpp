// Sliced and tiled sprites with borders, sprite masks, and line renderers: the geometry
// they hand the renderer, and real pixels through the SDL software renderer.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaskClipping.h"
#include "engine/render/RenderExtrasComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "support/OffscreenPixels.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::Image;
using engine::LineRenderer;
using engine::LogCapture;
using engine::LogLevel;
using engine::MaskShape;
using engine::RectF;
using engine::SpriteMaskInteraction;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

using Rgba = std::array<int, 4>;
// Four channels in the order red, green, blue, alpha, each 0 to 255. Whole arrays are compared
// with EXPECT_EQ below, so a probe that uses these constants must match exactly, alpha included.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// A square image: an outer ring of `ring` pixels in `edge`, the inside in `inside`.
Image Framed(int size, int ring, Rgba edge, Rgba inside) {
  Image image{size, size, {}};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Pixels are appended row by row, four bytes each. Framed(40, 10, ...) puts columns and rows
      // 0 to 9 and 30 to 39 in the ring, which leaves a 20 x 20 middle.
      const bool border = x < ring || y < ring || x >= size - ring || y >= size - ring;
      const Rgba& c = border ? edge : inside;
      for (int k = 0; k < 4; ++k)
        image.rgba.push_back(static_cast<std::uint8_t>(c[k]));
    }
  }
  return image;
}

// Covered area of an item in its own units, whether it is still a quad or has been cut into a
// mesh. Mesh triangles are summed without merging, so pieces that overlap count twice; the test
// for overlapping masks relies on that to notice double drawing.
float Area(const DrawItem& item) {
  if (!item.IsMesh()) {
    float a = 0;
    // The shoelace sum needs the corners in order around the edge; the winding only changes the
    // sign, which fabs drops. For Square(0, 0, 100) the four terms are 0, 10000, 10000 and 0, and
    // half of their sum is 10000.
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = item.corners[i], q = item.corners[(i + 1) % 4];
      a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
  }
  float total = 0;
  // Writing the bound as i + 2 < size keeps an empty index list from wrapping the unsigned size,
  // and ignores an incomplete last triangle.
  for (std::size_t i = 0; i + 2 < item.indices.size(); i += 3) {
    const Vec2 a = item.vertices[item.indices[i]].position, b = item.vertices[item.indices[i + 1]].position,
               c = item.vertices[item.indices[i + 2]].position;
    total += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return total;
}

// A quad whose corners run counter-clockwise from the bottom left, with y going up. Its uv
// rectangle is 10 wide and high whatever the size, so a 100-pixel square shows one texture pixel
// per 10 screen pixels.
DrawItem Square(float x, float y, float size, SpriteMaskInteraction interaction) {
  DrawItem item;
  item.corners = {Vec2{x, y}, Vec2{x + size, y}, Vec2{x + size, y + size}, Vec2{x, y + size}};
  item.uv = {0, 0, 10, 10};
  item.maskInteraction = interaction;
  return item;
}

// Uses the same counter-clockwise corner order as Square. No custom range is set here; a test that
// wants one fills in the bounds itself.
MaskShape MaskAt(float x, float y, float size) {
  MaskShape mask;
  mask.corners = {Vec2{x, y}, Vec2{x + size, y}, Vec2{x + size, y + size}, Vec2{x, y + size}};
  return mask;
}

// ---- Masks: the cut geometry ----------------------------------------------------------

TEST(SpriteMaskClippingTest, InsideKeepsTheCoveredPartAndOutsideTheRest) {
  // The area is only compared when drawn is true, because a rejected item's remaining geometry is
  // not part of what is checked.
  struct Case {
    const char* name;
    SpriteMaskInteraction interaction;
    std::vector<MaskShape> masks;
    bool drawn;
    float area;
  };
  const auto inside = SpriteMaskInteraction::VisibleInsideMask;
  const auto outside = SpriteMaskInteraction::VisibleOutsideMask;
  // All items are the square 0..100 on both axes. The overlapping masks cover x 0..60 and x
  // 40..100, both over y 0..60: their union is 100 * 60 = 6000, while adding them separately would
  // give 7200. The outside case is the remaining 4000.
  const std::vector<Case> cases = {
      {"inside, half covered", inside, {MaskAt(50, 0, 100)}, true, 5000},
      {"outside, half covered", outside, {MaskAt(50, 0, 100)}, true, 5000},
      {"inside, no mask: nothing", inside, {}, false, 0},
      {"outside, no mask: all", outside, {}, true, 10000},
      {"inside, mask elsewhere", inside, {MaskAt(300, 300, 50)}, false, 0},
      {"outside, mask elsewhere", outside, {MaskAt(300, 300, 50)}, true, 10000},
      {"inside, overlapping masks count once", inside, {MaskAt(0, 0, 60), MaskAt(40, 0, 60)}, true, 6000},
      {"outside, overlapping masks", outside, {MaskAt(0, 0, 60), MaskAt(40, 0, 60)}, true, 4000},
      {"inside, a mask within the item", inside, {MaskAt(25, 25, 50)}, true, 2500},
      {"outside, a hole in the item", outside, {MaskAt(25, 25, 50)}, true, 7500},
      {"outside, fully covered", outside, {MaskAt(-10, -10, 200)}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ApplySpriteMasks rewrites the item in place, so each case needs a new square; one cut by an
    // earlier case would give a smaller area.
    DrawItem item = Square(0, 0, 100, c.interaction);
    EXPECT_EQ(engine::ApplySpriteMasks(item, c.masks), c.drawn);
    if (c.drawn) {
      EXPECT_NEAR(Area(item), c.area, 0.5f);
    }
  }
}

TEST(SpriteMaskClippingTest, CutPiecesKeepTheirTexturePositionsAndEitherWindingOfMasks) {
  DrawItem item = Square(0, 0, 100, SpriteMaskInteraction::VisibleInsideMask);
  MaskShape mask = MaskAt(50, 0, 100);
  std::reverse(mask.corners.begin(), mask.corners.end()); // clockwise
  ASSERT_TRUE(engine::ApplySpriteMasks(item, {mask}));
  ASSERT_TRUE(item.IsMesh());
  // The mask keeps x 50..100, so new vertices appear on the cut at x = 50. There u must be 5,
  // halfway through the texture, and at the bottom edge v must be 10. Leaving the original corner
  // uvs on the cut vertices would squeeze the whole texture into the strip.
  for (const auto& v : item.vertices) {
    EXPECT_GE(v.position.x, 50 - 1e-3f);
    // The quad spans 10 texture pixels over 100 screen pixels; texture rows run down.
    EXPECT_NEAR(v.uv.x, v.position.x / 10, 1e-3f);
    EXPECT_NEAR(v.uv.y, 10 - v.position.y / 10, 1e-3f);
  }
  // An item that meets no mask is left as it is.
  DrawItem plain = Square(0, 0, 100, SpriteMaskInteraction::None);
  // This mask does overlap the right half of the square, so it is the None interaction alone that
  // keeps the item a plain quad.
  EXPECT_TRUE(engine::ApplySpriteMasks(plain, {mask}));
  EXPECT_FALSE(plain.IsMesh());
}

// The range is open at the back and closed at the front. With back (0, 1) and front (0, 5), orders
// 2 to 5 of layer 0 are reached.
TEST(SpriteMaskClippingTest, ACustomRangeReachesOnlyTheItemsSortedWithinIt) {
  MaskShape mask = MaskAt(0, 0, 100);
  mask.customRange = true;
  mask.backLayer = 0;
  mask.backOrder = 1;
  mask.frontLayer = 0;
  mask.frontOrder = 5;
  EXPECT_FALSE(engine::MaskReaches(mask, 0, 1)); // the back bound is left out
  EXPECT_TRUE(engine::MaskReaches(mask, 0, 2));
  EXPECT_TRUE(engine::MaskReaches(mask, 0, 5));
  EXPECT_FALSE(engine::MaskReaches(mask, 0, 6));
  EXPECT_FALSE(engine::MaskReaches(mask, 1, 0));
  DrawItem item = Square(0, 0, 100, SpriteMaskInteraction::VisibleInsideMask);
  item.order = 9;
  // The mask covers the whole square, but order 9 lies past the front bound of 5. The item is then
  // treated as if there were no mask, and an inside item without a mask is not drawn.
  EXPECT_FALSE(engine::ApplySpriteMasks(item, {mask}));
}

// ---- Atlas borders ---------------------------------------------------------------------

TEST(SpriteBorderTest, AtlasDescriptionsCarryBordersAndRefuseBadOnes) {
  // The array order is left, bottom, right, top. The vertical borders 2 + 4 add up to exactly the
  // height of 6, so borders that leave no middle are still accepted.
  auto good = engine::ParseSpriteAtlasDescription(
      R"({"image": "a.png", "sprites": [{"name": "panel", "x": 0, "y": 0, "w": 8, "h": 6, "border": [1, 2, 3, 4]}]})",
      "a.json");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->sprites[0].borderLeft, 1);
  EXPECT_EQ(good->sprites[0].borderBottom, 2);
  EXPECT_EQ(good->sprites[0].borderRight, 3);
  EXPECT_EQ(good->sprites[0].borderTop, 4);
  // In turn: too few entries, a negative one, a fraction, left plus right of 5 + 4 = 9 against a
  // width of 8, and a value that is no array.
  for (const char* border : {"[1, 2, 3]", "[1, 2, 3, -1]", "[1.5, 0, 0, 0]", "[5, 0, 4, 0]", "\"wide\""}) {
    SCOPED_TRACE(border);
    // A new capture for each text, so that an error logged for one bad border cannot satisfy the
    // check for the next.
    LogCapture log;
    const std::string text = std::string(R"({"image": "a.png", "sprites": [{"name": "p", "x": 0, "y": 0, "w": 8,
      "h": 6, "border": )") + border +
                             "}]}";
    EXPECT_FALSE(engine::ParseSpriteAtlasDescription(text, "a.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"border\""));
  }
  engine::Sprite sprite("s", nullptr, {0, 0, 8, 8});
  // Unlike the parser, which refuses the whole description, the setter raises a negative border to
  // 0 and keeps the others.
  sprite.SetBorder({-1, 2, 0, 0});
  EXPECT_EQ(sprite.Border(), (engine::Vec4{0, 2, 0, 0}));
}

// ---- Sprites, lines and masks in frames ------------------------------------------------

// 100 pixels per unit, world (0, 0) at screen (360, 640).
class RenderExtrasTest : public testsupport::OffscreenPixelTest {
protected:
  // A 40 x 40 pixel sprite at 40 pixels per unit (one unit square) with a ten-pixel red
  // ring around a green middle, its border the ring. (Kept near the screen's own size:
  // the software renderer is not exact when it magnifies a few texels a lot.)
  SpriteRenderer* Panel(Vec3 position) {
    // The ring is 10 of 40 pixels, a quarter of a unit, which is 25 pixels on screen. The draw
    // mode is left alone, so tests for slicing or tiling must set it, and the size, themselves.
    auto* object = scene->CreateGameObject("Panel");
    object->GetTransform()->SetPosition(position);
    auto* r = object->AddComponent<SpriteRenderer>();
    auto texture = renderer->Backend().CreateTexture(Framed(40, 10, kRed, kGreen), engine::TextureFilter::Nearest);
    auto sprite = engine::Sprite::Create("panel", texture, {0, 0, 40, 40}, {0.5f, 0.5f}, 40);
    sprite->SetBorder({10, 10, 10, 10});
    r->SetSprite(sprite);
    return r;
  }

  // Builds a line of constant width whose colour runs from start to end. The points may be empty,
  // which the out-of-range test uses.
  LineRenderer* Line(std::vector<Vec3> points, float width, Color start, Color end) {
    auto* line = scene->CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions(points);
    line->SetStartWidth(width);
    line->SetEndWidth(width);
    line->SetStartColor(start);
    line->SetEndColor(end);
    return line;
  }

  // Asks the source for its items without rendering a frame, which lets a test count the pieces a
  // sprite or line is split into.
  std::vector<DrawItem> Draws(engine::IDrawSource& source) {
    std::vector<DrawItem> out;
    source.CollectDraws(out);
    return out;
  }
};

TEST_F(RenderExtrasTest, SlicedKeepsTheBordersAndStretchesTheMiddle) {
  SpriteRenderer* panel = Panel({0, 0, 0});
  panel->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  panel->SetSize({4, 2}); // x 160..560, y 540..740; borders a quarter unit (25 pixels)
  // Three columns by three rows: four corners, four edges and the middle.
  EXPECT_EQ(Draws(*panel).size(), 9u);
  const RectF bounds = panel->WorldBounds();
  EXPECT_NEAR(bounds.width, 4, 1e-4f);
  Image image = Frame();
  EXPECT_EQ(At(image, 360, 640), kGreen);
  // The left border ends at 160 + 25 = 185, so 190 is already green. Were the border stretched
  // with the sprite, it would take a quarter of 400 pixels and reach 260, and this probe would be
  // red.
  EXPECT_EQ(At(image, 190, 640), kGreen);
  EXPECT_EQ(At(image, 175, 640), kRed); // the left border stays 25 pixels wide
  EXPECT_EQ(At(image, 360, 555), kRed);
  EXPECT_EQ(At(image, 545, 725), kRed);
  EXPECT_EQ(At(image, 155, 640), kBlue);

  // Smaller than its borders: they shrink alike and the middle goes.
  panel->SetSize({0.2f, 0.2f});
  // Two borders of 0.25 need 0.5 units but only 0.2 are there, so each shrinks to 0.1. Nothing is
  // left for edges or middle, and the four corners of 10 x 10 pixels fill the 20 x 20 area.
  std::vector<DrawItem> draws = Draws(*panel);
  EXPECT_EQ(draws.size(), 4u);
  float total = 0;
  for (const DrawItem& d : draws)
    total += Area(d);
  EXPECT_NEAR(total, 20 * 20, 0.5f);
}

TEST_F(RenderExtrasTest, TiledWithBordersRepeatsTheMiddleBetweenFixedCorners) {
  SpriteRenderer* panel = Panel({0, 0, 0});
  panel->SetDrawMode(SpriteRenderer::DrawMode::Tiled);
  panel->SetSize({2, 1.5f});
  // The middle band is half a unit: three columns over 1.5 units and two rows over 1.
  const std::vector<DrawItem> draws = Draws(*panel);
  // The three-wide edges are the top and bottom, the two-high ones the left and right, so the
  // total is 4 + 10 + 6 = 20 pieces.
  const std::size_t corners = 4, edges = 3 + 3 + 2 + 2, middle = 3 * 2;
  EXPECT_EQ(draws.size(), corners + edges + middle);
  Image image = Frame();
  EXPECT_EQ(At(image, 360, 640), kGreen);
  // The panel starts at x 260 and its left border ends at 285, so 270 is in the ring.
  EXPECT_EQ(At(image, 270, 640), kRed);
  // Without borders the whole sprite repeats, as before.
  panel->GetSprite()->SetBorder({});
  // The sprite is one unit square again: two columns fill the width of 2, and the height of 1.5
  // takes one full row and a partial one, which counts as a piece as well.
  EXPECT_EQ(Draws(*panel).size(), 2u * 2u);
}

TEST_F(RenderExtrasTest, SpritesShowInsideOrOutsideTheMasks) {
  SpriteRenderer* inside = Panel({-1, 0, 0});
  inside->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  // At the sprite's own size slicing does not change the look, but the panel is drawn in nine
  // pieces, so the mask has to cut each of them. The outside panel stays a simple quad.
  inside->SetSize({1, 1});
  inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  SpriteRenderer* outside = Panel({1, 0, 0});
  outside->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
  auto* maskObject = scene->CreateGameObject("Mask");
  auto* mask = maskObject->AddComponent<engine::SpriteMask>();
  mask->SetSize({4, 0.2f}); // a band across both, y 630..650
  Image image = Frame();
  EXPECT_EQ(At(image, 260, 640), kGreen); // the inside panel's middle, in the band
  // The green middle spans y 615..665, so 655 would be green without the mask. Blue here can only
  // come from the cut.
  EXPECT_EQ(At(image, 260, 655), kBlue);  // above the band
  EXPECT_EQ(At(image, 460, 640), kBlue);  // the outside panel, in the band
  EXPECT_EQ(At(image, 460, 655), kGreen);

  // A turned mask cuts along its turned edges.
  maskObject->GetTransform()->SetEulerAngles({0, 0, 90}); // now a column x 350..370
  // The column lies between the panels, which span x 210..310 and 410..510. It touches neither, so
  // the inside panel has nothing to show and the outside one is whole.
  image = Frame();
  EXPECT_EQ(At(image, 260, 640), kBlue);
  EXPECT_EQ(At(image, 460, 640), kGreen);

  // Off, it masks nothing: the inside panel vanishes, the outside one is whole.
  mask->SetEnabled(false);
  // Checked before the next frame: disabling takes the mask off the shared list at once, without
  // waiting for a draw.
  EXPECT_TRUE(engine::SpriteMask::ActiveMasks().empty());
  image = Frame();
  EXPECT_EQ(At(image, 260, 640), kBlue);
  EXPECT_EQ(At(image, 460, 640), kGreen);
}

TEST_F(RenderExtrasTest, ALineIsABandOfItsWidthWithColoursRunningAlongIt) {
  LineRenderer* line = Line({{-1, 0, 0}, {1, 0, 0}}, 0.2f, {1, 0, 0, 1}, {0, 0, 1, 1});
  std::vector<Vec3> vertices;
  std::vector<Color> colors;
  std::vector<int> indices;
  line->BuildTriangles(vertices, colors, indices);
  // Each point gives two vertices, left then right of the travel direction, so index 0 and 1
  // belong to the start and 3 is the right side of the end. One segment is two triangles, six
  // indices.
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(indices.size(), 6u);
  EXPECT_NEAR(vertices[0].y, 0.1f, 1e-5f); // left of the direction of travel
  EXPECT_NEAR(vertices[1].y, -0.1f, 1e-5f);
  EXPECT_EQ(colors[0], (Color{1, 0, 0, 1}));
  EXPECT_EQ(colors[3], (Color{0, 0, 1, 1}));
  const RectF bounds = line->WorldBounds();
  EXPECT_NEAR(bounds.x, -1, 1e-5f);
  EXPECT_NEAR(bounds.height, 0.2f, 1e-5f);

  // With both ends red the band is one flat colour and can be compared exactly. It covers x
  // 260..460 and y 630..650, and the blue probe at 465 shows that nothing is added past the end
  // point.
  line->SetEndColor({1, 0, 0, 1});
  Image image = Frame();
  EXPECT_EQ(At(image, 300, 640), kRed);
  EXPECT_EQ(At(image, 300, 648), kRed);
  EXPECT_EQ(At(image, 300, 655), kBlue);
  EXPECT_EQ(At(image, 465, 640), kBlue);

  // A colour in the middle of the line is the mix of its ends.
  line->SetStartColor({1, 1, 1, 1});
  line->SetEndColor({0, 0, 0, 1});
  image = Frame();
  // x = 360 is halfway along 260..460, so white to black gives about 127.5; the tolerance of 3
  // covers rounding and interpolation.
  const Rgba middle = At(image, 360, 640);
  EXPECT_NEAR(middle[0], 128, 3);
}

TEST_F(RenderExtrasTest, JointsAreMitredSoThatACornerHasNoGap) {
  LineRenderer* line = Line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.2f, Color::White(), Color::White());
  std::vector<Vec3> vertices;
  std::vector<Color> colors;
  std::vector<int> indices;
  line->BuildTriangles(vertices, colors, indices);
  // The two segments share the vertex pair at the corner, so three points give six vertices and
  // not eight.
  ASSERT_EQ(vertices.size(), 6u);
  // The corner's outer vertex sits diagonally out by the half width on both axes.
  EXPECT_NEAR(vertices[3].x, 1.1f, 1e-5f);
  EXPECT_NEAR(vertices[3].y, -0.1f, 1e-5f);
  EXPECT_NEAR(vertices[2].x, 0.9f, 1e-5f);
  EXPECT_NEAR(vertices[2].y, 0.1f, 1e-5f);
  Image image = Frame();
  // This pixel is world (1.05, -0.05), right of where the first segment would end squarely and
  // below where the second would begin. Only the mitre covers it.
  EXPECT_EQ(At(image, 465, 635), kWhite); // the outer corner is filled
  // Closed, it adds the segment back to the start.
  line->SetLoop(true);
  indices.clear();
  vertices.clear();
  line->BuildTriangles(vertices, colors, indices);
  // Three segments, each two triangles: 18 indices, against 12 for the open line.
  EXPECT_EQ(indices.size(), 3u * 6u);
}

TEST_F(RenderExtrasTest, LocalSpaceLinesMoveWithTheirObject) {
  LineRenderer* line = Line({{0, 0, 0}, {1, 0, 0}}, 0.2f, {1, 0, 0, 1}, {1, 0, 0, 1});
  line->SetUseWorldSpace(false);
  line->GetTransform()->SetPosition({-2, 1, 0});
  // The local points (0, 0) and (1, 0) move by (-2, 1) to (-2, 1) and (-1, 1), which is x 160..260
  // at y 740 on screen. The blue probe at (360, 640) is where the line would start if the points
  // were still read as world positions.
  const auto world = line->WorldPositions();
  EXPECT_NEAR(world[1].x, -1, 1e-5f);
  EXPECT_NEAR(world[1].y, 1, 1e-5f);
  Image image = Frame();
  EXPECT_EQ(At(image, 210, 740), kRed);
  EXPECT_EQ(At(image, 360, 640), kBlue);
}

TEST_F(RenderExtrasTest, PositionsOutOfRangeAreLoggedAndShortLinesDrawNothing) {
  LineRenderer* line = Line({}, 0.1f, Color::White(), Color::White());
  LogCapture log;
  line->SetPosition(0, {1, 1, 0});
  EXPECT_EQ(line->GetPosition(3), Vec3{});
  // One error comes from the write to an empty line and one from the read, which also returns a
  // zero vector.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  line->SetPositionCount(1);
  // A single point has no segment, so no item may be handed over at all.
  EXPECT_TRUE(Draws(*line).empty());
  line->SetPositionCount(3);
  line->SetPosition(2, {1, 0, 0});
  EXPECT_EQ(line->GetPosition(2), (Vec3{1, 0, 0}));
  EXPECT_EQ(Draws(*line).size(), 1u);
  line->SetPositionCount(-4);
  EXPECT_EQ(line->PositionCount(), 0);
  // Repeated points do not twist the band.
  line->SetPositions({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  std::vector<Vec3> vertices;
  std::vector<Color> colors;
  std::vector<int> indices;
  line->BuildTriangles(vertices, colors, indices);
  // The first two points coincide and give no direction of their own. If one were derived from
  // that zero length, the vertices there would leave the half width of 0.05 from the axis.
  for (const Vec3& v : vertices)
    EXPECT_NEAR(std::fabs(v.y), 0.05f, 1e-5f);
}

TEST_F(RenderExtrasTest, TheMaterialTintsALineAndMasksCutItToo) {
  LineRenderer* line = Line({{-1, 0, 0}, {1, 0, 0}}, 0.2f, Color::White(), Color::White());
  auto material = engine::Material::Create("Sprites/Default");
  material->SetColor(engine::Material::PropertyToId("_Color"), {0, 1, 0, 1});
  line->SetMaterial(material);
  line->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
  // The mask cuts x 310..410 out of the band at 260..460. That makes 330 background, while 280
  // keeps the white line colour multiplied by the green material.
  scene->CreateGameObject("Mask")->AddComponent<engine::SpriteMask>(); // one unit square at the centre
  Image image = Frame();
  EXPECT_EQ(At(image, 330, 640), kBlue);
  EXPECT_EQ(At(image, 280, 640), kGreen);
  EXPECT_EQ(line->GetMaterial()->ShaderName(), "Sprites/Default");
}

TEST(RenderExtrasTemplateTest, TemplatesAuthorLinesAndMasks) {
  engine::Engine engine;
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>());
  engine::RegisterRenderExtraComponents();
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Rope", "components": [
      {"type": "LineRenderer", "positions": [[0, 0], [1, 2, 0]], "startWidth": 0.01, "endWidth": 0.02,
       "startColor": [1, 0, 0], "endColor": [0, 1, 0, 0.5], "useWorldSpace": false, "loop": false,
       "sortingLayerName": "Default", "sortingOrder": 10, "alignment": "View", "shader": "Sprites/Default",
       "maskInteraction": "VisibleOutsideMask"},
      {"type": "SpriteMask", "size": [2, 3], "isCustomRangeActive": true, "frontSortingOrder": 4,
       "backSortingOrder": -1}]})"),
                                       "test");
  ASSERT_TRUE(templ);
  LogCapture log;
  engine::GameObject* rope = engine::Templates::Instantiate(*templ);
  ASSERT_TRUE(rope);
  // The capture starts after parsing, so this covers instantiation: the keys used in both
  // component blocks must be taken without a warning or an error.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
  auto* line = rope->GetComponent<LineRenderer>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(line->EndWidth(), 0.02f);
  EXPECT_EQ(line->EndColor(), (Color{0, 1, 0, 0.5f}));
  EXPECT_FALSE(line->UseWorldSpace());
  EXPECT_EQ(line->SortingOrder(), 10);
  EXPECT_EQ(line->MaskInteraction(), SpriteMaskInteraction::VisibleOutsideMask);
  // The material comes from the "shader" key, since nothing else in the template names one.
  ASSERT_TRUE(line->GetMaterial());
  auto* mask = rope->GetComponent<engine::SpriteMask>();
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->Size(), (Vec2{2, 3}));
  EXPECT_TRUE(mask->IsCustomRangeActive());
  EXPECT_EQ(mask->FrontSortingOrder(), 4);
}

} // namespace
