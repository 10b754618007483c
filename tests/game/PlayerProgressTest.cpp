/*
 * Checks the player's level rules, the level progression with its change event, and the parser for
 * the list of rate levels. The three types are tested separately, each on plain objects without a
 * sheet. Several tests reuse one object across steps, so the order of the steps matters: later
 * expectations depend on the level, selection or list left by earlier ones.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"

namespace game {
namespace {

// Renters show at 25, 31 and 37 and rent is due at 28 and 34, so both repeat every 6 levels.
// Levels 1 and -5 lie 24 and 30 below 25, also multiples of 6, and check that nothing repeats
// before the start.
TEST(PlayerData, LevelThresholdsFollowTheOffset) {
  PlayerData data;
  struct Case {
    int level;
    bool renter;
    bool rentDue;
  };
  const Case cases[] = {{24, false, false}, {25, true, false},  {26, false, false}, {28, false, true},
                        {29, false, false}, {30, false, false}, {31, true, false},  {34, false, true},
                        {37, true, false},  {1, false, false},  {-5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // ShowRentDue takes no level and reads the current one, so it has to be stored first.
    data.CurrentLevelId = c.level;
    EXPECT_EQ(data.ShowRenter(c.level), c.renter);
    EXPECT_EQ(data.ShowRentDue(), c.rentDue);
  }
  EXPECT_EQ(data.FirstCollectDueLevel(), 28);
  EXPECT_EQ(data.FirstClaimSkinFree(), 4);

  data.CurrentLevelId = 23;
  EXPECT_FALSE(data.UnlockTabPet());
  data.CurrentLevelId = 24;
  EXPECT_TRUE(data.UnlockTabPet());

  // A huge offset must not overflow the level difference.
  data.OffsetOptionsHorizontal = 2'147'483'000;
  // Level minus offset would be -4,294,966,000 here, which does not fit in a 32-bit int.
  EXPECT_FALSE(data.ShowRenter(-2'147'483'000));
}

TEST(PlayerData, DefaultsOfANewObject) {
  const PlayerData data;
  EXPECT_TRUE(data.CanShowForceAd);
  EXPECT_EQ(data.CurrentLevelId, 1);
  EXPECT_EQ(data.SelectedSkinId, "0");
  EXPECT_EQ(data.SessionCount, 1);
  EXPECT_TRUE(data.FirstSession()); // session count 1
  EXPECT_FALSE(data.ShowForceAds());
  EXPECT_FALSE(data.ShowButtonHomeIntoLevelCompeteView());
  EXPECT_FALSE(data.IsReplayed());
  EXPECT_EQ(data.languageDefault, framework::Language::English);
  EXPECT_EQ(data.LanguageCurrent, framework::Language::Afrikaans);
}

// The listener records the stage it sees during each event. Setting level 7 reports 7 while the
// stage is still 1; moving on to 8 stores first, so the listener already sees 8.
TEST(LevelProgression, SetRaisesBeforeStoringAndNextStoresFirst) {
  LevelProgression progression(31);
  std::vector<std::pair<int, int>> heard; // (event value, stage seen by the listener)
  auto subscription = progression.OnChangeCurrentLevel().Subscribe(
      [&](int level) { heard.emplace_back(level, progression.CurrentStageId()); });

  progression.SetCurrentLevelId(7);
  EXPECT_EQ(progression.NextLevelId(), 8);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{7, 1}, {8, 8}}));

  // Selecting a level changes the selection only: no event is added, and 12 now differs from the
  // current level 8.
  progression.SetCurrentSelectLevelId(12);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_FALSE(progression.IsSelectCurrentLevel());

  progression.SetCurrentLevelId(29);
  EXPECT_FALSE(progression.LastLevel());
  progression.SetCurrentLevelId(30);
  EXPECT_TRUE(progression.LastLevel());
  // The selection was 12, so this holds only because setting the current level moves the selection
  // along with it.
  EXPECT_TRUE(progression.IsSelectCurrentLevel());
}

// Spaces and a sign are accepted, repeats collapse, and empty, non-numeric, fractional or too
// large entries are skipped without losing the rest. One config serves every case, so each parse
// must also replace the previous list.
TEST(LevelConfig, ParsesTheCommaSeparatedLevels) {
  struct Case {
    const char* text;
    std::set<int> expected;
  };
  const Case cases[] = {
      {"6, 15,x,15,30", {6, 15, 30}}, {"", {}}, {"+4,-2, 7 ,,9.5,99999999999", {4, -2, 7}}, {"6,15,30", {6, 15, 30}}};
  LevelConfig config;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    config.ParseConfig(c.text);
    EXPECT_EQ(config.rateLevels(), c.expected);
  }
  std::string many;
  for (int i = 0; i < 5000; ++i)
    many += std::to_string(i) + ",";
  config.ParseConfig(many);
  EXPECT_EQ(config.rateLevels().size(), 1000u) << "a remote list is bounded";

  config.ParseConfig("6,15");
  EXPECT_TRUE(config.IsRateLevel(15));
  // 30 was in an earlier list and must be gone after the new parse.
  EXPECT_FALSE(config.IsRateLevel(30));
}

} // namespace
} // namespace game
