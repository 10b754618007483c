// The sample levels played through by the real game, headless, from an empty data folder,
// each solved by its recorded solution.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "E2eSupport.h"
#include "engine/core/Clock.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

constexpr int kLevels = 30;
// The levels whose completion is a milestone, and the rate levels (the remote default).
const std::vector<int> kMilestoneLevels = {11, 16, 24, 28, 30};
const std::vector<int> kRateLevels = {6, 15, 30};
// The mansion's flows: its intro after the mansion level (the remote default), a renter offer
// after the first renter level, and a rent collection on reaching the first rent-due level
// (28) and again on completing it.
constexpr int kMansionLevel = 24;
constexpr int kRenterLevel = 25;
const std::vector<int> kRentCollectedAfter = {27, 28};
// What the coin renter pays on moving in while fewer than three renters are housed.
constexpr int kCoinRenterPay = 100;
// The coin multiplier's button on the level complete screen (reference pixels, origin
// bottom left).
constexpr int kMultiplierX = 360;
constexpr int kMultiplierY = 440;

nlohmann::json Sheet() { return ReadJson(fs::path(KELVRA_SOURCE) / "assets" / "Data" / "GameData.json"); }

int RewardCoin(const nlohmann::json& sheet, int level) {
  for (const auto& row : sheet["World"]) {
    if (row["Id"] == std::to_string(level)) return row["RewardCoin"].get<int>();
  }
  ADD_FAILURE() << "no row for level " << level;
  return 0;
}

int ConfigInt(const nlohmann::json& sheet, const std::string& key) {
  for (const auto& row : sheet["Config"]) {
    if (row["Id"] == key) return std::stoi(row["Value"].get<std::string>());
  }
  ADD_FAILURE() << "no config " << key;
  return 0;
}

std::string DecorName(const nlohmann::json& sheet, const std::string& id) {
  for (const auto& row : sheet["Decor"]) {
    if (row["Id"] == id) return row["Name"].get<std::string>();
  }
  ADD_FAILURE() << "no decor row " << id;
  return {};
}

bool IsRenter(const nlohmann::json& sheet, const std::string& id) {
  return std::any_of(sheet["Renter"].begin(), sheet["Renter"].end(),
                     [&](const nlohmann::json& row) { return row["Id"] == id; });
}

// The ids of the decor placed and of the renters housed, room by room.
std::vector<std::string> Decorated(const nlohmann::ordered_json& save) {
  std::vector<std::string> ids;
  for (const auto& room : save["PlayerSave"]["DecorRooms"])
    for (const auto& decor : room["Decors"])
      if (decor["IsDecorated"] == true) ids.push_back(decor["Id"].get<std::string>());
  return ids;
}

std::vector<std::string> Housed(const nlohmann::ordered_json& save) {
  std::vector<std::string> ids;
  for (const auto& room : save["PlayerSave"]["RentRooms"])
    for (const auto& renter : room["Renters"])
      ids.push_back(renter["Id"].get<std::string>());
  return ids;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

std::vector<nlohmann::json> JournalLines(const fs::path& data) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(data / "sdk-journal.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_discarded()) lines.push_back(std::move(parsed));
  }
  return lines;
}

// The shipped solutions, with the first level's taps on Next preceded by a tap on the coin
// multiplier: the Next taps wait until the video has paid.
fs::path SolutionsWithMultiplier(const std::string& run) {
  const fs::path dir = fs::path(KELVRA_E2E_WORK) / (run + "-solutions");
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(fs::path(KELVRA_SOURCE) / "tests" / "e2e" / "solutions")) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
  }
  nlohmann::json level1 = ReadJson(dir / "Level1.json");
  auto& events = level1["events"];
  const auto& last = events.back();
  const int nextX = last["x"], nextY = last["y"];
  std::size_t first = 0;
  while (first < events.size() && !(events[first]["x"] == nextX && events[first]["y"] == nextY))
    ++first;
  EXPECT_LT(first, events.size());
  const int frame = events[first]["frame"];
  for (std::size_t i = first; i < events.size(); ++i)
    events[i]["frame"] = events[i]["frame"].get<int>() + 480;
  nlohmann::json down{{"frame", frame}, {"finger", 0}, {"phase", "down"}, {"x", kMultiplierX}, {"y", kMultiplierY}};
  nlohmann::json up{{"frame", frame + 2}, {"finger", 0}, {"phase", "up"}, {"x", kMultiplierX}, {"y", kMultiplierY}};
  events.insert(events.begin() + static_cast<std::ptrdiff_t>(first), {down, up});
  std::ofstream(dir / "Level1.json") << level1.dump(1);
  return dir;
}

TEST(PlayThroughTest, EveryLevelIsSolvedPaidLoggedAndKeptAcrossARestart) {
  const std::string run = "play-through";
  const fs::path solutions = SolutionsWithMultiplier(run);
  auto result = RunGame(run, "--frames 70000 --ads fill --sdk-journal --solutions \"" + solutions.string() + "\"");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output.find("[error]"), std::string::npos) << result.output;

  std::vector<std::string> starts;
  for (int level = 1; level <= kLevels; ++level)
    starts.push_back("Level " + std::to_string(level) + " starts");
  ExpectInOrder(result.output, starts);
  // Each mansion flow between the level it follows and the next one.
  std::vector<std::string> flows;
  for (int level = kMansionLevel; level <= kLevels; ++level) {
    flows.push_back("Level " + std::to_string(level) + " starts");
    if (level == kMansionLevel) flows.push_back("Playing the recorded solution of Mansion");
    if (level == kRenterLevel) flows.push_back("Playing the recorded solution of RenterOffer");
    if (std::find(kRentCollectedAfter.begin(), kRentCollectedAfter.end(), level) != kRentCollectedAfter.end())
      flows.push_back("Playing the recorded solution of RentDue");
  }
  ExpectInSequence(result.output, flows);
  EXPECT_EQ(Occurrences(result.output, "Playing the recorded solution of RentDue"), kRentCollectedAfter.size());
  EXPECT_NE(result.output.find("Playing the recorded solution of Level" + std::to_string(kLevels)), std::string::npos);

  // The rate prompt on each rate level, put off by the solution every time, and on no other.
  std::vector<std::string> prompts;
  for (int level : kRateLevels) {
    prompts.push_back("Level " + std::to_string(level) + " starts");
    prompts.push_back("Rate prompt after level " + std::to_string(level));
    prompts.push_back("Rate prompt put off");
  }
  ExpectInSequence(result.output, prompts);
  EXPECT_EQ(Occurrences(result.output, "Rate prompt after level"), kRateLevels.size());

  // Analytics: a start and a finish for every level, in order, each milestone level's two
  // milestones (the player is in the first session) right after its finish; forced
  // interstitials only after the cooldown, never on an unrated rate level.
  const fs::path data = WorkFile(run, "data");
  std::vector<std::string> status;
  std::vector<std::string> finishesAndMilestones;
  std::vector<std::pair<int, engine::UtcTime>> interstitials;
  // Finishes, with the decor unlocked and the mansion's coins in between.
  std::vector<std::string> finishesAndMansion;
  std::vector<std::string> unlockedDecor;
  int lastFinished = 0;
  for (const auto& line : JournalLines(data)) {
    if (line["sdk"] == "ads" && line["kind"] == "call" && line["name"] == "showInterstitial") {
      interstitials.emplace_back(lastFinished, *engine::Clock::ParseIso8601(line["time"].get<std::string>()));
    }
    if (line["sdk"] != "analytics" || line["name"] != "logEvent") continue;
    const auto& payload = line["payload"];
    if (payload["name"] == "unlock_items" && payload["parameters"]["item_type"] == "_decorations") {
      finishesAndMansion.push_back("decor");
      unlockedDecor.push_back(payload["parameters"]["item_name"].get<std::string>());
    } else if (payload["name"] == "coin_source" && payload["parameters"]["trigger"] == "_new_renter") {
      finishesAndMansion.push_back("renter " + payload["parameters"]["amount"].get<std::string>());
    } else if (payload["name"] == "coin_source" && payload["parameters"]["trigger"] == "_renter_due") {
      finishesAndMansion.push_back("rent " + payload["parameters"]["amount"].get<std::string>());
    }
    if (line["payload"]["name"] == "level_status") {
      const auto& p = line["payload"]["parameters"];
      status.push_back(p["action_name"].get<std::string>() + " " + p["level"].get<std::string>());
      if (p["action_name"] == "_finish") {
        lastFinished = std::stoi(p["level"].get<std::string>());
        finishesAndMilestones.push_back("_finish " + p["level"].get<std::string>());
        finishesAndMansion.push_back("_finish " + p["level"].get<std::string>());
      }
    } else if (line["payload"]["name"].get<std::string>().starts_with("kp3_level_up_")) {
      EXPECT_TRUE(line["payload"]["parameters"].empty()) << "a milestone has no parameters";
      finishesAndMilestones.push_back(line["payload"]["name"].get<std::string>());
    }
  }
  std::vector<std::string> expected;
  for (int level = 1; level <= kLevels; ++level) {
    expected.push_back("_start " + std::to_string(level));
    expected.push_back("_finish " + std::to_string(level));
  }
  EXPECT_EQ(status, expected);
  std::vector<std::string> milestones;
  for (int level = 1; level <= kLevels; ++level) {
    milestones.push_back("_finish " + std::to_string(level));
    if (std::find(kMilestoneLevels.begin(), kMilestoneLevels.end(), level) == kMilestoneLevels.end()) continue;
    milestones.push_back("kp3_level_up_" + std::to_string(level));
    milestones.push_back("kp3_level_up_" + std::to_string(level) + "_s1");
  }
  EXPECT_EQ(finishesAndMilestones, milestones);
  ASSERT_FALSE(interstitials.empty()) << "a forced interstitial after level 2";
  EXPECT_EQ(interstitials.front().first, 2);
  const nlohmann::json sheet = Sheet();
  const int rent = ConfigInt(sheet, "RenterDue");
  std::vector<std::string> mansion;
  for (int level = 1; level <= kLevels; ++level) {
    mansion.push_back("_finish " + std::to_string(level));
    if (level == kMansionLevel) mansion.push_back("decor");
    if (level == kRenterLevel) mansion.push_back("renter " + std::to_string(kCoinRenterPay));
    if (std::find(kRentCollectedAfter.begin(), kRentCollectedAfter.end(), level) != kRentCollectedAfter.end())
      mansion.push_back("rent " + std::to_string(rent));
  }
  EXPECT_EQ(finishesAndMansion, mansion);
  for (std::size_t i = 0; i < interstitials.size(); ++i) {
    EXPECT_NE(interstitials[i].first, 1) << "never after the first level";
    EXPECT_EQ(std::find(kRateLevels.begin(), kRateLevels.end(), interstitials[i].first), kRateLevels.end())
        << "never on an unrated rate level: " << interstitials[i].first;
    if (i > 0) {
      EXPECT_GE(interstitials[i].second - interstitials[i - 1].second, std::chrono::seconds(25))
          << "after level " << interstitials[i].first << ": the cooldown";
    }
  }

  // Every level's coins, and the multiplied ones once more for the video of level 1.
  int coins = 0;
  for (int level = 1; level <= kLevels; ++level)
    coins += RewardCoin(sheet, level);
  coins += ConfigInt(sheet, "CoinAdMul") * RewardCoin(sheet, 1);
  // The mansion's: the coin renter's pay and every rent collected. The intro's decor is the
  // free offer: it costs nothing, whatever its price on the sheet.
  coins += kCoinRenterPay + static_cast<int>(kRentCollectedAfter.size()) * rent;
  const auto save = ReadSave(data);
  EXPECT_EQ(save["PlayerSave"]["CurrencySaves"][0]["Amount"], coins);
  // The intro's decor is placed, and the renter taken lives in the mansion.
  const std::vector<std::string> decorated = Decorated(save);
  ASSERT_EQ(decorated.size(), 1u);
  EXPECT_EQ(std::vector<std::string>{DecorName(sheet, decorated[0])}, unlockedDecor);
  const std::vector<std::string> housed = Housed(save);
  ASSERT_EQ(housed.size(), 1u);
  EXPECT_TRUE(IsRenter(sheet, housed[0])) << housed[0];
  // Showing the last level's screen moved the stage one past it: the end of the levels.
  EXPECT_EQ(save["PlayerSave"]["CurrentStageId"], kLevels + 1);

  // A second start of the process, still in the player's first session: straight back into
  // the last level (the saved stage is kept within the levels), with the coins earned.
  auto again = RunAgain(run, "2026-01-03T00:00:00Z", "--frames 200");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const std::string& second = again.output;
  ExpectInOrder(second,
                {"Boot: a new player goes to the gameplay scene", "Level " + std::to_string(kLevels) + " starts"});
  const auto kept = ReadSave(data);
  EXPECT_EQ(kept["PlayerSave"]["CurrentStageId"], kLevels);
  EXPECT_EQ(kept["PlayerSave"]["CurrencySaves"][0]["Amount"], coins);
  EXPECT_EQ(Decorated(kept), decorated);
  EXPECT_EQ(Housed(kept), housed);
}

std::vector<fs::path> LosingInputs() {
  std::vector<fs::path> files;
  const fs::path lose = fs::path(KELVRA_SOURCE) / "tests" / "e2e" / "solutions" / "lose";
  if (fs::exists(lose)) {
    for (const auto& entry : fs::directory_iterator(lose))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class LosingInputTest : public ::testing::TestWithParam<fs::path> {};

TEST(PlayThroughTest, LosableLevelsHaveALosingInput) { EXPECT_GE(LosingInputs().size(), 2u); }

TEST_P(LosingInputTest, ALostLevelShowsTheGameOverCountdownAndReloads) {
  const fs::path file = GetParam();
  const std::string script = file.stem().string(); // "LevelN"
  const int level = std::stoi(script.substr(5));

  const std::string run = "game-over-" + script;
  // A first run leaves a save to start from.
  auto first = RunGame(run, "--frames 90");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const fs::path data = WorkFile(run, "data");
  auto save = ReadSave(data);
  save["PlayerSave"]["CurrentStageId"] = level;
  save["PlayerSave"]["CurrentSelectedStageId"] = level;
  ASSERT_TRUE(WriteSave(data, save));

  // Straight into the level: the menu's Play, then the losing input.
  const fs::path dir = WorkFile(run, "lose-solutions");
  fs::create_directories(dir);
  fs::copy_file(file, dir / file.filename(), fs::copy_options::overwrite_existing);
  auto second = RunAgain(run, "2026-01-02T00:00:00Z",
                         "--frames 3000 --sdk-journal --input \"" + WritePlayTap(run).string() + "\" --solutions \"" +
                             dir.string() + "\"");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::string& output = second.output;
  const std::string starts = "Level " + std::to_string(level) + " starts";
  const std::size_t at = output.find(starts);
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_NE(output.find("Game over", at), std::string::npos) << output;
  EXPECT_NE(output.find(starts, at + 1), std::string::npos) << "the level reloads after the countdown\n" << output;
  for (const auto& line : JournalLines(data)) {
    if (line["name"] == "logEvent" && line["payload"]["name"] == "level_status") {
      EXPECT_NE(line["payload"]["parameters"]["action_name"], "_finish") << "a lost level is not finished";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lose, LosingInputTest, ::testing::ValuesIn(LosingInputs()),
                         [](const auto& info) { return info.param.stem().string(); });

} // namespace
