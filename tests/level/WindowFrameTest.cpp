// What a player sees is what the tests check: a shipped level drawn into a window and read
// back (SDL's offscreen video driver, and its dummy one, so no display is needed) matches
// the offscreen frame of the same level stepped alike, within the reference frames'
// tolerance. A window that blurred the pixel art would differ along every texel edge.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/ImageFile.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "engine/render/sdl/SdlWindowBackend.h"
#include "level/fixtures/ShippedLevelStage.h"
#include "support/EnvGuard.h"
#include "support/FrameCompare.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVRA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVRA_LEAK_CHECK 1
#endif
#endif
#ifdef KELVRA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
using engine::sdl::SdlWindowBackend;

// Past the level's opening moves, with the hero and props on screen.
constexpr int kFrames = 45;

// The level's frame after kFrames steps as `backend` drew it.
void DrawLevel(int level, std::unique_ptr<engine::IRenderBackend> backend, engine::Image& frame) {
  ASSERT_NE(backend, nullptr);
  levelstage::ShippedLevelStage stage;
  ASSERT_NO_FATAL_FAILURE(stage.BuildStage(std::move(backend)));
  ASSERT_TRUE(stage.RunLevelScript(level, "Classic"));
  stage.Frames(kFrames);
  ASSERT_TRUE(stage.renderer->Backend().ReadPixels(frame));
}

// Leaves what is allocated in its scope out of the leak check, when `on`: the system's GL
// driver keeps allocations it never frees.
class LeaksIgnored {
public:
  explicit LeaksIgnored(bool on) : on_(on) {
#ifdef KELVRA_LEAK_CHECK
    if (on_) __lsan_disable();
#endif
  }
  ~LeaksIgnored() {
#ifdef KELVRA_LEAK_CHECK
    if (on_) __lsan_enable();
#endif
  }
  LeaksIgnored(const LeaksIgnored&) = delete;
  LeaksIgnored& operator=(const LeaksIgnored&) = delete;

private:
  [[maybe_unused]] bool on_;
};

std::size_t DistinctColours(const engine::Image& image) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    colours.insert(std::uint32_t(image.rgba[i]) << 16 | std::uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
  }
  return colours.size();
}

TEST(WindowFrame, AShippedLevelInTheWindowLooksAsItsOffscreenFrame) {
  struct Driver {
    const char* name;
    bool required;     // the dummy driver is always built in; the offscreen one may be missing
    bool systemDriver; // draws through the system's GL driver where one is found
  };
  const Driver drivers[] = {{"offscreen", false, true}, {"dummy", true, false}};
  for (int level : {1, 4}) {
    engine::Image offscreen;
    ASSERT_NO_FATAL_FAILURE(DrawLevel(level, engine::sdl::SdlOffscreenBackend::Create(), offscreen));
    ASSERT_GT(DistinctColours(offscreen), 8u) << "level " << level << " drew next to nothing";
    for (const Driver& driver : drivers) {
      SCOPED_TRACE("level " + std::to_string(level) + ", video driver " + driver.name);
      testsupport::EnvGuard video("SDL_VIDEODRIVER", driver.name);
      // Our own drawing code runs leak checked through the software renderer of the dummy driver.
      const LeaksIgnored ignored(driver.systemDriver);
      // The reference size, so window pixels and offscreen pixels are the same points.
      auto window = SdlWindowBackend::Create({"kelvra", engine::ReferenceWidth, engine::ReferenceHeight, false});
      if (!window) {
        EXPECT_FALSE(driver.required) << "no window under the " << driver.name << " driver";
        continue;
      }
      window->KeepFrames(true);
      engine::Image shown;
      ASSERT_NO_FATAL_FAILURE(DrawLevel(level, std::move(window), shown));
      EXPECT_EQ(shown.width, offscreen.width);
      EXPECT_EQ(shown.height, offscreen.height);
      const double share = testsupport::DifferingShare(shown, offscreen);
      EXPECT_LE(share, testsupport::kFrameDifferingShare) << share * 100 << "% of the pixels differ";
      if (share > testsupport::kFrameDifferingShare) {
        const std::string stem = "window-level" + std::to_string(level) + "-" + driver.name;
        (void)engine::SavePng(shown, (fs::temp_directory_path() / (stem + ".png")).string());
        (void)engine::SavePng(offscreen, (fs::temp_directory_path() / (stem + "-offscreen.png")).string());
      }
    }
  }
}

} // namespace
