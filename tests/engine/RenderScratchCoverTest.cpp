// The scratch cover: which texels a brush rubs off, the pixels a frame shows through the
// SDL software renderer, and that headless frames never make its texture.
#include <array>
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
#include "engine/render/RenderExtrasComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScratchCover.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"

namespace {

using engine::Image;
using engine::ScratchCover;
using engine::Vec2;

using Rgba = std::array<int, 4>;

// Every pixel the same colour.
Image Plain(int width, int height, Rgba colour) {
  // The pixel list starts empty and grows by four bytes a pixel, so it ends at width * height * 4
  // bytes, which is the layout At reads.
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    for (int c : colour)
      image.rgba.push_back(static_cast<std::uint8_t>(c));
  return image;
}

// Build has to run first in each test, since it makes the renderer and sets scene and cover, which
// start null; the test picks the backend there. The engine is declared before the renderer, so the
// renderer is destroyed first, while the engine it was built on still exists.
class ScratchCoverTest : public ::testing::Test {
protected:
  void Build(std::unique_ptr<engine::IRenderBackend> backend) {
    renderer = std::make_unique<engine::Renderer>(engine, std::move(backend));
    scene = engine.Scenes().ActiveScene();
    // 100 pixels per unit, world (0, 0) at screen (360, 640).
    auto* cameraObject = scene->CreateGameObject("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height, so 12.8 units fill the 1280 pixel screen:
    // 1280 / 12.8 = 100 pixels per unit.
    camera->SetOrthographicSize(6.4f);
    // Blue shares no channel with the red art, so a pixel tells clearly whether it shows cover or
    // background.
    camera->SetBackgroundColor({0, 0, 1, 1});
    cover = scene->CreateGameObject("Cover")->AddComponent<ScratchCover>();
  }

  // A 4 x 2 unit cover at the origin, 10 texels a unit: 40 x 20 texels, each 0.1 wide.
  void Area() {
    cover->SetPixelsPerUnit(10);
    cover->SetArea({0, 0}, {4, 2});
  }

  // Takes y counted down from the top of the screen, while the image keeps its bottom row first.
  // In a frame 1280 high, y 640 therefore reads row 1280 - 1 - 640 = 639.
  Rgba At(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Scene* scene = nullptr;
  ScratchCover* cover = nullptr;
};

TEST_F(ScratchCoverTest, ASquareRubsOffTheTexelsWhoseCentresItHoldsEdgesIncluded) {
  Build(std::make_unique<engine::NullRenderBackend>());
  Area();
  ASSERT_EQ(cover->MaskWidth(), 40);
  ASSERT_EQ(cover->MaskHeight(), 20);
  // Texel centres lie at -1.95, -1.85, ... along x and 0.95, 0.85, ... down y. A square
  // of half side 0.15 at (-1.8, 0.8) holds the centres -1.95 .. -1.65 and 0.95 .. 0.65,
  // the outermost on its edges.
  cover->RubSquare({-1.8f, 0.8f}, 0.15f);
  EXPECT_EQ(cover->RubbedCount(), 16);
  // Six texels each way go two past the rubbed block, so a brush reaching one too far would show.
  // Row 0 is the top row, at y 0.95.
  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 6; ++y) {
      SCOPED_TRACE(::testing::Message() << "texel " << x << "," << y);
      EXPECT_EQ(cover->IsRubbed(x, y), x < 4 && y < 4);
    }
  }
  // The point itself lies outside the square, whose left edge is at -1.95, but it falls in texel
  // (0, 0), which is rubbed as a whole. In the next check -1.55 falls in column 4, the first one
  // left covered.
  EXPECT_TRUE(cover->IsRubbedAt({-1.99f, 0.99f}));
  EXPECT_FALSE(cover->IsRubbedAt({-1.55f, 0.99f}));
  EXPECT_FALSE(cover->IsRubbedAt({-2.5f, 0.9f})) << "outside the area";

  // The version moves only when texels change, so repeating the same rub must leave it alone.
  const auto version = cover->Version();
  cover->RubSquare({-1.8f, 0.8f}, 0.15f);
  EXPECT_EQ(cover->Version(), version) << "nothing new was rubbed";
  cover->RubSquare({9, 9}, 0.5f);
  EXPECT_EQ(cover->RubbedCount(), 16) << "a brush beyond the area rubs nothing";
}

TEST_F(ScratchCoverTest, ASweepLeavesNoGapWhereASingleSquareAtEachEndWould) {
  Build(std::make_unique<engine::NullRenderBackend>());
  Area();
  // The half side is half a texel. The sweep reaches from -1.95 to 1.95, exactly the centres of
  // columns 0 and 39, so the end columns count only because edges are included.
  cover->RubAlong({-1.9f, 0}, {1.9f, 0}, 0.05f);
  // The row of centres at y -0.05 and 0.05 lie on the square's edges: two rows, end to end.
  for (int x = 0; x < 40; ++x) {
    EXPECT_TRUE(cover->IsRubbed(x, 9)) << x;
    EXPECT_TRUE(cover->IsRubbed(x, 10)) << x;
  }
  EXPECT_EQ(cover->RubbedCount(), 80);
  // Two rows of 40 are 80 of the 800 texels.
  EXPECT_NEAR(cover->RubbedFraction(), 0.1f, 1e-6f);
  cover->Restore();
  EXPECT_EQ(cover->RubbedCount(), 0);
}

TEST_F(ScratchCoverTest, AFrameShowsTheArtWhereCoveredAndWhatIsBehindWhereRubbed) {
  auto backend = engine::sdl::SdlOffscreenBackend::Create();
  ASSERT_TRUE(backend);
  Build(std::move(backend));
  // A flat colour keeps the expected pixel the same however the 4 x 4 art is stretched over the
  // area.
  cover->SetArt(Plain(4, 4, {255, 0, 0, 255}));
  Area();
  cover->RubSquare({1, 0}, 0.5f); // screen x 410..510, y 590..690
  engine.Step(1.0f / 60);
  Image frame;
  ASSERT_TRUE(renderer->Backend().ReadPixels(frame));
  // The area spans screen x 160..560 and y 540..740. The three points are world (-1.6, 0), still
  // covered, (1, 0), the centre of the brush, and (0, -1.6), below the area.
  EXPECT_EQ(At(frame, 200, 640), (Rgba{255, 0, 0, 255})) << "covered";
  EXPECT_EQ(At(frame, 460, 640), (Rgba{0, 0, 255, 255})) << "rubbed off: the background";
  EXPECT_EQ(At(frame, 360, 800), (Rgba{0, 0, 255, 255})) << "beyond the area";

  // A later rub shows in the next frame.
  cover->RubSquare({-1, 0}, 0.5f);
  engine.Step(1.0f / 60);
  ASSERT_TRUE(renderer->Backend().ReadPixels(frame));
  EXPECT_EQ(At(frame, 260, 640), (Rgba{0, 0, 255, 255}));
  // x 360 lies between the two rubbed squares, 210..310 and 410..510, so it must still show the
  // art.
  EXPECT_EQ(At(frame, 360, 640), (Rgba{255, 0, 0, 255}));
}

TEST_F(ScratchCoverTest, HeadlessFramesMakeNoTextureAndAWhollyRubbedCoverDrawsNothing) {
  Build(std::make_unique<engine::NullRenderBackend>());
  Area();
  cover->RubSquare({0, 0}, 0.3f);
  std::vector<engine::DrawItem> draws;
  cover->CollectDraws(draws);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].texture, nullptr) << "nothing would ever see it";
  const Image art = cover->MaskedArt();
  ASSERT_EQ(art.width, 40);
  // Byte 3 of a pixel is its alpha. Texel (20, 10) has its centre at (0.05, -0.05), well inside
  // the brush; the next check reads the first pixel, a corner the brush never reached.
  EXPECT_EQ(art.rgba[(10u * 40 + 20) * 4 + 3], 0) << "the mask is there all the same";
  EXPECT_EQ(art.rgba[3], 255);

  // A half side of 5 exceeds the whole 4 x 2 area, so no covered texel remains and the cover adds
  // no draw item at all.
  cover->RubSquare({0, 0}, 5);
  draws.clear();
  cover->CollectDraws(draws);
  EXPECT_TRUE(draws.empty());
}

TEST_F(ScratchCoverTest, TemplatesAuthorTheCoverAndABadArtPathIsNamed) {
  Build(std::make_unique<engine::NullRenderBackend>());
  engine::RegisterRenderExtraComponents();
  // Capturing starts before the template is instantiated, so that the complaint about the art path
  // is caught.
  engine::LogCapture log;
  auto tmpl = engine::Template::Parse(nlohmann::json::parse(R"({
    "name": "Card",
    "components": [{"type": "ScratchCover", "art": "Nowhere/Grime.png", "pixelsPerUnit": 20,
                    "center": [1, 2], "size": [3, 1], "color": [1, 1, 1, 0.5], "sortingOrder": 4}]})"),
                                      "Card");
  ASSERT_TRUE(tmpl);
  engine::GameObject* card = engine::Templates::Instantiate(tmpl);
  ASSERT_NE(card, nullptr);
  auto* made = card->GetComponent<ScratchCover>();
  ASSERT_NE(made, nullptr);
  // 3 x 1 units at 20 texels a unit give 60 x 20. The missing art file leaves the other authored
  // values in force.
  EXPECT_EQ(made->MaskWidth(), 60);
  EXPECT_EQ(made->MaskHeight(), 20);
  EXPECT_EQ(made->Center(), (Vec2{1, 2}));
  EXPECT_EQ(made->SortingOrder(), 4);
  EXPECT_FLOAT_EQ(made->GetColor().a, 0.5f);
  EXPECT_TRUE(made->Art().Empty());
  EXPECT_TRUE(log.Contains("Nowhere/Grime.png"));
}

} // namespace
