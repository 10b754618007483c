// --screenshot FILE[@FRAME]: which frame lands in the file, and what failure looks like.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"

namespace {

namespace fs = std::filesystem;
using engine::Screenshot;

TEST(RenderScreenshotParse, FileAndOptionalFrame) {
  struct Case {
    const char* text;
    std::optional<std::string> path; // nothing: refused
    std::optional<std::int64_t> frame;
  };
  const std::vector<Case> cases = {
      {"out.png", "out.png", std::nullopt},
      {"out.png@5", "out.png", 5},
      {"dir/out.png@120", "dir/out.png", 120},
      {"me@home.png", "me@home.png", std::nullopt},
      {"a@1@2", "a@1", 2},
      {"out.png@", "out.png@", std::nullopt},
      {"out.png@0", std::nullopt, std::nullopt},
      {"out.png@99999999999999999999", std::nullopt, std::nullopt},
      {"@5", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto request = Screenshot::Parse(c.text);
    ASSERT_EQ(request.has_value(), c.path.has_value());
    // A refused row has no expected path either, so going on would dereference two empty
    // optionals.
    if (!request) continue;
    EXPECT_EQ(request->path, *c.path);
    EXPECT_EQ(request->frame, c.frame);
  }
}

class RenderScreenshotTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder carries the running test's name, so tests of this fixture don't write into each
    // other's files.
    dir = fs::temp_directory_path() /
          ("kelvra-shot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An earlier run that stopped before TearDown may have left files here, and a stale picture
    // would break the checks that a file doesn't exist yet.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Each frame clears to its own colour: red, green, blue, red, ...
  void ColourEachFrame() {
    auto* camera = engine.Scenes().ActiveScene()->CreateGameObject("Camera")->AddComponent<engine::Camera>();
    // The colour is set in the Update phase, ahead of the drawing, so each frame is cleared to its
    // own colour and not to the previous one's.
    engine.AddSystem(engine::FramePhase::Update, 0, [camera] {
      const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
      // Frames count from 1 here: frame 1 gives index 0, red, frame 2 gives green, and frame 4 is
      // red again. A count of 0 would index before the array.
      camera->SetBackgroundColor(colours[(engine::Time::FrameCount() - 1) % 3]);
    });
  }

  static engine::Image Read(const fs::path& file) {
    // Binary mode keeps the PNG bytes from being altered by newline translation on Windows.
    std::ifstream in(file, std::ios::binary);
    return engine::LoadImage(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }

  engine::Engine engine;
  fs::path dir;
};

TEST_F(RenderScreenshotTest, TheChosenFrameIsWrittenAtItsEnd) {
  // Width and height differ so that swapping them in the file would be noticed.
  engine::Renderer renderer(engine, engine::sdl::SdlOffscreenBackend::Create(32, 64));
  ColourEachFrame();
  const fs::path file = dir / "frame2.png";
  Screenshot shot(engine, renderer, file.string(), 2);
  engine.RunFrames(1);
  EXPECT_FALSE(fs::exists(file));
  // This runs frames 2 and 3. Frame 3 is blue, so a green picture also proves that the later frame
  // didn't overwrite the chosen one.
  engine.RunFrames(2);
  ASSERT_TRUE(shot.Taken());
  engine::Image image = Read(file);
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 64);
  const std::vector<std::uint8_t> green{0, 255, 0, 255};
  // The first and the last pixel are compared, which catches a picture that is only partly filled.
  EXPECT_EQ(std::vector<std::uint8_t>(image.rgba.begin(), image.rgba.begin() + 4), green);
  EXPECT_EQ(std::vector<std::uint8_t>(image.rgba.end() - 4, image.rgba.end()), green);
}

TEST_F(RenderScreenshotTest, FailuresAreLoggedOnce) {
  struct Case {
    const char* name;
    // True draws through the SDL backend, which has pixels to save, so that the row fails at
    // writing the file; false uses the null backend, which fails at reading them.
    bool offscreen;
    std::string file;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"a backend without pixels", false, (dir / "null.png").string(), "keeps no pixels"},
      {"a folder that does not exist", true, (dir / "missing" / "x.png").string(), "Cannot save"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<engine::IRenderBackend> backend;
    if (c.offscreen) {
      backend = engine::sdl::SdlOffscreenBackend::Create(8, 8);
    } else {
      backend = std::make_unique<engine::NullRenderBackend>();
    }
    engine::Renderer renderer(engine, std::move(backend));
    // The engine is shared by both rows and its frame count runs on, so the target is the next
    // frame relative to now. A fixed number would already have passed in the second row.
    Screenshot shot(engine, renderer, c.file, engine::Time::FrameCount() + 1);
    engine::LogCapture log;
    // Two more frames run after the failing one; the single error counted below shows that the
    // screenshot doesn't try again.
    engine.RunFrames(3);
    EXPECT_TRUE(shot.Failed());
    EXPECT_FALSE(shot.Taken());
    EXPECT_FALSE(fs::exists(c.file));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
  }
}

} // namespace
