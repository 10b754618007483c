// The shipped cut-scene, which uses every scripted command, on the shipped assets: drawn
// offscreen and compared with reference frames kept beside the test, with the sounds it
// played and the log it wrote. KELVRA_UPDATE_REFERENCES=1 rewrites the reference frames.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "game/context/GameModels.h"
#include "level/fixtures/ShippedLevelStage.h"
#include "support/FrameCompare.h"
#include "support/SourceFile.h"

namespace {

namespace fs = std::filesystem;

// Plays one scripted scene through a complete level stage and judges it from three sides: pictures
// taken at chosen frames, the captured log, and the journal of played sounds. A LevelComplete
// listener notes the frame number of the end, and that one value both stops the frame loop and
// later proves completion. Listener and log capture are in place before the script starts, so
// nothing it does in its first step is missed.
fs::path ReferenceDir() { return testsupport::SourcePath("tests/level/fixtures/cutscene"); }

TEST(CutScene, EveryCommandPlaysAndTheFramesMatchTheReferences) {
  levelstage::ShippedLevelStage stage;
  levelstage::ShippedLevelStage::Options options;
  options.backend = engine::sdl::SdlOffscreenBackend::Create(360, 640);
  ASSERT_NE(options.backend, nullptr);
  // A fixed seed, because a comparison with stored pictures needs the same run every time.
  options.seed = 7;
  options.withDevWorld = true;
  // A fatal assertion inside BuildStage only returns from BuildStage, so this wrapper is what
  // stops the test before it uses a half-built stage.
  ASSERT_NO_FATAL_FAILURE(stage.BuildStage(std::move(options)));
  engine::NullAudioBackend* journal = stage.audioJournal;
  game::GameModels& models = *stage.models;

  // Negative means not completed yet; the loop condition and the final check both rely on that.
  int completedAt = -1;
  framework::EventBus::AddListener(framework::EventKey::LevelComplete, framework::Callback<>([&completedAt] {
                                     completedAt = static_cast<int>(engine::Time::FrameCount());
                                   }));

  engine::LogCapture log;
  ASSERT_TRUE(stage.RunScript(models.WorldRepo().Get("1"), "Levels/CutScene", "CutScene", "Classic"))
      << (log.Lines().empty() ? "" : log.Lines().back().text);

  // Only the variable's presence counts, so even a value of 0 switches to rewriting.
  const bool update = std::getenv("KELVRA_UPDATE_REFERENCES") != nullptr;
  std::vector<std::string> mismatches;
  // The cap of 480 ends a scene that hangs; completedAt is then still -1 and the check after the
  // loop fails.
  for (int frame = 1; frame <= 480 && completedAt < 0; ++frame) {
    stage.Frames(1);
    if (frame != 20 && frame != 90 && frame != 200) continue;
    engine::Image shot;
    ASSERT_TRUE(stage.renderer->Backend().ReadPixels(shot));
    const fs::path reference = ReferenceDir() / ("frame" + std::to_string(frame) + ".png");
    if (update) {
      fs::create_directories(reference.parent_path());
      ASSERT_TRUE(engine::SavePng(shot, reference.string()));
      // Rewriting skips the comparison, yet the log and sound checks below still run.
      continue;
    }
    // This path is spelled out apart from ReferenceDir, so a change of folder has to be made in
    // both places.
    engine::Image expected = engine::LoadImage(
        testsupport::ReadSourceFile("tests/level/fixtures/cutscene/frame" + std::to_string(frame) + ".png"));
    const double share = testsupport::DifferingShare(shot, expected);
    if (share > testsupport::kFrameDifferingShare) {
      // Collected instead of asserted, so one run reports all differing frames. The share is a
      // fraction: 0.05 is printed as 5.000000%.
      mismatches.push_back("frame " + std::to_string(frame) + ": " + std::to_string(share * 100) + "% differ");
      // Kept to look at; the mismatch is reported either way.
      (void)engine::SavePng(shot,
                            (fs::temp_directory_path() / ("cutscene-frame" + std::to_string(frame) + ".png")).string());
    }
  }
  EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);

  // Every command ran: the level completed, nothing failed.
  EXPECT_GT(completedAt, 0) << "the scene never completed";
  for (const auto& line : log.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

  // The sounds, in the order the scene asked for them.
  std::vector<std::string> played;
  for (const auto& entry : journal->Entries(engine::AudioJournalEntry::Kind::Play))
    played.push_back(entry.sound);
  ASSERT_GE(played.size(), 3u) << ::testing::PrintToString(played);
  EXPECT_EQ(played[0], "Theme");
  EXPECT_NE(std::find(played.begin(), played.end(), "Click"), played.end());
  EXPECT_LT(std::find(played.begin(), played.end(), "Click"), std::find(played.begin(), played.end(), "Think"));
  EXPECT_EQ(models.PlayerData().SelectedSkinId, "2");
}

} // namespace
