// Draw order and the renderer's frame: which quads reach the backend, in what order.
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
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "support/EngineState.h"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::SortingLayers;
using engine::SpriteRenderer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps what it is asked to draw; a quad's id travels in uv.x.
class RecordingBackend final : public engine::IRenderBackend {
public:
  // Hands the work to a null backend, so sprites get a texture object without anything being
  // uploaded.
  std::shared_ptr<engine::Texture> CreateTexture(const engine::Image& image, engine::TextureFilter filter) override {
    return null.CreateTexture(image, filter);
  }
  int ScreenWidth() const override { return engine::ReferenceWidth; }
  int ScreenHeight() const override { return engine::ReferenceHeight; }
  // The drawn list restarts with each frame, so DrawnIds speaks of the latest frame only, while
  // clears keeps the colour of every frame since the backend was made.
  void BeginFrame(Color clear) override {
    clears.push_back(clear);
    drawn.clear();
  }
  void Draw(const DrawItem& item) override { drawn.push_back(item); }
  void EndFrame() override { ++ends; }
  bool ReadPixels(engine::Image&) override { return false; }

  std::vector<int> DrawnIds() const {
    std::vector<int> ids;
    for (const auto& item : drawn)
      ids.push_back(static_cast<int>(item.uv.x));
    return ids;
  }

  engine::NullRenderBackend null;
  std::vector<Color> clears;
  std::vector<DrawItem> drawn;
  int ends = 0;
};

// The tables fill this by position: id, pass, layer, order, depth, sequence. Whatever is left out
// stays zero, so {3} is quad 3 with all sort keys equal to the defaults. Reordering the fields
// would silently change what the rows mean.
struct Keys {
  int id;
  int pass = 0, layer = 0, order = 0;
  float depth = 0;
  std::int64_t sequence = 0;
};

// The id is stored as a float, which holds the small whole numbers used here exactly, so DrawnIds
// gets them back unchanged.
DrawItem Item(const Keys& k) {
  DrawItem item;
  item.uv.x = static_cast<float>(k.id);
  item.pass = k.pass;
  item.layer = k.layer;
  item.order = k.order;
  item.depth = k.depth;
  item.sequence = k.sequence;
  return item;
}

class ListSource final : public engine::IDrawSource {
public:
  explicit ListSource(std::vector<Keys> keys = {}) : keys_(std::move(keys)) {}
  // Runs onCollect before handing over any quads, which lets a test change the renderer's sources
  // while a frame is being collected. The count shows whether the renderer asked at all.
  void CollectDraws(std::vector<DrawItem>& out) override {
    ++collects;
    if (onCollect) onCollect();
    for (const auto& k : keys_)
      out.push_back(Item(k));
  }
  std::function<void()> onCollect;
  int collects = 0;

private:
  std::vector<Keys> keys_;
};

class RenderSortingTest : public ::testing::Test {
protected:
  // The renderer takes ownership of the backend, so the plain pointer is fetched before the move
  // and is valid only as long as this renderer lives.
  void SetUp() override {
    auto b = std::make_unique<RecordingBackend>();
    backend = b.get();
    renderer = std::make_unique<engine::Renderer>(engine, std::move(b));
  }
  engine::Engine engine;
  RecordingBackend* backend = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  testsupport::EngineState state_;
};

TEST_F(RenderSortingTest, QuadsAreDrawnByPassLayerOrderDepthThenSequence) {
  struct Case {
    const char* name;
    std::vector<std::vector<Keys>> sources; // submission order: source by source
    std::vector<int> expected;
  };
  // Each row sets a lower-ranked key against the one under test. In "order outranks depth", quad 1
  // is farther at depth 100 and would go first by depth, but its order 1 puts it after quad 2 with
  // order 0.
  const std::vector<Case> cases = {
      {"pass outranks layer and order", {{{1, 1, 0, 0}, {2, 0, 9, 9}}}, {2, 1}},
      {"layer outranks order", {{{1, 0, 2, 0}, {2, 0, 1, 50}}}, {2, 1}},
      {"order outranks depth", {{{1, 0, 0, 1, 100}, {2, 0, 0, 0, 1}}}, {2, 1}},
      {"the farther of equal orders goes first", {{{1, 0, 0, 0, 1}, {2, 0, 0, 0, 5}, {3, 0, 0, 0, 3}}}, {2, 3, 1}},
      {"sequence orders equal keys", {{{1, 0, 0, 0, 0, 7}, {2, 0, 0, 0, 0, 3}}}, {2, 1}},
      {"equal keys keep the order they were submitted in", {{{1}, {2}}, {{3}}, {{4}, {5}}}, {1, 2, 3, 4, 5}},
      {"negative layers and orders come first", {{{1, 0, 0, 0}, {2, 0, -1, 0}, {3, 0, 0, -5}}}, {2, 3, 1}},
      {"the overlay pass ends the frame", {{{1, 2}, {2, 1, 100}, {3, 0, 100, 100}}}, {3, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<ListSource>> sources;
    for (const auto& keys : c.sources) {
      sources.push_back(std::make_unique<ListSource>(keys));
      renderer->AddSource(sources.back().get());
    }
    renderer->RenderFrame();
    EXPECT_THAT(backend->DrawnIds(), ElementsAreArray(c.expected));
    // The renderer keeps plain pointers to the sources, and these are destroyed at the end of the
    // row, so each must be taken out first. Left in, they would also add their quads to the next
    // row.
    for (auto& s : sources)
      renderer->RemoveSource(s.get());
  }
}

TEST_F(RenderSortingTest, ManyEqualKeysStayInSubmissionOrder) {
  // Enough items that an unstable sort would shuffle them.
  std::vector<Keys> keys;
  std::vector<int> expected;
  for (int i = 0; i < 200; ++i)
    keys.push_back({i, 0, 0, (i * 7) % 3});
  // Builds the expected list by filtering the keys once per order, which keeps submission order
  // within each group. Since (i * 7) % 3 cycles through 0, 1, 2, the result starts 0, 3, 6 and
  // goes on to 198, followed by 1, 4, 7 and then 2, 5, 8.
  for (int order = 0; order < 3; ++order) {
    for (const auto& k : keys) {
      if (k.order == order) expected.push_back(k.id);
    }
  }
  ListSource source(keys);
  renderer->AddSource(&source);
  renderer->RenderFrame();
  EXPECT_THAT(backend->DrawnIds(), ElementsAreArray(expected));
}

TEST_F(RenderSortingTest, TheRenderPhaseDrawsOneFramePerStep) {
  ListSource source(std::vector<Keys>{{1}});
  renderer->AddSource(&source);
  engine.RunFrames(3);
  EXPECT_EQ(backend->ends, 3);
  EXPECT_EQ(source.collects, 3);
  EXPECT_EQ(renderer->FramesDrawn(), 3);
  EXPECT_EQ(renderer->LastDrawCount(), 1u);

  // Destroying the renderer must also clear the current one and detach it from the engine's render
  // phase, as the step below still runs that phase.
  renderer.reset();
  EXPECT_EQ(engine::Renderer::Current(), nullptr);
  engine.Step(1.0f / 60); // no hook left behind
}

TEST_F(RenderSortingTest, ABackendThatWantsNoDrawsOnlyHasItsFramesBegunAndEnded) {
  auto null = std::make_unique<engine::NullRenderBackend>(720, 1280, engine::NullRenderBackend::Draws::Skip);
  engine::NullRenderBackend* skipping = null.get();
  // The old renderer is dropped before the new one is built; a plain assignment would have both
  // alive for a moment. From here on the fixture's backend pointer is dangling, so this test reads
  // skipping instead.
  renderer.reset();
  renderer = std::make_unique<engine::Renderer>(engine, std::move(null));
  ListSource source(std::vector<Keys>{{1}, {2}});
  renderer->AddSource(&source);
  engine.RunFrames(3);
  // The sources aren't even asked for their quads, which spares the collecting as well as the
  // drawing. Frames are still counted.
  EXPECT_EQ(source.collects, 0);
  EXPECT_EQ(skipping->DrawCalls(), 0);
  EXPECT_EQ(skipping->FramesEnded(), 3);
  EXPECT_EQ(renderer->FramesDrawn(), 3);
  EXPECT_EQ(renderer->LastDrawCount(), 0u);
  renderer->RemoveSource(&source);
}

TEST_F(RenderSortingTest, SourcesRegisterOnceAndMayLeaveDuringAFrame) {
  ListSource a(std::vector<Keys>{{1}}), b(std::vector<Keys>{{2}}), c(std::vector<Keys>{{3}});
  renderer->AddSource(&a);
  // Adding the same source again has no effect; otherwise quad 1 would be drawn twice and the
  // count would be 4.
  renderer->AddSource(&a);
  renderer->AddSource(&b);
  renderer->AddSource(&c);
  EXPECT_EQ(renderer->SourceCount(), 3u);
  // a takes b out before b's turn: b is skipped, not read after it left.
  a.onCollect = [&] { renderer->RemoveSource(&b); };
  renderer->RenderFrame();
  EXPECT_THAT(backend->DrawnIds(), ElementsAre(1, 3));
  EXPECT_EQ(b.collects, 0);
  renderer->RemoveSource(&b); // unknown now: nothing happens
  EXPECT_EQ(renderer->SourceCount(), 2u);
}

TEST_F(RenderSortingTest, TheFrameClearsToTheMainCameraBackground) {
  renderer->SetFallbackClearColor({0.5f, 0, 0, 1});
  // Three frames cover three states: no camera yet, an enabled camera, and a disabled one, which
  // must bring the fallback colour back. The backend keeps all three clears for the comparison at
  // the end.
  renderer->RenderFrame();
  auto* object = engine.Scenes().ActiveScene()->CreateGameObject("Camera");
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetBackgroundColor({0, 0.25f, 0, 1});
  renderer->RenderFrame();
  camera->SetEnabled(false);
  renderer->RenderFrame();
  EXPECT_THAT(backend->clears, ElementsAre(Color{0.5f, 0, 0, 1}, Color{0, 0.25f, 0, 1}, Color{0.5f, 0, 0, 1}));
}

TEST_F(RenderSortingTest, SortingLayerNamesResolveToTheirPlaceInTheList) {
  // Default sits at place 1 on purpose: an unknown name resolving to 1 shows that it falls back to
  // Default and not simply to the first entry.
  SortingLayers::SetNames({"Background", "Default", "Foreground", "UI"});
  struct Case {
    const char* name;
    int index;
    bool warns;
  };
  // Names are matched exactly, including case, so "default" is as unknown as "Nowhere" or the
  // empty name, and each of them warns.
  const std::vector<Case> cases = {
      {"Background", 0, false}, {"Default", 1, false}, {"UI", 3, false},
      {"Nowhere", 1, true},     {"", 1, true},         {"default", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each row keeps one row's warning from counting for the next.
    engine::LogCapture log;
    EXPECT_EQ(SortingLayers::IndexOf(c.name), c.index);
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "sorting layer"), c.warns);
  }
}

TEST_F(RenderSortingTest, AListWithoutDefaultGetsItFirst) {
  SortingLayers::SetNames({"Back", "Front", "Back"});
  // The second "Back" is dropped and the rest keep their order behind the inserted "Default".
  EXPECT_THAT(SortingLayers::Names(), ElementsAre("Default", "Back", "Front"));
  EXPECT_EQ(SortingLayers::DefaultIndex(), 0);
  // A place beyond the list's end gives the default layer's name.
  EXPECT_EQ(SortingLayers::NameOf(7), "Default");
}

class SpriteRendererSortingTest : public RenderSortingTest {
protected:
  void SetUp() override {
    // The base SetUp has to come first, because it makes the backend that creates the texture
    // below.
    RenderSortingTest::SetUp();
    // The tests count on these places: Background 0, Default 1, Foreground 2.
    SortingLayers::SetNames({"Background", "Default", "Foreground"});
    auto* cameraObject = engine.Scenes().ActiveScene()->CreateGameObject("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>();
    // The 64 bytes are 4 x 4 pixels of four bytes, all opaque white.
    sprite = engine::Sprite::Create(
        "s", backend->CreateTexture({4, 4, std::vector<std::uint8_t>(64, 255)}, engine::TextureFilter::Nearest),
        {0, 0, 4, 4});
  }

  // Each renderer's sprite is tagged with its id through the texture rectangle.
  SpriteRenderer* Make(int id, const char* layer, int order, float z = 0) {
    auto* object = engine.Scenes().ActiveScene()->CreateGameObject("r" + std::to_string(id));
    object->GetTransform()->SetPosition({0, 0, z});
    auto* r = object->AddComponent<SpriteRenderer>();
    // The id becomes the left edge of the sprite's rectangle and comes back as uv.x in the draw
    // item, where DrawnIds finds it. The rectangle is one pixel wide, which makes the quad 0.01
    // units wide.
    r->SetSprite(engine::Sprite::Create("s", sprite->GetTexture(), {static_cast<float>(id), 0, 1, 1}));
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
  }

  std::shared_ptr<engine::Sprite> sprite;
};

TEST_F(SpriteRendererSortingTest, LayersOrdersAndDepthDecideTheDrawOrder) {
  Make(1, "Foreground", -5);
  Make(2, "Default", 3);
  Make(3, "Background", 100);
  Make(4, "Default", 3, -2); // nearer than 2: in front
  Make(5, "Default", 0);
  renderer->RenderFrame();
  // Layer decides first: 3 leads despite its order of 100, and 1 comes last despite -5. Within
  // Default, 5 has the lowest order; 2 and 4 tie at 3, so the farther one, 2, goes first. The
  // camera is at z -10, which makes z -2 nearer than z 0.
  EXPECT_THAT(backend->DrawnIds(), ElementsAre(3, 5, 2, 4, 1));
}

TEST_F(SpriteRendererSortingTest, AnUnknownLayerWarnsAndFallsBackToDefault) {
  engine::LogCapture log;
  auto* r = Make(1, "Missing", 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing"));
  // The unknown name isn't kept: the renderer reports the layer it actually fell back to.
  EXPECT_EQ(r->SortingLayerName(), "Default");
  EXPECT_EQ(r->SortingLayerIndex(), 1);
  r->SetSortingLayerIndex(2);
  EXPECT_EQ(r->SortingLayerName(), "Foreground");
}

TEST_F(SpriteRendererSortingTest, ARendererKeepsItsLayerByNameWhenTheListChanges) {
  auto* r = Make(1, "Foreground", 0);
  // Foreground moves from place 2 to 0. A renderer that held on to its number would now have a
  // place outside the list.
  SortingLayers::SetNames({"Foreground", "Default"});
  EXPECT_EQ(r->SortingLayerIndex(), 0);
  renderer->RenderFrame();
  ASSERT_EQ(backend->drawn.size(), 1u);
  EXPECT_EQ(backend->drawn[0].layer, 0);
}

// A renderer drawn once keeps what it read of its layer and sprite; every change after
// that frame shows in the next one.
TEST_F(SpriteRendererSortingTest, ChangesAfterAFrameShowInTheNext) {
  // The last three fields describe the quad expected after the change. A layer of -1 means that no
  // quad is expected, and the other two are then not checked.
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer*)> change;
    int layer;
    float uvX;
    float width; // screen pixels across the quad
  };
  // Starts at x 3 and is two pixels wide, so both uv.x and the width on screen, 0.02 units, differ
  // from the sprite that Make gives.
  const auto other = engine::Sprite::Create("wide", sprite->GetTexture(), {3, 0, 2, 1});
  const std::vector<Case> cases = {
      {"nothing", [](SpriteRenderer*) {}, 2, 1, 0.01f},
      {"the layer list reordered",
       [](SpriteRenderer*) {
         SortingLayers::SetNames({"Foreground", "Default"});
       },
       0, 1, 0.01f},
      {"the layer list without its layer",
       [](SpriteRenderer*) {
         // Foreground is gone from this list, so the renderer is drawn in Default, which is at
         // place 1.
         SortingLayers::SetNames({"Back", "Default"});
       },
       1, 1, 0.01f},
      {"the layer set by name", [](SpriteRenderer* r) { r->SetSortingLayerName("Background"); }, 0, 1, 0.01f},
      {"the layer set by index", [](SpriteRenderer* r) { r->SetSortingLayerIndex(1); }, 1, 1, 0.01f},
      {"another sprite", [&other](SpriteRenderer* r) { r->SetSprite(other); }, 2, 3, 0.02f},
      {"no sprite", [](SpriteRenderer* r) { r->SetSprite(nullptr); }, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier rows replace the layer list, so it is put back before the renderer looks up
    // "Foreground".
    SortingLayers::SetNames({"Background", "Default", "Foreground"});
    auto* r = Make(1, "Foreground", 0);
    // This first frame matters: it makes the renderer read its layer and sprite, so that the
    // change afterwards meets values already kept.
    renderer->RenderFrame();
    ASSERT_EQ(backend->drawn.size(), 1u);
    c.change(r);
    renderer->RenderFrame();
    if (c.layer < 0) {
      EXPECT_TRUE(backend->drawn.empty());
    } else {
      ASSERT_EQ(backend->drawn.size(), 1u);
      const DrawItem& item = backend->drawn[0];
      EXPECT_EQ(item.layer, c.layer);
      EXPECT_EQ(item.uv.x, c.uvX);
      // Screen height divided by the visible height in units, which is twice the orthographic
      // size. It turns the row's width from units into pixels.
      const float pixelsPerUnit = engine::ReferenceHeight / (2 * engine::Camera::Main()->OrthographicSize());
      EXPECT_NEAR(item.corners[1].x - item.corners[0].x, c.width * pixelsPerUnit, 1e-3f);
    }
    // Removes the object at once, so that the next row's frame again holds a single quad.
    engine::DestroyImmediate(r->Owner());
  }
}

TEST_F(SpriteRendererSortingTest, OnlyLiveRenderersAreRegistered) {
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer*)> change;
    bool registered;
  };
  const std::vector<Case> cases = {
      {"enabled on an active object", [](SpriteRenderer*) {}, true},
      {"disabled", [](SpriteRenderer* r) { r->SetEnabled(false); }, false},
      {"disabled and enabled again",
       [](SpriteRenderer* r) {
         // Switching off and on again has to register the renderer anew.
         r->SetEnabled(false);
         r->SetEnabled(true);
       },
       true},
      {"its object deactivated", [](SpriteRenderer* r) { r->Owner()->SetActive(false); }, false},
      {"its parent deactivated",
       [this](SpriteRenderer* r) {
         // The renderer's own object stays active here; only its parent is switched off, and that
         // alone must take it out.
         auto* parent = engine.Scenes().ActiveScene()->CreateGameObject("parent");
         r->GetTransform()->SetParent(parent->GetTransform());
         parent->SetActive(false);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* r = Make(1, "Default", 0);
    c.change(r);
    EXPECT_EQ(renderer->HasSource(r), c.registered);
    engine::DestroyImmediate(r->Owner());
  }
}

TEST_F(SpriteRendererSortingTest, ADestroyedRendererLeavesTheRenderer) {
  auto* r = Make(1, "Default", 0);
  // Taken while the renderer still exists, since after the step the pointer serves only as an
  // address to look up and must not be dereferenced.
  const engine::IDrawSource* source = r;
  engine::Destroy(r->Owner());
  // Destroy only marks the object, unlike DestroyImmediate, so a step is needed to carry it out.
  // That step also draws a frame, which must no longer contain the quad.
  engine.Step(1.0f / 60);
  EXPECT_FALSE(renderer->HasSource(source));
  EXPECT_TRUE(backend->drawn.empty());
}

TEST_F(SpriteRendererSortingTest, WithoutACameraNothingOfTheWorldIsDrawn) {
  Make(1, "Default", 0);
  // The sprite renderer itself stays enabled on an active object, so the empty frame is due to the
  // missing camera alone.
  engine::Camera::Main()->SetEnabled(false);
  renderer->RenderFrame();
  EXPECT_TRUE(backend->drawn.empty());
}

} // namespace
