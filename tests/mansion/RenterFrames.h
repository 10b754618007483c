#pragma once

// The renter screens drawn by the offscreen backend in the menu scene, compared with their
// reference frames. KELVRA_UPDATE_REFERENCES=1 rewrites the references (look at each one
// before keeping it).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ImageFile.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "mansion/renters/RenterScreenComponents.h"
#include "mansion/residents/ResidentComponents.h"
#include "screens/MenuFixture.h"
#include "support/FrameCompare.h"
#include "support/SourceFile.h"

namespace mansiontest {

inline constexpr const char* kReferenceDir = "tests/mansion/fixtures/renters";

class RenterFrameTest : public screens::menutest::MenuTest {
protected:
  void SetUp() override {
    engine::Random::InitState(7);
    MenuTest::SetUp();
    mansion::RegisterResidentComponents();
    mansion::RegisterRenterScreenComponents();
  }
  std::unique_ptr<engine::IRenderBackend> MakeBackend() override {
    auto backend = engine::sdl::SdlOffscreenBackend::Create(720, 1280);
    EXPECT_NE(backend, nullptr);
    return backend;
  }

  // The frame now against the reference `name`.png.
  void ExpectLooksAsReference(const std::string& name) {
    namespace fs = std::filesystem;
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
      const fs::path kept = fs::temp_directory_path() / ("renters-" + file);
      static_cast<void>(engine::SavePng(shot, kept.string())); // only a help for whoever reads the failure
      ADD_FAILURE() << share * 100 << "% of the pixels differ; the frame drawn is in " << kept;
    }
  }
};

} // namespace mansiontest
