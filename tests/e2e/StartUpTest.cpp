// What the real game does with a hostile command line or broken files at start-up: a clear
// message naming what is wrong, and either a clean refusal or a run that goes on.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "E2eSupport.h"
#include "engine/render/ImageFile.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

// An emptied folder for the files a run is given, beside the run's own work folder (which
// RunGame empties).
fs::path FreshFiles(const std::string& name) {
  const fs::path work = fs::path(KELVRA_E2E_WORK) / (name + "-files");
  fs::remove_all(work);
  fs::create_directories(work);
  return work;
}

bool Contains(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

// A number past a double's range is not JSON the reader can hold.
constexpr const char* kHugeFrame =
    R"({"events": [{"frame": 1e999, "finger": 0, "phase": "down", "x": 360, "y": 640}]})";
constexpr const char* kHugeX =
    R"({"events": [{"frame": 5, "finger": 0, "phase": "down", "x": 1e999, "y": 640},
                   {"frame": 7, "finger": 0, "phase": "up", "x": 360, "y": 640}]})";

TEST(StartUpTest, AnInputScriptWithANumberPastADoubleStopsTheRunNamingTheFile) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"input-huge-frame", kHugeFrame}, {"input-huge-x", kHugeX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path script = FreshFiles(c.name) / "input.json";
    std::ofstream(script) << c.text;
    auto run = RunGame(c.name, "--frames 10 --input \"" + script.string() + "\"");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "[error] Input script " + script.string() + ": not valid JSON")) << run.output;
    EXPECT_FALSE(Contains(run.output, "terminate")) << run.output;
  }
}

TEST(StartUpTest, ASolutionWithANumberPastADoubleIsNamedAndItsLevelPlayedWithoutIt) {
  const std::string name = "solution-huge-frame";
  const fs::path solutions = FreshFiles(name) / "solutions";
  fs::create_directories(solutions);
  std::ofstream(solutions / "Level1.json") << kHugeFrame;
  auto run = RunGame(name, "--frames 400 --solutions \"" + solutions.string() + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectInOrder(run.output,
                {"Level 1 starts", "[error] Input script " + (solutions / "Level1.json").string() + ": not valid JSON",
                 "Level1 is played without a recorded solution"});
  EXPECT_FALSE(Contains(run.output, "Unobserved task failure")) << run.output;
}

TEST(StartUpTest, AnEmptyPathOrAMissingFolderIsRefusedBeforeTheGameStarts) {
  const fs::path files = FreshFiles("bad-paths");
  const fs::path notAFolder = files / "file.txt";
  std::ofstream(notAFolder) << "text";
  const fs::path missing = files / "missing";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--data-dir \"\"", "kelvra: --data-dir takes a path, not an empty text"},
      {"--assets \"\"", "kelvra: --assets takes a path, not an empty text"},
      {"--input \"\"", "kelvra: --input takes a path, not an empty text"},
      {"--solutions \"\"", "kelvra: --solutions takes a path, not an empty text"},
      {"--assets \"" + missing.string() + "\"", "kelvra: --assets " + missing.string() + ": there is no such folder"},
      {"--assets \"" + notAFolder.string() + "\"", "kelvra: --assets " + notAFolder.string() + ": not a folder"},
      {"--solutions \"" + missing.string() + "\"",
       "kelvra: --solutions " + missing.string() + ": there is no such folder"},
  };
  const fs::path work = FreshFiles("bad-paths-run");
  // Whatever a run without a data folder of its own falls back on stays in the work folder.
  const std::string env = "XDG_DATA_HOME=\"" + (work / "xdg").string() + "\" HOME=\"" + (work / "home").string() + "\"";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto run = RunWith(work, "--headless --frames 3 " + c.args, "output.txt", env);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
    EXPECT_FALSE(Contains(run.output, "GameContext")) << "the game never started\n" << run.output;
  }
}

std::optional<std::string> FileBytes(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped assets with the game-data sheet cut off part way, as an interrupted copy leaves
// it.
fs::path CutAssets(const std::string& name) {
  const fs::path assets = FreshFiles(name) / "assets";
  fs::copy(fs::path(KELVRA_SOURCE) / "assets", assets, fs::copy_options::recursive);
  fs::resize_file(assets / "Data" / "GameData.json", 700);
  return assets;
}

TEST(StartUpTest, ACutGameDataSheetIsNamedAndNeitherEndsTheGameNorTouchesTheSave) {
  const struct {
    const char* name;
    bool returning;
    const char* routed;
  } cases[] = {{"cut-sheet-new", false, "Boot: a new player goes to the menu scene"},
               {"cut-sheet-returning", true, "Boot: a returning player goes to the menu scene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path assets = CutAssets(c.name);
    const fs::path work = fs::path(KELVRA_E2E_WORK) / c.name;
    fs::remove_all(work);
    fs::create_directories(work);
    if (c.returning) {
      ASSERT_EQ(RunGame(c.name, "--frames 60").exitCode, 0);
      auto save = ReadSave(work / "data");
      save["PlayerSave"]["CurrentStageId"] = 3;
      save["PlayerSave"]["SessionCount"] = 3;
      ASSERT_TRUE(WriteSave(work / "data", save));
    }
    const auto before = FileBytes(work / "data" / "Save0");

    // The home screen's Play leads to the gameplay scene, which has no level to show.
    auto run =
        RunAgain(c.name, "2026-01-02T00:00:00Z",
                 "--frames 300 --assets \"" + assets.string() + "\" --input \"" + WritePlayTap(c.name).string() + "\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectInOrder(run.output,
                  {"[error] The game data sheet " + (assets / "Data" / "GameData.json").string() + " did not load",
                   c.routed, "the game data did not load, so there is no level to play"});
    EXPECT_FALSE(Contains(run.output, "end of levels")) << run.output;
    EXPECT_EQ(FileBytes(work / "data" / "Save0"), before) << "the save is not written";
  }
}

// The run a start-up is timed by: it ends after the first frame that answers a touch, which
// is level 1's start of play for a new player and the home screen for a returning one.
TEST(StartUpTest, UntilInteractiveEndsAFirstStartAtLevelOnesPlayAndAReturningStartAtTheHomeScreen) {
  const std::string name = "until-interactive";
  auto first = RunGame(name, "--frames 2000 --until-interactive");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ExpectInOrder(first.output,
                {"Boot: a new player goes to the gameplay scene", "Level 1 starts", "(level play)", "Ran "});
  const auto frameOf = [](const std::string& output, const std::string& before) {
    const auto at = output.find(before);
    return at == std::string::npos
               ? std::string()
               : output.substr(at + before.size(),
                               output.find_first_not_of("0123456789", at + before.size()) - at - before.size());
  };
  const std::string playFrame = frameOf(first.output, "First interactive frame: ");
  ASSERT_FALSE(playFrame.empty()) << first.output;
  EXPECT_EQ(frameOf(first.output, "Ran "), playFrame) << "the run stops after that frame";

  const fs::path data = fs::path(KELVRA_E2E_WORK) / name / "data";
  auto save = ReadSave(data);
  save["PlayerSave"]["CurrentStageId"] = 4;
  save["PlayerSave"]["SessionCount"] = 3;
  ASSERT_TRUE(WriteSave(data, save));
  auto again = RunAgain(name, "2026-01-02T00:00:00Z", "--frames 2000 --until-interactive");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  ExpectInOrder(again.output, {"Boot: a returning player goes to the menu scene", "(home screen)", "Ran "});
  const std::string homeFrame = frameOf(again.output, "First interactive frame: ");
  ASSERT_FALSE(homeFrame.empty()) << again.output;
  EXPECT_EQ(frameOf(again.output, "Ran "), homeFrame);
  EXPECT_FALSE(Contains(again.output, "Level 4 starts")) << again.output;
  EXPECT_EQ(ReadSave(data)["PlayerSave"]["SessionCount"], 4) << "the returning start saved before it stopped";

  // By that frame the loading cover has gone: the home room's wooden floor shows, not the cover's blue.
  const fs::path shot = WorkFile(name, "home.png");
  auto drawn =
      RunAgain(name, "2026-01-02T00:00:00Z", "--frames " + homeFrame + " --screenshot \"" + shot.string() + "\"");
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  std::ifstream in(shot, std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const engine::Image image = engine::LoadImage(std::string_view(png));
  ASSERT_EQ(image.width, 720);
  const std::uint8_t* floor = &image.rgba[(1000u * 720u + 360u) * 4u];
  EXPECT_GT(floor[0], floor[2] + 50) << "brown under the character";
  EXPECT_LT(floor[2], 120);
}

// A headless run ends as soon as its quit is done, without tearing the game down: what the
// quit wrote must be whole on disk, and no write may be left half done. Each run's output
// goes to a file, so nothing the game printed may be left in a buffer either.
TEST(StartUpTest, AHeadlessRunEndsWithEverythingItsQuitWroteOnDiskAndNoFileHalfWritten) {
  const std::string name = "ended-run";
  const struct {
    const char* name;
    const char* clock;
    const char* frames;
    int sessions; // the save's session count after the run
  } runs[] = {
      {"a first start, ended in level 1", "2026-01-01T00:00:00Z", "300", 0},
      {"a returning start, ended on the home screen", "2026-01-03T00:00:00Z", "200", 1},
  };
  fs::remove_all(fs::path(KELVRA_E2E_WORK) / name);
  fs::create_directories(fs::path(KELVRA_E2E_WORK) / name);
  const fs::path data = fs::path(KELVRA_E2E_WORK) / name / "data";
  std::size_t journalLinesBefore = 0;
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    auto run = RunAgain(name, r.clock, std::string("--frames ") + r.frames + " --sdk-journal");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string last = "[info] Ran " + std::string(r.frames) + " frames\n";
    ASSERT_GE(run.output.size(), last.size());
    EXPECT_EQ(run.output.substr(run.output.size() - last.size()), last) << "the run's last line is its end";

    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(data))
      files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"Save0", "Save0-lastgood", "notifications.json", "preferences.json",
                                            "sdk-journal.jsonl"}));

    const std::string journal = FileBytes(data / "sdk-journal.jsonl").value_or("");
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), '\n') << "the journal's last line is whole";
    std::vector<nlohmann::json> entries;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);) {
      entries.push_back(nlohmann::json::parse(line, nullptr, false));
      EXPECT_FALSE(entries.back().is_discarded()) << line;
    }
    ASSERT_GT(entries.size(), journalLinesBefore) << "this run added to the journal";
    journalLinesBefore = entries.size();
    // The quit's own report of the time played is the last thing the run journals.
    EXPECT_EQ(entries.back()["name"], "setUserProperty") << entries.back().dump();
    EXPECT_EQ(entries.back()["payload"]["name"], "time_play") << entries.back().dump();

    const auto preferences = ReadJson(data / "preferences.json");
    EXPECT_TRUE(preferences.is_object()) << FileBytes(data / "preferences.json").value_or("");
    EXPECT_EQ(ReadSave(data)["PlayerSave"]["SessionCount"], r.sessions);
  }
}

// A save an earlier build wrote, whose key was stretched from the password: the returning
// player lands on the home screen with everything kept, and the save is written again in the
// current format.
TEST(StartUpTest, ASaveWrittenByAnEarlierBuildStillLoadsAndIsRewrittenInTheCurrentFormat) {
  const std::string name = "format1-save";
  const fs::path data = fs::path(KELVRA_E2E_WORK) / name / "data";
  fs::remove_all(data.parent_path());
  fs::create_directories(data);
  fs::copy_file(fs::path(KELVRA_SOURCE) / "tests/e2e/fixtures/format1-save/Save0", data / "Save0");
  ASSERT_EQ(FileBytes(data / "Save0").value_or("").substr(0, 5), std::string("KVSE\x01"));

  auto run = RunAgain(name, "2026-01-03T00:00:00Z", "--frames 600 --until-interactive");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectInOrder(run.output, {"Boot: a returning player goes to the menu scene", "(home screen)"});
  EXPECT_FALSE(Contains(run.output, "[error]")) << run.output;
  EXPECT_FALSE(Contains(run.output, "[warning]")) << run.output;

  EXPECT_EQ(FileBytes(data / "Save0").value_or("").substr(0, 5), std::string("KVSE\x02"));
  const auto save = ReadSave(data)["PlayerSave"];
  EXPECT_EQ(save["CurrentStageId"], 4);
  EXPECT_EQ(save["SessionCount"], 6);
  EXPECT_EQ(save["FirstOpenTime"], "5250714242428054571");
}

// The optional platform libraries a run mapped, from the dynamic loader's own account of the
// libraries it started (LD_DEBUG=libs), dlopen'ed ones included.
std::set<std::string> OptionalLibraries(const std::string& output) {
  std::set<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("calling init: ");
    if (at == std::string::npos) continue;
    const std::string name = fs::path(line.substr(at + 14)).filename().string();
    if (name.starts_with("libSDL2") || name.starts_with("libcurl")) found.insert(name);
  }
  return found;
}

TEST(StartUpTest, EachOptionalLibraryIsLoadedOnlyByARunThatNeedsIt) {
  const std::string sdl = "libSDL2-2.0.so.0", image = "libSDL2_image-2.0.so.0", ttf = "libSDL2_ttf-2.0.so.0",
                    mixer = "libSDL2_mixer-2.0.so.0";
  const fs::path shot = fs::path(KELVRA_E2E_WORK) / "optional-libraries" / "shot.png";
  const struct {
    const char* name;
    std::string env;
    std::string args;
    std::set<std::string> expected;
    bool returning = false; // a run before this one made the save
  } cases[] = {
      {"headless and offline: none", "KELVRA_NETWORK=offline", "--headless --frames 120", {}},
      {"a first start online: the probe's https request needs no libcurl",
       "KELVRA_NETWORK=online",
       "--headless --frames 120 --until-interactive",
       {}},
      {"a returning start online: none either",
       "KELVRA_NETWORK=online",
       "--headless --frames 120 --until-interactive",
       {},
       true},
      {"online with a probe address of its own, past its first answer: none",
       "KELVRA_NETWORK=online KELVRA_PROBE_URL=https://127.0.0.1:1/generate_204",
       "--headless --frames 120",
       {}},
      {"a screenshot: SDL to draw, SDL_image to write the PNG",
       "KELVRA_NETWORK=offline",
       "--headless --frames 5 --screenshot \"" + shot.string() + "\"",
       {sdl, image}},
      {"a window whose texts are drawn and sounds played: the four SDL libraries",
       "KELVRA_NETWORK=offline SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
       "--frames 90",
       {sdl, image, ttf, mixer}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = fs::path(KELVRA_E2E_WORK) / "optional-libraries";
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string common =
        " --seed 1 --clock 2026-01-01T00:00:00Z --log-level error --data-dir \"" + (work / "data").string() + "\"";
    if (c.returning) {
      auto first = RunWith(work, "--headless --frames 120" + common, "first.txt", c.env);
      ASSERT_EQ(first.exitCode, 0) << first.output.substr(0, 4000);
    }
    auto run = RunWith(work, c.args + common, "output.txt", "LD_DEBUG=libs " + c.env);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 4000);
    EXPECT_EQ(OptionalLibraries(run.output), c.expected);
  }
}

} // namespace
