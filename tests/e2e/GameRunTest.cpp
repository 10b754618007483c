/*
 * Runs the built game headless and judges it by what it leaves behind: exit code, log, screenshot,
 * save, preferences and SDK journal. RunGame empties a work folder of the given name and starts
 * there with a fixed seed and clock; RunAgain goes on with the same folder at a later clock. Tests
 * of a returning player therefore let a first run create the save, edit it with ReadSave and
 * WriteSave, and start the game again. The image helpers turn a screenshot into pixels that can be
 * compared with expected colours.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "E2eSupport.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "support/DamagedFile.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

struct Rgb {
  int r, g, b;
};

// Pixel at x from the left and y from the top of the PNG.
Rgb PixelAt(const engine::Image& image, int x, int y) {
  // Rows are stored from the top, four bytes to a pixel: (600, 40) in an image 720 wide starts at
  // (40 * 720 + 600) * 4 = 117600. Nothing checks the range, so x and y must lie inside the image.
  const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Compares channel by channel with the limit included: at the default tolerance, 245 matches 239
// to 251.
bool Near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Counts near-white pixels in a rectangle whose x1 and y1 are left out. All three channels must
// exceed 240, so the blended edges of glyphs mostly do not count.
int CountWhite(const engine::Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Rgb p = PixelAt(image, x, y);
      if (p.r > 240 && p.g > 240 && p.b > 240) ++n;
    }
  }
  return n;
}

engine::Image ReadPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::LoadImage(std::string_view(bytes));
}

} // namespace

TEST(GameRunTest, GameplayOverlayIsDrawnIntoTheScreenshot) {
  // The path lies in the folder that RunGame empties and creates again under the same name, so it
  // is only a name until the game writes the file.
  const std::string shot = WorkFile("play-shot", "play.png").string();
  // Boot routes a new player on to level 1 in the gameplay scene.
  auto run = RunGame("play-shot", "--frames 100 --screenshot \"" + shot + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  engine::Image image = ReadPng(shot);
  // The sample points below are fixed for 720x1280, so a different size stops the test before any
  // pixel is read.
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);

  // The replay button (140x80, 20 px from the top right corner) and the level caption
  // (white glyphs in the band under the coin counter, at the top centre).
  EXPECT_TRUE(Near(PixelAt(image, 600, 40), {245, 158, 46})) << "replay button colour";
  EXPECT_GT(CountWhite(image, 160, 115, 560, 200), 300) << "caption text";
}

TEST(GameRunTest, RecordedTapOnReplayReloadsTheLevelAndATapBesideItDoesNot) {
  struct Case {
    const char* name;
    int x, y; // reference pixels, origin bottom left
    bool reloads;
  };
  // These y values count up from the bottom. The button spans x 560 to 700 and 20 to 100 px from
  // the top, so 1216, which is 64 from the top, hits it; 900, which is 380 from the top, is far
  // below it.
  const Case cases[] = {{"tap-on-replay", 630, 1216, true}, {"tap-beside-replay", 360, 900, false}};
  for (const auto& c : cases) {
    // Creates the shared work folder too if it is not there yet; without it the script below could
    // not be written.
    fs::create_directories(fs::path(KELVRA_E2E_WORK) / c.name);
    // The script lies next to the run's folder and not inside it, because RunGame deletes that
    // folder before it starts the game.
    const fs::path script = fs::path(KELVRA_E2E_WORK) / (std::string(c.name) + ".json");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // when the game reads it.
    std::ofstream(script) << "{\"events\": [{\"frame\": 95, \"finger\": 0, \"phase\": \"down\", \"x\": " << c.x
                          << ", \"y\": " << c.y << "}, {\"frame\": 97, \"finger\": 0, \"phase\": \"up\", \"x\": " << c.x
                          << ", \"y\": " << c.y << "}]}";
    auto run = RunGame(c.name, "--frames 220 --input \"" + script.string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::size_t first = run.output.find("Level 1 starts");
    ASSERT_NE(first, std::string::npos) << run.output;
    // Searches from just after the first match, so only a second start of the level counts as a
    // reload.
    const bool again = run.output.find("Level 1 starts", first + 1) != std::string::npos;
    EXPECT_EQ(again, c.reloads) << c.name << "\n" << run.output;
  }
}

TEST(GameRunTest, MalformedInputScriptStopsTheRunWithAClearError) {
  const fs::path script = fs::path(KELVRA_E2E_WORK) / "bad-input.json";
  fs::create_directories(script.parent_path());
  // The frame is a string where a number belongs.
  std::ofstream(script) << "{\"events\": [{\"frame\": \"soon\"}]}";
  auto run = RunGame("bad-input", "--frames 3 --input \"" + script.string() + "\"");
  EXPECT_NE(run.exitCode, 0);
  // A crash would also give a nonzero exit code; the message shows that the game itself turned the
  // script down.
  EXPECT_NE(run.output.find("Input script"), std::string::npos) << run.output;
}

TEST(GameContextRunTest, AFirstStartInitializesTheContextSavesAndGoesToTheGameplayScene) {
  auto run = RunGame("first-start", "--frames 120 --sdk-journal");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectInOrder(run.output, {"GameContext: pre-initialized", "Create save game version 0", "GameContext: initialized",
                             "Boot: a new player goes to the gameplay scene", "Level 1 starts"});
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

  const fs::path data = fs::path(KELVRA_E2E_WORK) / "first-start" / "data";
  // Read back through the game's own storage code, as the file is encrypted. The values are a new
  // player's defaults, apart from the last play time, which comes from the fixed clock.
  const auto save = ReadSave(data);
  const auto& player = save["PlayerSave"];
  EXPECT_EQ(player["CurrentStageId"], 1);
  EXPECT_EQ(player["SelectedSkinId"], "0");
  EXPECT_EQ(player["SoundVolume"], 100.0);
  EXPECT_EQ(player["Vibration"], true);
  EXPECT_EQ(player["SessionCount"], 0);
  EXPECT_EQ(player["LanguageCurrent"], "English");
  EXPECT_EQ(player["CurrencySaves"][0]["Type"], "Gold");
  EXPECT_EQ(player["CurrencySaves"][0]["Amount"], 0);
  EXPECT_EQ(player["SkinSaves"][0]["Unlock"], true) << "the free skin";
  EXPECT_EQ(player["lastTimePlayGame"], "1/1/2026 00:00");

  const auto preferences = ReadJson(data / "preferences.json");
  EXPECT_EQ(preferences["mansion_level"], 24);
  EXPECT_EQ(preferences["rate_levels"], "6,15,30");
  EXPECT_EQ(preferences["current_version"], "0.1.0");

  const auto notifications = ReadJson(data / "notifications.json");
  ASSERT_EQ(notifications["scheduled"].size(), 1u);
  // The clock starts at midnight on 2026-01-01, so the reminder is due 20 hours later and can be
  // compared exactly.
  EXPECT_EQ(notifications["scheduled"][0]["fireTime"], "2026-01-01T20:00:00Z");

  // The SDKs were started and called in the context's order.
  std::ifstream journal(data / "sdk-journal.jsonl");
  // Takes the whole journal as one string, since the order check compares where each text first
  // appears. The patterns with only a name match a line of any SDK.
  std::string lines((std::istreambuf_iterator<char>(journal)), std::istreambuf_iterator<char>());
  ExpectInOrder(
      lines, {R"("sdk":"social","kind":"call","name":"Init")", R"("sdk":"attribution","kind":"call","name":"Start")",
              R"("name":"SetDefaultsAsync")", R"("sdk":"ads","kind":"call","name":"init")", R"("name":"loadBanner")",
              R"("name":"loadInterstitial")", R"("name":"FetchAsync")", R"("name":"SendNotificationWithExplicitID")"});
}

// The edited save names level 5, so reaching it after the tap on Play shows that the menu uses the
// saved level and not the first.
TEST(GameContextRunTest, AReturningPlayerGoesToTheMenuAndPlayThereStartsTheCurrentLevel) {
  const fs::path data = fs::path(KELVRA_E2E_WORK) / "returning" / "data";
  // RunGame empties the work folder first, so the save is written by a first run.
  auto first = RunGame("returning", "--frames 90");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  auto save = ReadSave(data);
  save["PlayerSave"]["CurrentStageId"] = 5;
  save["PlayerSave"]["SessionCount"] = 3;
  ASSERT_TRUE(WriteSave(data, save));

  // RunAgain does not empty the folder, so the tap script can lie inside it. The 300 frames leave
  // time for the tap at frame 160 and the level load after it.
  auto second = RunAgain("returning", "2026-01-02T00:00:00Z",
                         "--frames 300 --input \"" + WritePlayTap("returning").string() + "\"");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::string& output = second.output;
  ExpectInOrder(output, {"Boot: a returning player goes to the menu scene", "Level 5 starts"});
  EXPECT_EQ(output.find("Level 1 starts"), std::string::npos) << output;
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
  // One more than the 3 written above: the start of a returning player is counted.
  EXPECT_EQ(ReadSave(data)["PlayerSave"]["SessionCount"], 4);
}

TEST(GameContextRunTest, ADamagedByteInTheSaveFallsBackToTheLastGoodSave) {
  const fs::path data = fs::path(KELVRA_E2E_WORK) / "damaged-save" / "data";
  auto first = RunGame("damaged-save", "--frames 90");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  auto save = ReadSave(data);
  save["PlayerSave"]["CurrentStageId"] = 4;
  save["PlayerSave"]["CurrencySaves"][0]["Amount"] = 250;
  ASSERT_TRUE(WriteSave(data, save));
  // The player's next start saves the progress at the end of its initialization.
  auto second = RunAgain("damaged-save", "2026-01-02T00:00:00Z", "--frames 90");
  ASSERT_EQ(second.exitCode, 0) << second.output;

  // Only Save0 is damaged. Save0-lastgood must already hold level 4 and the 250, which is why a
  // whole run comes between the edit and the damage.
  testsupport::DamageOneByte(data / "Save0");
  auto third = RunAgain("damaged-save", "2026-01-03T00:00:00Z",
                        "--frames 300 --input \"" + WritePlayTap("damaged-save").string() + "\"");
  ASSERT_EQ(third.exitCode, 0) << third.output;
  ExpectInOrder(third.output, {"Save0 failed its check; the last good copy Save0-lastgood is loaded in its place",
                               "Boot: a returning player goes to the menu scene", "Level 4 starts"});
  EXPECT_EQ(third.output.find("Level 1 starts"), std::string::npos) << third.output;
  // The key's name stands for the save's content: a log that printed the save while reporting the
  // failed check would contain it.
  EXPECT_EQ(third.output.find("CurrencySaves"), std::string::npos) << "the log shows the save's content";
  EXPECT_EQ(ReadSave(data)["PlayerSave"]["CurrencySaves"][0]["Amount"], 250);
}
