// Real frames through the SDL software renderer into an offscreen surface, read back
// and checked pixel by pixel.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "support/OffscreenPixels.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::Image;
using engine::RectF;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

// Channels are ints so that differences can go negative when compared with a tolerance. Alpha
// defaults to 255, so a colour given by three values is opaque.
struct Rgba {
  int r, g, b, a = 255;
};

const Rgba kBlue{0, 0, 255};
const Rgba kRed{255, 0, 0};
const Rgba kGreen{0, 255, 0};
const Rgba kBlack{0, 0, 0};

// Bytes run row by row, four to a pixel, and the other image helpers index into this layout.
Image Solid(int w, int h, Rgba c) {
  Image image{w, h, {}};
  for (int i = 0; i < w * h; ++i) {
    image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                         static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
  }
  return image;
}

// Left half `left`, right half `right`.
Image Halves(int w, int h, Rgba left, Rgba right) {
  Image image = Solid(w, h, left);
  Image r = Solid(w, h, right);
  // Overwrites the columns from w / 2 on. For a width of 10 that is columns 5 to 9 of each row, so
  // an odd width gives the extra column to the right.
  for (int y = 0; y < h; ++y) {
    for (int x = w / 2; x < w; ++x) {
      for (int k = 0; k < 4; ++k)
        image.rgba[(y * w + x) * 4 + k] = r.rgba[(y * w + x) * 4 + k];
    }
  }
  return image;
}

// Top rows `top`, bottom rows `bottom` (row 0 is the top of an image).
Image TopBottom(int w, int h, Rgba top, Rgba bottom) {
  Image image = Solid(w, h, top);
  Image b = Solid(w, h, bottom);
  // Rows are contiguous, so the lower half is one block. For a 10 x 10 image it starts at byte 5 *
  // 10 * 4 = 200. Both images have the same size, so the same offset fits both.
  std::copy(b.rgba.begin() + (h / 2) * w * 4, b.rgba.end(), image.rgba.begin() + (h / 2) * w * 4);
  return image;
}

// A probe in screen pixels, origin bottom left, and the colour expected there.
struct Probe {
  int x, y;
  Rgba expected;
  // The largest difference allowed in each channel separately. Blended colours need some slack for
  // rounding; the others are compared exactly.
  int tolerance = 0;
};

// 6.4 units above and below the centre: 100 pixels per unit, origin at (360, 640).
class RenderPixelTest : public testsupport::OffscreenPixelTest {
protected:
  std::shared_ptr<engine::Texture> Texture(const Image& image) {
    // Nearest filtering keeps texel edges sharp, so probes near an edge see one pure colour and
    // can demand an exact match.
    return renderer->Backend().CreateTexture(image, engine::TextureFilter::Nearest);
  }

  // A one-unit sprite (10 texture pixels at 10 per unit) at a world position.
  SpriteRenderer* Sprite(const Image& image, Vec3 position, const std::string& name = "sprite") {
    auto* object = scene->CreateGameObject(name);
    object->GetTransform()->SetPosition(position);
    auto* r = object->AddComponent<SpriteRenderer>();
    // Pixels per unit is the image's width, so any image is one unit wide: 4 x 4 becomes a full
    // square, while a 10 x 1 strip is only a tenth of a unit high. The pivot centres it on the
    // position.
    r->SetSprite(engine::Sprite::FromTexture(Texture(image), name, {0.5f, 0.5f}, image.width));
    return r;
  }

  static ::testing::AssertionResult Matches(const Image& image, const Probe& p) {
    // Must come before the address is taken, since a probe off the image would index outside the
    // pixel buffer. It fails the probe with a message instead.
    if (p.x < 0 || p.y < 0 || p.x >= image.width || p.y >= image.height) {
      return ::testing::AssertionFailure() << "probe (" << p.x << ", " << p.y << ") is off the image";
    }
    // Probes count y from the bottom while image rows run from the top. In a 1280-high frame, y
    // 840 is row 1280 - 1 - 840 = 439. The cast makes the index arithmetic unsigned and wide
    // before it is multiplied.
    const std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(image.height - 1 - p.y) * image.width + p.x) * 4];
    const int got[4] = {px[0], px[1], px[2], px[3]};
    const int want[4] = {p.expected.r, p.expected.g, p.expected.b, p.expected.a};
    for (int k = 0; k < 4; ++k) {
      if (std::abs(got[k] - want[k]) > p.tolerance) {
        return ::testing::AssertionFailure()
               << "pixel (" << p.x << ", " << p.y << ") is (" << got[0] << ", " << got[1] << ", " << got[2] << ", "
               << got[3] << "), expected (" << want[0] << ", " << want[1] << ", " << want[2] << ", " << want[3] << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Uses EXPECT, so one wrong pixel does not hide the others and the pattern of failures can be
  // read from a single run.
  void ExpectPixels(const Image& image, const std::vector<Probe>& probes) {
    for (const Probe& p : probes)
      EXPECT_TRUE(Matches(image, p));
  }
};

TEST_F(RenderPixelTest, RedSpriteOnBlueBackgroundCoversExactlyItsSquare) {
  // World (1, 2) is screen (460, 840); one unit spans 100 pixels: x 410..510, y 790..890.
  Sprite(Solid(10, 10, kRed), {1, 2, 0});
  Image image = Frame();
  // These are ASSERTs because the probe positions below assume this exact frame size; with another
  // size their failures would say nothing useful.
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);
  // The inner probes sit one or two pixels inside the edges 410..510 and 790..890, the outer ones
  // two pixels beyond them, so a square shifted or grown by a few pixels is caught on some side.
  ExpectPixels(image, {{460, 840, kRed},
                       {411, 791, kRed},
                       {508, 888, kRed},
                       {408, 840, kBlue},
                       {512, 840, kBlue},
                       {460, 788, kBlue},
                       {460, 892, kBlue},
                       {0, 0, kBlue},
                       {719, 1279, kBlue}});
}

// Declared ahead because SceneCase::build takes the fixture by reference before the class is
// defined.
class RenderPixelCases;

// One scene setup and the pixels it must give.
struct SceneCase {
  const char* name;
  // Sets up objects, and may move the camera, on the running fixture. It is called once by Run,
  // just before the frame is drawn.
  std::function<void(RenderPixelCases&)> build;
  std::vector<Probe> probes;
};

// The build functions receive a RenderPixelCases&, while each test body is a class derived from
// it. C++ does not allow protected members to be reached through a base-typed reference, so these
// public forwarders are needed.
class RenderPixelCases : public RenderPixelTest {
public:
  SpriteRenderer* MakeSprite(const Image& image, Vec3 position) { return Sprite(image, position); }
  engine::Scene* GetScene() { return scene; }
  engine::Camera* GetCamera() { return camera; }
  engine::Renderer& GetRenderer() { return *renderer; }
  std::shared_ptr<engine::Texture> MakeTexture(const Image& image) { return Texture(image); }

  // The order matters: the scene is built first and then drawn, as the probes read the frame made
  // here. It leaves the objects in place, so a loop over cases has to clear them.
  void Run(const SceneCase& c) {
    SCOPED_TRACE(c.name);
    c.build(*this);
    ExpectPixels(Frame(), c.probes);
  }
};

// Draws full-screen red quads with the given clip.
class ClippedQuad final : public engine::IDrawSource {
public:
  ClippedQuad(bool clipped, RectF clip) : clipped_(clipped), clip_(clip) {}
  // One untextured quad over the whole 720 x 1280 screen, given in screen pixels. With nothing
  // else in view, the clip alone decides which pixels turn red.
  void CollectDraws(std::vector<DrawItem>& out) override {
    DrawItem item;
    item.color = {1, 0, 0, 1};
    item.corners = {Vec2{0, 0}, Vec2{720, 0}, Vec2{720, 1280}, Vec2{0, 1280}};
    item.clipped = clipped_;
    item.clip = clip_;
    out.push_back(item);
  }

private:
  bool clipped_;
  RectF clip_;
};

TEST_F(RenderPixelCases, SpriteStateShowsInThePixels) {
  const std::vector<SceneCase> cases = {
      {"tint multiplies the texture",
       [](RenderPixelCases& t) {
         t.MakeSprite(Solid(10, 10, {255, 255, 255}), {0, 0, 0})->SetColor({0, 1, 0, 1});
       },
       {{360, 640, kGreen}}},
      {"half alpha blends over the background",
       [](RenderPixelCases& t) {
         // Half of red over half of blue gives 127.5 in both channels; the expected 128 and 127
         // with a tolerance of 2 accept either rounding.
         t.MakeSprite(Solid(10, 10, kRed), {0, 0, 0})->SetColor({1, 1, 1, 0.5f});
       },
       {{360, 640, {128, 0, 127}, 2}}},
      {"texture alpha blends too",
       [](RenderPixelCases& t) {
         // The texels are red with alpha 0, so any red in the frame would mean the texture's own
         // alpha was ignored.
         t.MakeSprite(Solid(10, 10, {255, 0, 0, 0}), {0, 0, 0});
       },
       {{360, 640, kBlue}}},
      {"flipX mirrors the texture",
       [](RenderPixelCases& t) {
         t.MakeSprite(Halves(10, 10, kRed, kGreen), {0, 0, 0})->SetFlipX(true);
       },
       {{330, 640, kGreen}, {390, 640, kRed}}},
      {"no flip keeps it",
       [](RenderPixelCases& t) {
         t.MakeSprite(Halves(10, 10, kRed, kGreen), {0, 0, 0});
       },
       {{330, 640, kRed}, {390, 640, kGreen}}},
      {"the texture's top row is drawn at the top",
       [](RenderPixelCases& t) {
         t.MakeSprite(TopBottom(10, 10, kRed, kGreen), {0, 0, 0});
       },
       {{360, 670, kRed}, {360, 610, kGreen}}},
      {"flipY turns it upside down",
       [](RenderPixelCases& t) {
         t.MakeSprite(TopBottom(10, 10, kRed, kGreen), {0, 0, 0})->SetFlipY(true);
       },
       {{360, 670, kGreen}, {360, 610, kRed}}},
      {"a quarter turn counter-clockwise puts the left half at the bottom",
       [](RenderPixelCases& t) {
         // A turn of +90 degrees takes (-0.3, 0) to (0, -0.3), so the red left half ends up at y
         // 610, below the centre.
         t.MakeSprite(Halves(10, 10, kRed, kGreen), {0, 0, 0})->GetTransform()->SetEulerAngles({0, 0, 90});
       },
       {{360, 610, kRed}, {360, 670, kGreen}}},
      {"scale widens the drawing",
       [](RenderPixelCases& t) {
         t.MakeSprite(Solid(10, 10, kRed), {0, 0, 0})->GetTransform()->SetLocalScale({3, 1, 1});
       },
       {{215, 640, kRed}, {505, 640, kRed}, {360, 695, kBlue}}},
      {"the camera's position moves the view",
       [](RenderPixelCases& t) {
         t.MakeSprite(Solid(10, 10, kRed), {2, 3, 0});
         // The sprite and the camera share the position (2, 3), which puts the sprite at the
         // screen's centre. The blue probe (560, 940) is where it would appear if the camera had
         // not moved.
         t.GetCamera()->GetTransform()->SetPosition({2, 3, -10});
       },
       {{360, 640, kRed}, {560, 940, kBlue}}},
      {"the camera's size zooms",
       [](RenderPixelCases& t) {
         t.MakeSprite(Solid(10, 10, kRed), {0, 0, 0});
         // The sprite now spans 260..460 instead of 310..410, so 265 and 455 are red only if the
         // zoom took effect.
         t.GetCamera()->SetOrthographicSize(3.2f); // 200 pixels per unit
       },
       {{265, 640, kRed}, {455, 640, kRed}, {470, 640, kBlue}}},
      {"a disabled renderer draws nothing",
       [](RenderPixelCases& t) {
         t.MakeSprite(Solid(10, 10, kRed), {0, 0, 0})->SetEnabled(false);
       },
       {{360, 640, kBlue}}},
      {"an inactive object draws nothing",
       [](RenderPixelCases& t) {
         t.MakeSprite(Solid(10, 10, kRed), {0, 0, 0})->Owner()->SetActive(false);
       },
       {{360, 640, kBlue}}},
      {"a higher order in layer draws on top",
       [](RenderPixelCases& t) {
         // Red is created first and still has to end up on top, so neither creation order nor
         // drawing the newest last can pass this case.
         t.MakeSprite(Solid(10, 10, kRed), {0, 0, 0})->SetSortingOrder(2);
         t.MakeSprite(Solid(10, 10, kGreen), {0, 0, 0})->SetSortingOrder(1);
       },
       {{360, 640, kRed}}},
      {"among equal orders the nearer object draws on top",
       [](RenderPixelCases& t) {
         // The camera stands at z -10, so the object at z -1 is 9 away and the one at z 1 is 11
         // away: the lower z is the nearer.
         t.MakeSprite(Solid(10, 10, kRed), {0, 0, -1});
         t.MakeSprite(Solid(10, 10, kGreen), {0, 0, 1});
       },
       {{360, 640, kRed}}},
      {"tiled repeats the sprite over its size",
       [](RenderPixelCases& t) {
         auto* r = t.MakeSprite(Halves(10, 10, kRed, kGreen), {0, 0, 0});
         r->SetDrawMode(SpriteRenderer::DrawMode::Tiled);
         r->SetSize({2, 1}); // two tiles: x 260..360 and 360..460
       },
       {{285, 640, kRed}, {335, 640, kGreen}, {385, 640, kRed}, {435, 640, kGreen}}},
      {"sliced stretches the sprite to its size",
       [](RenderPixelCases& t) {
         auto* r = t.MakeSprite(Halves(10, 10, kRed, kGreen), {0, 0, 0});
         r->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
         // The sprite has no borders, so the whole of it stretches and each half becomes 100
         // pixels wide. The probe at 335 is red here and green in the tiled case, which tells the
         // two modes apart.
         r->SetSize({2, 1});
       },
       {{285, 640, kRed}, {335, 640, kRed}, {385, 640, kGreen}, {435, 640, kGreen}, {465, 640, kBlue}}},
      {"the pivot is placed at the object's origin",
       [](RenderPixelCases& t) {
         auto* r = t.MakeSprite(Solid(10, 10, kRed), {0, 0, 0});
         // With the pivot at the lower left corner the square covers x 360..460 and y 640..740.
         // The two blue probes lie just left of it and just below it, where a centred sprite would
         // be red.
         r->SetSprite(engine::Sprite::Create("corner", r->GetSprite()->GetTexture(), {0, 0, 10, 10}, {0, 0}, 10));
       },
       {{410, 690, kRed}, {350, 690, kBlue}, {410, 630, kBlue}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene per case: tear the objects of the previous one down.
    for (auto* object : scene->RootObjects()) {
      // The camera's object has to survive, because the fixture's camera pointer is used again
      // right below and in the next frame.
      if (object != camera->Owner()) engine::DestroyImmediate(object);
    }
    // Earlier cases move and zoom the camera, so both values go back to what the probe positions
    // assume.
    camera->GetTransform()->SetPosition({0, 0, -10});
    camera->SetOrthographicSize(6.4f);
    Run(c);
  }
}

TEST_F(RenderPixelCases, MagnifiedPixelArtKeepsEveryTexelWhole) {
  // Ten texels in a row, red and green by turns, one unit wide: ten pixels a texel.
  Image stripes = Solid(10, 1, kRed);
  // Odd texels turn green by setting 0, 255, 0; alpha is skipped and stays 255 from Solid.
  for (int x = 1; x < 10; x += 2) {
    for (int k = 0; k < 3; ++k)
      stripes.rgba[x * 4 + k] = static_cast<std::uint8_t>(k == 1 ? 255 : 0);
  }
  struct Case {
    const char* name;
    bool flipX;
    float scale;
  };
  const Case cases[] = {{"upright", false, 1}, {"flipped", true, 1}, {"three times wider", false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* r = Sprite(stripes, {0, 0, 0});
    r->SetFlipX(c.flipX);
    r->GetTransform()->SetLocalScale({c.scale, 1, 1});
    const Image image = Frame();
    const int texel = static_cast<int>(10 * c.scale);
    // The strip is centred on x 360, with five texels to each side: it starts at 310 at scale 1
    // and at 210 at scale 3, where a texel is 30 pixels wide.
    const int left = 360 - 5 * texel;
    // The first and last pixel of each texel, the last texel too.
    std::vector<Probe> probes;
    for (int i = 0; i < 10; ++i) {
      // Flipped, the leftmost place shows texel 9, which is odd and therefore green. At scale 1
      // its probes are x 310 and 319, so a texel that loses or gains one pixel is caught.
      const int shown = c.flipX ? 9 - i : i;
      const Rgba colour = shown % 2 == 0 ? kRed : kGreen;
      probes.push_back({left + i * texel, 640, colour});
      probes.push_back({left + i * texel + texel - 1, 640, colour});
    }
    // The pixels directly beside the strip, 309 and 410 at scale 1, must be background. This
    // catches a last texel that spills over.
    probes.push_back({left - 1, 640, kBlue});
    probes.push_back({left + 10 * texel, 640, kBlue});
    ExpectPixels(image, probes);
    // Each case draws its own sprite at the same place, so the old one has to go before the next
    // frame.
    engine::DestroyImmediate(r->Owner());
  }
}

TEST_F(RenderPixelCases, ClipRectanglesLimitWhatAQuadCovers) {
  struct Case {
    const char* name;
    bool clipped;
    RectF clip;
    std::vector<Probe> probes;
  };
  // The clip {100, 200, 50, 60} is x, y, width and height, so it leaves x 100..150 and y 200..260.
  // The last case keeps clipped true with a zero size: an empty rectangle must hide the quad and
  // not be taken for no clip.
  const std::vector<Case> cases = {
      {"no clip covers the screen", false, {}, {{5, 5, kRed}, {715, 1275, kRed}}},
      {"a clip in bottom-left coordinates",
       true,
       {100, 200, 50, 60},
       {{101, 201, kRed}, {148, 258, kRed}, {98, 230, kBlue}, {125, 198, kBlue}, {125, 262, kBlue}, {152, 230, kBlue}}},
      {"an empty clip shows nothing", true, {100, 200, 0, 0}, {{100, 200, kBlue}, {360, 640, kBlue}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClippedQuad quad(c.clipped, c.clip);
    renderer->AddSource(&quad);
    ExpectPixels(Frame(), c.probes);
    // The quad lives on this iteration's stack, so it must be taken out before the scope ends or
    // the renderer would keep a dangling pointer.
    renderer->RemoveSource(&quad);
  }
}

TEST_F(RenderPixelCases, AtlasSpritesDrawOnlyTheirRectangles) {
  // Red left half over a green-topped, blue-bottomed right half (rows run down).
  Image sheet = Halves(20, 20, kRed, kGreen);
  Image rightBottom = TopBottom(20, 20, kGreen, kBlack);
  // Replaces the lower right 10 x 10 block, which leaves red in columns 0 to 9, green at the top
  // right and black at the bottom right.
  for (int y = 10; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) {
      for (int k = 0; k < 4; ++k)
        sheet.rgba[(y * 20 + x) * 4 + k] = rightBottom.rgba[(y * 20 + x) * 4 + k];
    }
  }
  engine::SpriteAtlasDescription description;
  description.pixelsPerUnit = 10;
  // Each entry is name, x, y, width and height, with y counted down from the top of the sheet: y 0
  // picks the green block and y 10 the black one. The red rectangle starts at row 5, so it is not
  // aligned to the blocks.
  description.sprites = {{"green", 10, 0, 10, 10}, {"black", 10, 10, 10, 10}, {"red", 0, 5, 10, 10}};
  engine::SpriteAtlas atlas(description, Texture(sheet), "test");
  struct Case {
    const char* sprite;
    Rgba colour;
  };
  for (const Case& c : std::vector<Case>{{"green", kGreen}, {"black", kBlack}, {"red", kRed}}) {
    SCOPED_TRACE(c.sprite);
    auto* r = Sprite(Solid(1, 1, kBlue), {0, 0, 0});
    r->SetSprite(atlas.GetSprite(c.sprite));
    // The sprite covers 310..410 by 590..690, ten pixels to a texel. The first two probes fall in
    // the corner texels, so a rectangle that is off by one texel towards another colour shows up
    // there.
    ExpectPixels(Frame(), {{315, 595, c.colour}, {405, 685, c.colour}, {360, 640, c.colour}, {415, 640, kBlue}});
    engine::DestroyImmediate(r->Owner());
  }
}

TEST_F(RenderPixelCases, TransitionEffectCoversTheSceneByItsCutoff) {
  struct Case {
    const char* name;
    engine::ScreenTransitionEffect::Mode mode;
    float cutoff;
    std::vector<Probe> probes;
  };
  using Mode = engine::ScreenTransitionEffect::Mode;
  // For the circle at 0.5, the probe 350 pixels left of the centre must still show the scene and
  // the one 639 pixels above it must be covered, so the opening's radius lies between those. The
  // wipe's edge is held between y 635 and 645. Fading halves 255 to 127.5, hence the tolerance.
  const std::vector<Case> cases = {
      {"cutoff 0 shows the scene", Mode::Circle, 0, {{360, 640, kRed}, {0, 0, kBlue}, {719, 1279, kBlue}}},
      {"circle at 1 covers everything", Mode::Circle, 1, {{360, 640, kBlack}, {0, 0, kBlack}, {719, 1279, kBlack}}},
      {"circle at 0.5 keeps the middle and covers the corners",
       Mode::Circle,
       0.5f,
       {{360, 640, kRed},
        {360, 900, kBlue},
        {10, 640, kBlue},
        {0, 0, kBlack},
        {719, 1279, kBlack},
        {360, 1279, kBlack}}},
      {"wipe at 0.5 covers the top half",
       Mode::Wipe,
       0.5f,
       {{360, 1279, kBlack}, {360, 645, kBlack}, {360, 635, kRed}, {0, 0, kBlue}}},
      {"wipe at 1 covers everything", Mode::Wipe, 1, {{0, 0, kBlack}, {360, 640, kBlack}}},
      {"fade at 0.5 darkens by half", Mode::Fade, 0.5f, {{360, 640, {127, 0, 0}, 2}, {0, 0, {0, 0, 127}, 2}}},
  };
  Sprite(Solid(10, 10, kRed), {0, 0, 0});
  auto* effect = camera->Owner()->AddComponent<engine::ScreenTransitionEffect>();
  // Above every world sprite, however it is sorted.
  Sprite(Solid(10, 10, kRed), {0, 0, -5})->SetSortingOrder(1000000);
  // The scene and the effect are shared by all cases, so each sets both mode and cutoff and takes
  // nothing over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    effect->SetMode(c.mode);
    effect->SetCutoff(c.cutoff);
    ExpectPixels(Frame(), c.probes);
  }
}

TEST_F(RenderPixelTest, ReadPixelsWaitsForAFinishedFrame) {
  Image image;
  EXPECT_FALSE(renderer->Backend().ReadPixels(image)) << "no frame has been drawn";
  // Reading is refused both before the first frame and between BeginFrame and EndFrame, so a
  // caller cannot get a half-drawn picture. It works once EndFrame has run.
  renderer->Backend().BeginFrame(Color::Black());
  EXPECT_FALSE(renderer->Backend().ReadPixels(image)) << "a frame is being drawn";
  renderer->Backend().EndFrame();
  EXPECT_TRUE(renderer->Backend().ReadPixels(image));
}

TEST_F(RenderPixelTest, TexturesOutliveTheirBackendSafely) {
  auto texture = Texture(Solid(4, 4, kRed));
  auto* r = Sprite(Solid(4, 4, kRed), {0, 0, 0});
  // Destroys the renderer while two textures are still held, one by the sprite and one by the
  // local pointer. Both are released only afterwards.
  renderer.reset();
  // The sprite still holds a texture of the gone renderer; dropping it must not free twice.
  r->SetSprite(nullptr);
  texture.reset();
  // The sprite renderer's object is still in the scene, so a step without any renderer has to work
  // too.
  engine.Step(1.0f / 60);
}

TEST_F(RenderPixelTest, QuadsOfAnotherBackendAreSkippedWithOneWarning) {
  // An SDL texture belongs to the SDL renderer that created it and cannot be drawn by another, so
  // this second backend supplies a texture the fixture's renderer has to refuse.
  auto other = engine::sdl::SdlOffscreenBackend::Create(8, 8);
  ASSERT_TRUE(other);
  auto* r = Sprite(Solid(4, 4, kRed), {0, 0, 0});
  r->SetSprite(engine::Sprite::FromTexture(other->CreateTexture(Solid(4, 4, kRed), engine::TextureFilter::Nearest),
                                           "foreign", {0.5f, 0.5f}, 4));
  engine::LogCapture log;
  Image first = Frame();
  // A second frame meets the same foreign texture again. The count of exactly one warning below
  // therefore shows that it is reported once and not in each frame.
  Frame();
  EXPECT_TRUE(Matches(first, {360, 640, kBlue}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

} // namespace
