// The mansion screen and the intro drawn by the offscreen backend and compared with their
// reference frames. KELVRA_UPDATE_REFERENCES=1 rewrites the references (look at each one
// before keeping it).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "MansionFixture.h"
#include "engine/core/Random.h"
#include "engine/render/ImageFile.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "support/FrameCompare.h"
#include "support/SourceFile.h"

namespace mansiontest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReferenceDir = "tests/mansion/fixtures/frames";

class MansionFrameTest : public MansionTest {
protected:
  void SetUp() override {
    engine::Random::InitState(7);
    MansionTest::SetUp();
  }
  std::unique_ptr<engine::IRenderBackend> MakeBackend() override {
    auto backend = engine::sdl::SdlOffscreenBackend::Create(720, 1280);
    EXPECT_NE(backend, nullptr);
    return backend;
  }

  void ExpectLooksAsReference(const std::string& name) {
    engine::Image shot;
    ASSERT_TRUE(renderer->Backend().ReadPixels(shot));
    const std::string file = name + ".png";
    const char* source = std::getenv("KELVRA_SOURCE_DIR");
    const fs::path reference = fs::path(source ? source : ".") / kReferenceDir / file;
    if (std::getenv("KELVRA_UPDATE_REFERENCES")) {
      fs::create_directories(reference.parent_path());
      ASSERT_TRUE(engine::SavePng(shot, reference.string()));
      return;
    }
    const engine::Image expected =
        engine::LoadImage(testsupport::ReadSourceFile(std::string(kReferenceDir) + "/" + file));
    const double share = testsupport::DifferingShare(shot, expected);
    if (share > testsupport::kFrameDifferingShare) {
      const fs::path kept = fs::temp_directory_path() / ("mansion-" + file);
      static_cast<void>(engine::SavePng(shot, kept.string())); // only a help for whoever reads the failure
      ADD_FAILURE() << share * 100 << "% of the pixels differ; the frame drawn is in " << kept;
    }
  }
};

// A player at `stage` with `coins`, and the decor and renters of `mansion` in the save.
nlohmann::ordered_json Save(int stage, int coins, nlohmann::ordered_json mansion = nlohmann::ordered_json::object()) {
  nlohmann::ordered_json save = Player(stage, "English", coins);
  for (auto& [key, value] : mansion.items())
    save[key] = value;
  return save;
}

TEST_F(MansionFrameTest, EmptyMansionFromTheHomeButton) {
  OpenTheMenu(Save(3, 750));
  Tap(Screen<screens::HomePresenter>()->View()->MansionButton());
  h.Frames(60);
  ExpectLooksAsReference("MansionEmpty");
}

} // namespace
} // namespace mansiontest
