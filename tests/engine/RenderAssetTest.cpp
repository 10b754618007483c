// Images to and from PNG, and sprite atlases from their JSON descriptions.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteLoading.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "support/EngineState.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;

// Every pixel different, alpha included, so a swapped channel or row shows.
Image Gradient(int w, int h) {
  // Starts without pixels; the loops append four bytes for each, row by row from y = 0.
  Image image{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel (2, 1), for instance, becomes 80, 30, 180, 205. The images here are at most 7 wide
      // and 4 high, which keeps the values within a byte; from x = 7 on, red would wrap round.
      image.rgba.insert(image.rgba.end(),
                        {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 30),
                         static_cast<std::uint8_t>(200 - x * 10), static_cast<std::uint8_t>(255 - y * 50)});
    }
  }
  return image;
}

// Binary mode keeps the bytes as they are, where text mode could translate line ends on some
// platforms and damage a PNG. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own folder on disk and makes it the Resources root, so paths such as
// "Atlases/hero.json" resolve inside it.
class RenderAssetTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so differently named tests do not overwrite
    // each other's files.
    root = fs::temp_directory_path() /
           ("kelvra-render-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An aborted run never reaches TearDown, so leftovers are cleared before the folder is made
    // again.
    fs::remove_all(root);
    fs::create_directories(root / "Atlases");
    engine::Resources::SetRoot(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a test loads it. It does not create folders; only Atlases is ready.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root / relative, std::ios::binary) << text;
  }

  fs::path root;
  engine::NullRenderBackend backend;
  testsupport::EngineState state_;
};

// Goes through a real file, so encoding, writing and decoding are all covered by the one
// comparison of bytes.
TEST_F(RenderAssetTest, PngRoundTripKeepsEveryPixel) {
  const Image original = Gradient(5, 4);
  const fs::path file = root / "round.png";
  ASSERT_TRUE(engine::SavePng(original, file.string()));
  const Image loaded = engine::LoadImage(ReadFile(file));
  EXPECT_EQ(loaded.width, 5);
  EXPECT_EQ(loaded.height, 4);
  EXPECT_EQ(loaded.rgba, original.rgba);
}

// What a backend without pixels needs: the size from the PNG's header, nothing decoded.
TEST_F(RenderAssetTest, ABackendWithoutPixelsGetsTheSizeFromThePngHeaderAlone) {
  const fs::path file = root / "wide.png";
  ASSERT_TRUE(engine::SavePng(Gradient(7, 3), file.string()));
  const std::string png = ReadFile(file);
  // LoadImageFor is given the file as bytes here, while ReadImageSize below takes it as a string.
  const std::vector<std::uint8_t> bytes(png.begin(), png.end());

  const Image sized = engine::LoadImageFor(backend, bytes);
  EXPECT_EQ(sized.width, 7);
  EXPECT_EQ(sized.height, 3);
  // An image can thus have a size and yet no pixels, so code that reads rgba cannot rely on the
  // width and height alone.
  EXPECT_TRUE(sized.rgba.empty());
  // Only the header is read: a damaged body is not looked at.
  std::string cutBody = png.substr(0, 40);
  // In a PNG, the signature and the whole header chunk take 33 bytes, so 40 bytes hold the size
  // but almost nothing after it.
  EXPECT_EQ(engine::ReadImageSize(cutBody).width, 7);

  // The width is stored in bytes 16 to 19; zeroing them leaves a well-formed header with an
  // impossible size.
  std::string zeroWide = png;
  for (int i = 16; i < 20; ++i)
    zeroWide[static_cast<std::size_t>(i)] = '\0';
  std::string notHeader = png;
  // Byte 12 is the first letter of the chunk type IHDR, so the first chunk no longer counts as the
  // header.
  notHeader[12] = 'X';
  // Cutting at 23 bytes loses the last byte of the height, which occupies bytes 20 to 23. The GIF
  // text is longer than that, so it has to fail on its signature and not on its length.
  const struct {
    const char* what;
    std::string bytes;
  } bad[] = {{"empty", ""},
             {"cut inside the header", png.substr(0, 23)},
             {"not a PNG", "GIF89a and then some more bytes of text"},
             {"no header chunk first", notHeader},
             {"no width", zeroWide}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each input makes the count of one error apply to that input alone.
    LogCapture log;
    EXPECT_TRUE(engine::ReadImageSize(c.bytes).Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
}

// Loading reports failure through an empty image and saving through false. Each of the four calls
// is expected to add one error, two per block.
TEST_F(RenderAssetTest, BadImagesAreLoggedNotFatal) {
  {
    LogCapture log;
    EXPECT_TRUE(engine::LoadImage(std::string("not a png at all")).Empty());
    EXPECT_TRUE(engine::LoadImage(std::string()).Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  }
  {
    LogCapture log;
    // 4 by 4 pixels need 64 bytes, so with 10 the encoder would read past the end if the size were
    // not checked first.
    Image inconsistent{4, 4, std::vector<std::uint8_t>(10)};
    EXPECT_FALSE(engine::SavePng(inconsistent, (root / "bad.png").string()));
    // The image is valid here; the save fails because the folder does not exist and is not
    // created.
    EXPECT_FALSE(engine::SavePng(Gradient(2, 2), (root / "no-such-folder" / "x.png").string()));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  }
}

// Shared by the parsing and loading tests. "jump" overrides the atlas's pivot and scale and ends
// exactly at the edges of a 6 by 4 image (4 + 2 and 1 + 3). "idle" appears twice to show which one
// a lookup finds, and no filter is given, so the default applies.
const char* kGoodAtlas = R"({
  "image": "hero.png",
  "pixelsPerUnit": 50,
  "tag": "SpriteAt_Heroes",
  "sprites": [
    {"name": "idle", "x": 0, "y": 0, "w": 4, "h": 3},
    {"name": "jump", "x": 4, "y": 1, "w": 2, "h": 3, "pivotX": 0.25, "pivotY": 0, "pixelsPerUnit": 10},
    {"name": "idle", "x": 1, "y": 1, "w": 1, "h": 1}
  ]
})";

TEST_F(RenderAssetTest, ADescriptionParsesWithItsDefaults) {
  // Only the text is parsed: "hero.json" is not on disk, and neither is the image it names.
  auto d = engine::ParseSpriteAtlasDescription(kGoodAtlas, "hero.json");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->image, "hero.png");
  EXPECT_EQ(d->pixelsPerUnit, 50);
  EXPECT_EQ(d->tag, "SpriteAt_Heroes");
  EXPECT_EQ(d->filter, engine::TextureFilter::Nearest) << "our art is pixel art";
  // The repeated name is no error, and both entries are kept. The assertion also guards the
  // indexing below.
  ASSERT_EQ(d->sprites.size(), 3u);
  EXPECT_EQ(d->sprites[0].pivotX, 0.5f);
  EXPECT_EQ(d->sprites[0].pivotY, 0.5f);
  // Left unset rather than filled with the atlas's 50, so a sprite's own value can be told from an
  // inherited one. The atlas applies the 50 when it builds the sprite.
  EXPECT_FALSE(d->sprites[0].pixelsPerUnit);
  EXPECT_EQ(d->sprites[1].x, 4);
  EXPECT_EQ(d->sprites[1].h, 3);
  EXPECT_EQ(d->sprites[1].pivotX, 0.25f);
  EXPECT_EQ(d->sprites[1].pixelsPerUnit, 10.0f);

  // Image and sprites are the required keys, and the list of sprites may be empty.
  auto minimal = engine::ParseSpriteAtlasDescription(R"({"image": "a.png", "sprites": []})", "a.json");
  ASSERT_TRUE(minimal);
  EXPECT_EQ(minimal->pixelsPerUnit, 100);
  EXPECT_EQ(minimal->tag, "");
}

TEST_F(RenderAssetTest, AMalformedDescriptionIsLoggedAndRejected) {
  struct Case {
    const char* name;
    const char* json;
    // A part of the message, enough to show that the text was refused for the intended reason and
    // not for another.
    const char* logged;
  };
  // Each text has one fault, so it leads to one message. Faults inside a sprite are reported with
  // its index, counted from 0, and one bad sprite rejects the whole description, as the last case
  // shows.
  const std::vector<Case> cases = {
      {"not JSON", R"({"image": "a.png", )", "not valid JSON"},
      {"empty text", "", "not valid JSON"},
      {"a list at the top", R"([1, 2])", "not an object"},
      {"no image", R"({"sprites": []})", "no \"image\""},
      {"image not text", R"({"image": 3, "sprites": []})", "\"image\" is not text"},
      {"no sprites", R"({"image": "a.png"})", "no \"sprites\""},
      {"sprites not a list", R"({"image": "a.png", "sprites": {}})", "\"sprites\" is not a list"},
      {"a sprite not an object", R"({"image": "a.png", "sprites": [7]})", "sprite 0: not an object"},
      {"a sprite without a name", R"({"image": "a.png", "sprites": [{"x":0,"y":0,"w":1,"h":1}]})",
       "sprite 0: no \"name\""},
      {"a size as text", R"({"image": "a.png", "sprites": [{"name":"a","x":0,"y":0,"w":"1","h":1}]})",
       "\"w\" is not a number"},
      {"a fractional position", R"({"image": "a.png", "sprites": [{"name":"a","x":0.5,"y":0,"w":1,"h":1}]})",
       "\"x\" is not a whole number"},
      {"an empty rectangle", R"({"image": "a.png", "sprites": [{"name":"a","x":0,"y":0,"w":0,"h":1}]})",
       "empty or negative"},
      {"a negative position", R"({"image": "a.png", "sprites": [{"name":"a","x":-1,"y":0,"w":1,"h":1}]})",
       "empty or negative"},
      {"zero pixels per unit", R"({"image": "a.png", "pixelsPerUnit": 0, "sprites": []})", "not positive"},
      {"an unknown filter", R"({"image": "a.png", "filter": "bilinear", "sprites": []})",
       "\"filter\" is neither \"nearest\" nor \"linear\""},
      {"a filter in the wrong case", R"({"image": "a.png", "filter": "Linear", "sprites": []})",
       "\"filter\" is neither"},
      {"a filter as a number", R"({"image": "a.png", "filter": 1, "sprites": []})", "\"filter\" is not text"},
      {"the second sprite is bad",
       R"({"image": "a.png", "sprites": [{"name":"a","x":0,"y":0,"w":1,"h":1}, {"name":"b","x":0,"y":0,"w":1}]})",
       "sprite 1: no \"h\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The path is passed only so that messages can name it; the text comes from the case.
    EXPECT_FALSE(engine::ParseSpriteAtlasDescription(c.json, "Atlases/bad.json"));
    // Asserted rather than expected, because Lines()[0] below needs a line to read.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_THAT(log.Lines()[0].text, ::testing::HasSubstr("Atlases/bad.json"));
    EXPECT_THAT(log.Lines()[0].text, ::testing::HasSubstr(c.logged));
  }
}

TEST_F(RenderAssetTest, AnAtlasLoadsItsImageBesideItsDescription) {
  // The description says just "hero.png", so the image has to be looked for in the description's
  // folder and not in the Resources root.
  ASSERT_TRUE(engine::SavePng(Gradient(6, 4), (root / "Atlases" / "hero.png").string()));
  Write("Atlases/hero.json", kGoodAtlas);

  auto atlas = engine::SpriteAtlas::Load("Atlases/hero.json", backend);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Tag(), "SpriteAt_Heroes");
  EXPECT_EQ(atlas->GetTexture()->Width(), 6);
  EXPECT_EQ(atlas->GetTexture()->Height(), 4);
  std::vector<std::string> names;
  for (const auto& s : atlas->Sprites())
    names.push_back(s->Name());
  // Sprites keep the order of the description, including the second "idle".
  EXPECT_THAT(names, ElementsAre("idle", "jump", "idle"));

  auto idle = atlas->GetSprite("idle");
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle, atlas->Sprites()[0]) << "the first of a repeated name answers";
  EXPECT_EQ(idle->Rect(), (engine::RectF{0, 0, 4, 3}));
  EXPECT_EQ(idle->PixelsPerUnit(), 50);
  // 4 / 50 = 0.08 and 3 / 50 = 0.06, using the atlas's pixels per unit.
  EXPECT_EQ(idle->Size(), (engine::Vec2{0.08f, 0.06f}));

  auto jump = atlas->GetSprite("jump");
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->Pivot(), (engine::Vec2{0.25f, 0}));
  EXPECT_EQ(jump->PixelsPerUnit(), 10);
  // At its own 10 pixels per unit, "jump" measures 0.2 by 0.3. The pivot is the origin, so the
  // left edge lies at -0.25 * 0.2 = -0.05, and the pivot's y of 0 puts the bottom at 0.
  EXPECT_EQ(jump->LocalBounds(), (engine::RectF{-0.05f, 0, 0.2f, 0.3f}));
  EXPECT_EQ(jump->GetTexture(), atlas->GetTexture());

  EXPECT_EQ(atlas->GetSprite("run"), nullptr);
}

// A screen asks for the sprites of one atlas one by one: they must come from one load
// (one texture), and the atlas must go once none of them is held.
TEST_F(RenderAssetTest, SpritesAskedForOneByOneShareOneLoadOfTheirAtlas) {
  ASSERT_TRUE(engine::SavePng(Gradient(6, 4), (root / "Atlases" / "hero.png").string()));
  Write("Atlases/hero.json", kGoodAtlas);
  // The variable has the namespace's name, but engine:: still works after it, since lookup before
  // :: ignores variables.
  engine::Engine engine;
  // LoadSpriteRef is given no backend, so a renderer has to exist before the first reference is
  // loaded.
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>());

  auto idle = engine::LoadSpriteRef("Atlases/hero.json#idle");
  auto jump = engine::LoadSpriteRef("Atlases/hero.json#jump");
  ASSERT_TRUE(idle && jump);
  EXPECT_EQ(idle->GetTexture(), jump->GetTexture());
  // The same sprite object is expected, not an equal copy.
  EXPECT_EQ(engine::LoadSpriteRef("Atlases/hero.json#idle"), idle);
  EXPECT_EQ(engine::LoadSpriteRef("Atlases/hero.json"), idle) << "the first sprite when none is named";

  // Held weakly, so that the test does not keep the texture alive itself. Only idle and jump do,
  // and the order of the resets shows that either one is enough.
  std::weak_ptr<engine::Texture> texture = idle->GetTexture();
  idle.reset();
  EXPECT_FALSE(texture.expired()) << "a sprite still held keeps its atlas";
  jump.reset();
  EXPECT_TRUE(texture.expired());
}

TEST_F(RenderAssetTest, TheDescribedFilterIsTheTexturesFilter) {
  ASSERT_TRUE(engine::SavePng(Gradient(2, 2), (root / "Atlases" / "a.png").string()));
  struct Case {
    // Null is its own case, as a missing key must act like "nearest".
    const char* filter; // nullptr: none given
    engine::TextureFilter expected;
  };
  const Case cases[] = {{nullptr, engine::TextureFilter::Nearest},
                        {"nearest", engine::TextureFilter::Nearest},
                        {"linear", engine::TextureFilter::Linear}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter ? c.filter : "none");
    // Builds the key with its trailing comma, or nothing, so the JSON stays valid either way. The
    // test for null comes first because a string cannot be built from a null pointer.
    const std::string filter = c.filter ? std::string(R"("filter": ")") + c.filter + R"(", )" : "";
    // Each round overwrites the same file, so Load has to read it again for the new filter to
    // show.
    Write("Atlases/a.json",
          R"({"image": "a.png", )" + filter + R"("sprites": [{"name": "a", "x": 0, "y": 0, "w": 2, "h": 2}]})");
    auto atlas = engine::SpriteAtlas::Load("Atlases/a.json", backend);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetTexture()->Filter(), c.expected);
    EXPECT_EQ(atlas->GetSprite("a")->GetTexture()->Filter(), c.expected);
  }
}

// Covers the steps of a load that can fail: finding the description, parsing it, finding the image
// and decoding it. The last path climbs out of the Resources folder and is refused.
TEST_F(RenderAssetTest, AtlasLoadFailuresAreLoggedAndGiveNothing) {
  ASSERT_TRUE(engine::SavePng(Gradient(6, 4), (root / "Atlases" / "hero.png").string()));
  Write("Atlases/hero.json", kGoodAtlas);
  Write("Atlases/broken.json", "{");
  Write("Atlases/noimage.json", R"({"image": "gone.png", "sprites": []})");
  // The image named here does exist, so this reaches the decoder, unlike "gone.png".
  Write("Atlases/notpng.json", R"({"image": "notpng.txt", "sprites": []})");
  Write("Atlases/notpng.txt", "hello");
  struct Case {
    const char* path;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"Atlases/missing.json", "not found"}, {"Atlases/broken.json", "not valid JSON"},
      {"Atlases/noimage.json", "gone.png"},  {"Atlases/notpng.json", "cannot decode"},
      {"../outside.json", "Resources"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(engine::SpriteAtlas::Load(c.path, backend), nullptr);
    // Looks for a message without counting, so more than one error per failure is allowed.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
  }
}

TEST_F(RenderAssetTest, SpritesOutsideTheImageAreLeftOut) {
  ASSERT_TRUE(engine::SavePng(Gradient(4, 4), (root / "Atlases" / "small.png").string()));
  // The image is 4 by 4. "fits" fills it exactly, "wide" ends at 1 + 4 = 5, and "low" starts at
  // row 4, just below the last row.
  Write("Atlases/small.json", R"({"image": "small.png", "sprites": [
      {"name": "fits", "x": 0, "y": 0, "w": 4, "h": 4},
      {"name": "wide", "x": 1, "y": 0, "w": 4, "h": 1},
      {"name": "low", "x": 0, "y": 4, "w": 1, "h": 1}]})");
  LogCapture log;
  auto atlas = engine::SpriteAtlas::Load("Atlases/small.json", backend);
  // Unlike a malformed description, a rectangle outside the image costs only that sprite; the
  // atlas still loads, with one error for each sprite left out.
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->SpriteCount(), 1u);
  EXPECT_EQ(atlas->Sprites()[0]->Name(), "fits");
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"wide\""));
}

TEST_F(RenderAssetTest, LoadingWithoutARendererIsLogged) {
  Write("Atlases/a.json", R"({"image": "a.png", "sprites": []})");
  LogCapture log;
  // With no backend argument, Load depends on an existing renderer, and this test creates none;
  // the fixture's backend does not count. The image is not on disk either, yet the missing
  // renderer is what gets reported.
  EXPECT_EQ(engine::SpriteAtlas::Load("Atlases/a.json"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no renderer"));
}

} // namespace
