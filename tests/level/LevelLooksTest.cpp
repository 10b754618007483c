// How the talking and pattern levels look in English on the shipped assets, drawn offscreen
// at the game's size: a speech bubble above the hero, the numbered points grid and the phone
// chat, compared with reference frames kept beside the test.
// KELVRA_UPDATE_REFERENCES=1 rewrites the reference frames.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/ImageFile.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "framework/localization/LocalizationService.h"
#include "level/fixtures/ShippedLevelStage.h"
#include "support/FrameCompare.h"
#include "support/ReferenceFrame.h"
#include "support/SourceFile.h"

namespace {

namespace fs = std::filesystem;

struct Look {
  const char* name;
  int level;
  int frame; // after the level script starts
};

class LevelLooksTest : public ::testing::TestWithParam<Look> {};

TEST_P(LevelLooksTest, TheFrameMatchesItsReference) {
  const Look look = GetParam();
  levelstage::ShippedLevelStage stage;
  levelstage::ShippedLevelStage::Options options;
  options.backend = engine::sdl::SdlOffscreenBackend::Create(720, 1280);
  ASSERT_NE(options.backend, nullptr);
  ASSERT_NO_FATAL_FAILURE(stage.BuildStage(std::move(options)));
  auto texts = framework::RSDAssetFile::Load("Data/SheetAssets", "Localization");
  ASSERT_NE(texts, nullptr);
  framework::ServiceLocator::Register<framework::ILocalizationService>(
      std::make_shared<framework::LocalizationService>(*texts));
  ASSERT_TRUE(stage.RunLevelScript(look.level, "Classic"));
  stage.Frames(look.frame);

  engine::Image shot;
  ASSERT_TRUE(stage.renderer->Backend().ReadPixels(shot));
  testsupport::ExpectMatchesReference(shot, std::string("tests/level/fixtures/looks/") + look.name + ".png",
                                      std::string("looks-") + look.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLooksTest,
                         ::testing::Values(Look{"Level19Bubble", 19, 200}, Look{"Level25PointsGrid", 25, 300},
                                           Look{"Level29Chat", 29, 400}),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

} // namespace
