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
#include "mansion/renters/RenterScreenComponents.h"
#include "mansion/residents/ResidentComponents.h"
#include "screens/MenuFixture.h"
#include "support/FrameCompare.h"
#include "support/ReferenceFrame.h"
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
  std::unique_ptr<engine::IRenderBackend> MakeBackend() override { return testsupport::MakeReferenceBackend(); }

  // The frame now against the reference `name`.png.
  void ExpectLooksAsReference(const std::string& name) {
    testsupport::ExpectBackendMatchesReference(renderer->Backend(), std::string(kReferenceDir) + "/" + name + ".png",
                                               "renters-" + name + ".png");
  }
};

} // namespace mansiontest
