/*
 * Checks the repositories that index sheet rows by id and build skins, pets, rewards and gifts
 * from them. Data comes either from the shared fixture sheet or from short JSON written in a test,
 * and both go through LoadSheets before a repository is made. Repositories keep state of their
 * own, such as which skins are unlocked, and the daily rewards and the shop marker depend on it. A
 * failed lookup gives null or an empty optional, and several tests also capture the log to check
 * the error.
 */
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/data/RSDAsset.h"
#include "game/config/SheetConfig.h"
#include "game/currency/Currency.h"
#include "game/data/SheetRecords.h"
#include "game/repositories/Repositories.h"
#include "support/ProcessState.h"
#include "support/SourceFile.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using framework::RSDAsset;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testsupport::ReadGameData;

// A sheet asset over the given JSON text.
std::unique_ptr<RSDAsset> LoadSheets(const std::string& json) {
  // Registration comes first because the descriptions below refer to record types by name.
  RegisterSheetRecords();
  auto asset = std::make_unique<RSDAsset>();
  // All eight sheets are described even when the text holds one or two of them; Init must accept
  // the absence of the others.
  asset->SetSheetDescriptions({{"World", WorldData::kTypeName},
                               {"Skin", SkinData::kTypeName},
                               {"Pet", PetData::kTypeName},
                               {"Renter", RenterData::kTypeName},
                               {"Room", RoomData::kTypeName},
                               {"Decor", DecorData::kTypeName},
                               {"DailyRewards", DailyRewardsData::kTypeName},
                               {"LuckyGift", LuckyGiftData::kTypeName}});
  asset->SetCachedJsonData(json);
  // Reported without stopping, since the fatal ASSERT macros cannot be used in a function that
  // returns a value. The asset is returned even after a failure.
  EXPECT_TRUE(asset->Init());
  return asset;
}

// Works for any list whose elements are pointer-like and have an Id, so records and runtimes share
// it. Order is kept, and a null element is not allowed.
template <class Row> std::vector<std::string> IdsOf(const std::vector<Row>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows)
    ids.push_back(row->Id());
  return ids;
}

// Configuration values from a fixed table.
class FakeConfig : public IConfigRepository {
public:
  std::map<std::string, std::string> values;

  // An unknown key gives a value object holding an empty text rather than null, so the reader goes
  // through its normal parsing for keys a test leaves out.
  std::shared_ptr<const IConfigValue> GetValue(const std::string& key) const override {
    auto it = values.find(key);
    return std::make_shared<GoogleSheetConfigValue>(key, it == values.end() ? "" : it->second);
  }
  // The table is filled by the test, so there is nothing to load and the task finishes at once.
  engine::Task<> Fetch() override { co_return; }
};

class RepositoryTest : public ::testing::Test {
protected:
  // Runs before each test. A fatal failure here keeps the test body from running on an empty
  // sheet, and the fixed seed makes the random draws repeat from run to run.
  void SetUp() override {
    asset = LoadSheets(ReadGameData());
    ASSERT_FALSE(asset->CachedJsonData().empty()) << "fixture sheet not found";
    engine::Random::InitState(1234);
  }

  std::unique_ptr<RSDAsset> asset;
  testsupport::ProcessState state_;
};

TEST_F(RepositoryTest, LookupKeepsSheetOrderAndMatchesIdsAnywhere) {
  const std::string json = R"({"Skin": [{"Id": "21"}, {"Id": "1"}, {"Id": "2"}, {"Id": "10"}, {"Id": "11"}]})";
  auto sheets = LoadSheets(json);
  SheetRepository<SkinData> repository(sheets->GetSheet<SkinData>());
  EXPECT_EQ(repository.Count(), 5);
  // The text may appear anywhere in the id, so "21" is found for "1" as well, and the result
  // follows the sheet instead of being sorted.
  EXPECT_THAT(IdsOf(repository.GetIdsByPrefix("1")), ElementsAre("21", "1", "10", "11"));
  EXPECT_THAT(IdsOf(repository.GetIdsByPrefix("3")), IsEmpty());
  EXPECT_THAT(IdsOf(repository.Records()), ElementsAre("21", "1", "2", "10", "11"));

  // Capturing starts before the lookups, so a successful Get can be shown to log no such error
  // while a miss both returns null and names the id.
  LogCapture log;
  ASSERT_TRUE(repository.Get("10"));
  EXPECT_EQ(repository.Get("10")->Id(), "10");
  EXPECT_FALSE(log.Contains(LogLevel::Error, "id not found"));
  EXPECT_EQ(repository.Get("7"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "id not found 7"));
}

// The fixture has three skins and a fourth row repeats id "0". The count stays 3, the name is
// still that of the first row, and the repeat is logged rather than dropped silently.
TEST_F(RepositoryTest, RepeatedIdKeepsTheFirstRow) {
  auto other = LoadSheets(R"({"Skin": [{"Id": "0", "Name": "Impostor"}]})");
  auto rows = asset->GetSheet<SkinData>();
  rows.push_back(other->GetSheet<SkinData>().front());
  LogCapture log;
  SheetRepository<SkinData> repository(rows);
  EXPECT_EQ(repository.Count(), 3);
  EXPECT_EQ(repository.Get("0")->Name(), "Classic");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplicated id 0"));
}

// The progress check runs on every row, while the index and the list hold only the released ones.
// That is why the unreleased 13 is reported at construction although it can never be looked up.
TEST_F(RepositoryTest, WorldsHoldOnlyReleasedRowsButCheckEveryRow) {
  LogCapture log;
  WorldRepository worlds(asset->GetSheet<WorldData>());
  EXPECT_EQ(worlds.Count(), 3);
  EXPECT_THAT(IdsOf(worlds.Worlds()), ElementsAre("0", "1", "2"));
  // "0" has no progress; "13" is unreleased with one value; "12" has two.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing SkinProgress parameter in World Id: 0"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing SkinProgress parameter in World Id: 13"));
  EXPECT_FALSE(log.Contains("World Id: 12"));
  // Counted before the lookups below, because each of those misses logs an error of its own.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  EXPECT_EQ(worlds.Get("12"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "id not found 12"));
  EXPECT_THAT(IdsOf(worlds.GetIdsByPrefix("1")), ElementsAre("1")) << "12 and 13 are unreleased";

  struct Case {
    const char* worldId;
    const char* expectedId;
  };
  // A null expected id marks a miss. Matching is by the full text and case matters: "w1" finds row
  // 1 while "W1" finds nothing.
  for (const Case& c : {Case{"w1", "1"}, Case{"mansion", "0"}, Case{"w2", nullptr}, Case{"W1", nullptr}}) {
    auto row = worlds.GetByWorldId(c.worldId);
    if (c.expectedId) {
      ASSERT_TRUE(row) << c.worldId;
      EXPECT_EQ(row->Id(), c.expectedId) << c.worldId;
    } else {
      EXPECT_EQ(row, nullptr) << c.worldId;
      EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("World id not found ") + c.worldId));
    }
  }
}

TEST_F(RepositoryTest, RuntimesReadTheirRows) {
  SkinRepository skins(asset->GetSheet<SkinData>());
  PetRepository pets(asset->GetSheet<PetData>());
  struct Case {
    const ISkinData* item;
    const char* name;
    int requireCoin;
    bool unlockCoin;
    bool unlockAds;
    bool free;
    const char* preview;
  };
  // The smart pointer returned by the lookup is gone after this line, so the raw pointer stays
  // valid only because the repository keeps its runtimes. The repository must outlive the cases.
  const auto skin = [&](const char* id) { return skins.GetSkinRuntime(id).get(); };
  // A skin is free, bought with coins or unlocked through ads, with exactly one of the three flags
  // set in each row. The ads and free rows ask for 0 coins.
  for (const Case& c : {Case{skin("0"), "Classic", 0, false, false, true, "skin_0"},
                        Case{skin("1"), "Ninja", 500, true, false, false, "skin_1"},
                        Case{skin("2"), "Pirate", 0, false, true, false, ""},
                        Case{pets.GetPetRuntime("cat").get(), "Kitty", 300, true, false, false, "pet_cat"}}) {
    ASSERT_NE(c.item, nullptr) << c.name;
    EXPECT_EQ(c.item->Name(), c.name);
    EXPECT_EQ(c.item->RequireCoin(), c.requireCoin) << c.name;
    EXPECT_EQ(c.item->UnlockCoin(), c.unlockCoin) << c.name;
    EXPECT_EQ(c.item->UnlockAds(), c.unlockAds) << c.name;
    EXPECT_EQ(c.item->Free(), c.free) << c.name;
    EXPECT_EQ(c.item->PreviewImage(), c.preview) << c.name;
    // Nothing is unlocked on construction, not even the free skin.
    EXPECT_FALSE(c.item->IsUnlocked()) << c.name;
  }
  EXPECT_EQ(skins.GetSkinRuntime("1")->SkinName(), "ninja");
  auto cat = pets.GetPetRuntime("cat");
  EXPECT_EQ(cat->PrefabPath(), "Pets/Cat");
  EXPECT_EQ(cat->RoomId(), "2");
  EXPECT_EQ(cat->PathName(), "CatPath");
  EXPECT_THAT(IdsOf(skins.Skins()), ElementsAre("0", "1", "2"));
  EXPECT_THAT(IdsOf(skins.rows()), ElementsAre("0", "1", "2"));

  LogCapture log;
  EXPECT_EQ(skins.GetSkinRuntime("9"), nullptr);
  EXPECT_EQ(pets.GetPetRuntime("dog"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot found skin id 9"));
  // A missing pet is logged with the same wording as a missing skin.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot found skin id dog"));
}

// Once skin 1 is unlocked only 0 and 2 may be drawn. With 200 draws over two skins, missing one of
// them by chance is practically impossible, so the set shows both that each can come up and that 1
// cannot.
TEST_F(RepositoryTest, RandomPicksOnlyLockedItemsUntilAllAreUnlocked) {
  SkinRepository skins(asset->GetSheet<SkinData>());
  // The change is made on the runtime held by the repository, so later draws and IsUnlockAll see
  // it.
  skins.GetSkinRuntime("1")->Unlock();
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) {
    std::shared_ptr<SkinRuntime> skin;
    ASSERT_TRUE(skins.TryRandomAvailableSkin(skin));
    ASSERT_TRUE(skin);
    drawn.insert(skin->Id());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"0", "2"}));
  EXPECT_FALSE(skins.IsUnlockAll());

  skins.GetSkinRuntime("0")->Unlock();
  skins.GetSkinRuntime("2")->Unlock();
  EXPECT_TRUE(skins.IsUnlockAll());
  // Starts as a real skin to show that a failed draw clears the out parameter.
  std::shared_ptr<SkinRuntime> none = skins.GetSkinRuntime("0");
  EXPECT_FALSE(skins.TryRandomAvailableSkin(none));
  EXPECT_EQ(none, nullptr);

  PetRepository pets(asset->GetSheet<PetData>());
  std::shared_ptr<PetRuntime> pet;
  ASSERT_TRUE(pets.TryRandomAvailablePet(pet));
  EXPECT_EQ(pet->Id(), "cat");
  pet->Unlock();
  EXPECT_TRUE(pets.IsUnlockAll());
  EXPECT_FALSE(pets.TryRandomAvailablePet(pet));
  EXPECT_EQ(pet, nullptr);

  // With no pets there is nothing left to unlock, so the answer is true.
  PetRepository empty({});
  EXPECT_TRUE(empty.IsUnlockAll());
}

// The marker shows when some locked coin skin costs strictly less than the gold rounded up. A
// price of 149 passes with 150 gold and 150 does not. With 149.2 gold, cutting down to 149 would
// fail. A cheap skin with Ads 1 does not count, but one with Ads -2 does, so b at 10 shows the
// marker although a at 200 is too dear.
TEST_F(RepositoryTest, SkinMarkerNeedsALockedSkinCheaperThanTheGold) {
  struct Case {
    const char* skins;
    float gold;
    bool expected;
  };
  for (const Case& c : {
           Case{R"([{"Id": "a", "Coin": 150, "Ads": 0}])", 150, false},
           Case{R"([{"Id": "a", "Coin": 149, "Ads": 0}])", 150, true},
           Case{R"([{"Id": "a", "Coin": 149, "Ads": 0}])", 149.2f, true}, // the gold rounds up to 150
           Case{R"([{"Id": "a", "Coin": 10, "Ads": 1}])", 150, false},
           Case{R"([{"Id": "a", "Coin": 200, "Ads": 0}, {"Id": "b", "Coin": 10, "Ads": -2}])", 150, true},
           Case{R"([])", 150, false},
       }) {
    auto sheets = LoadSheets(std::string(R"({"Skin": )") + c.skins + "}");
    SkinRepository skins(sheets->GetSheet<SkinData>());
    CurrencyRepository currencies;
    currencies.AddCurrency(std::make_unique<Currency>("Gold", CurrencyType::Gold, 1e9f));
    currencies.SetAmount(CurrencyType::Gold, c.gold);
    // Stays empty until the callback runs, which separates a missing call from a call with false.
    std::optional<bool> marker;
    // The callback and the currencies must be bound before the check, which reads the gold and
    // reports through the callback.
    skins.Bind([&](bool show) { marker = show; }, currencies);
    skins.CheckConditionNotificationSellSkill();
    ASSERT_TRUE(marker.has_value()) << c.skins;
    EXPECT_EQ(*marker, c.expected) << c.skins;

    // Prices and gold stay the same, so only the lock state can turn the marker off.
    for (const auto& skin : skins.Skins())
      skin->Unlock();
    skins.CheckConditionNotificationSellSkill();
    EXPECT_FALSE(*marker) << "unlocked skins never show " << c.skins;
  }
}

// Seven rows give three coin rewards (d1, d5, 3) and two skin rewards. The NULL row d3 is left
// out, and so is d4, whose skin 9 does not exist.
TEST_F(RepositoryTest, DailyRewardsKeepCoinsAndExistingSkins) {
  const std::string json = R"({
    "Skin": [{"Id": "0", "PreviewImage": "p0"}, {"Id": "3", "PreviewImage": "p3"}],
    "DailyRewards": [{"Id": "d1", "Type": "COIN", "Value": "100"}, {"Id": "d2", "Type": "SKIN", "Value": "3"},
                     {"Id": "d3", "Type": "NULL", "Value": "0"}, {"Id": "d4", "Type": "SKIN", "Value": "9"},
                     {"Id": "d5", "Type": "COIN", "Value": "7"}, {"Id": "0", "Type": "SKIN", "Value": "0"},
                     {"Id": "3", "Type": "COIN", "Value": "5"}]})";
  auto sheets = LoadSheets(json);
  SkinRepository skins(sheets->GetSheet<SkinData>());
  FakeConfig config;
  DailyRewardsRepository rewards(sheets->GetSheet<DailyRewardsData>(), skins.Skins(), skins, config);

  EXPECT_EQ(rewards.Count(), 7) << "every row is still indexed";
  ASSERT_EQ(rewards.Coins().size(), 3u);
  EXPECT_EQ(rewards.Coins()[0].Id, "d1");
  EXPECT_EQ(rewards.Coins()[0].Data, "100");
  EXPECT_EQ(rewards.Coins()[1].Id, "d5");
  ASSERT_EQ(rewards.Skins().size(), 2u);
  // Row d2 points to skin 3, so its reward takes the id "3" and the skin's preview image as data;
  // the row's own id is not kept.
  EXPECT_EQ(rewards.Skins()[0].Id, "3") << "skin rewards carry the skin id";
  EXPECT_EQ(rewards.Skins()[0].Data, "p3");
  EXPECT_EQ(rewards.Skins()[0].Type, DailyRewardsDataType::SKIN);

  struct Case {
    const char* id;
    std::optional<DailyRewardsDataType> type;
    const char* data;
  };
  // Id "3" belongs both to a coin row and to the skin reward from d2, and the coin is returned.
  // "d2" finds nothing, because skin rewards are known by skin id.
  for (const Case& c :
       {Case{"d1", DailyRewardsDataType::COIN, "100"}, Case{"3", DailyRewardsDataType::COIN, "5"},
        Case{"0", DailyRewardsDataType::SKIN, "p0"}, Case{"d2", std::nullopt, ""}, Case{"d3", std::nullopt, ""}}) {
    auto reward = rewards.GetValueById(c.id);
    ASSERT_EQ(reward.has_value(), c.type.has_value()) << c.id;
    if (!reward) continue;
    EXPECT_EQ(reward->Type, *c.type) << c.id;
    EXPECT_EQ(reward->Data, c.data) << c.id;
  }
}

// The kind is drawn from the two configured chances, and a skin can come up only while one is
// still locked. With every skin unlocked, 50 and 50 gives coins alone. A chance that is not a
// number counts as no chance, so "bad" against 100 gives coins too.
TEST_F(RepositoryTest, DailyRewardKindFollowsChancesAndLockedSkins) {
  const std::string json = R"({
    "Skin": [{"Id": "s", "PreviewImage": "ps"}],
    "DailyRewards": [{"Id": "c", "Type": "COIN", "Value": "100"}, {"Id": "k", "Type": "SKIN", "Value": "s"}]})";
  auto sheets = LoadSheets(json);
  struct Case {
    const char* skinChance;
    const char* coinChance;
    bool unlockAll;
    std::set<DailyRewardsDataType> kinds;
  };
  for (const Case& c :
       {Case{"50", "50", false, {DailyRewardsDataType::COIN, DailyRewardsDataType::SKIN}},
        Case{"0", "100", false, {DailyRewardsDataType::COIN}}, Case{"50", "50", true, {DailyRewardsDataType::COIN}},
        Case{"100", "0", false, {DailyRewardsDataType::SKIN}},
        Case{"bad", "100", false, {DailyRewardsDataType::COIN}}}) {
    // New for each case, so the skin unlocked in one case is locked again in the next, which
    // expects skins to be drawn.
    SkinRepository skins(sheets->GetSheet<SkinData>());
    if (c.unlockAll) skins.GetSkinRuntime("s")->Unlock();
    FakeConfig config;
    config.values = {{ConfigKey::ChanceDailyRewardsSkin, c.skinChance},
                     {ConfigKey::ChanceDailyRewardsCoin, c.coinChance}};
    DailyRewardsRepository rewards(sheets->GetSheet<DailyRewardsData>(), skins.Skins(), skins, config);
    std::set<DailyRewardsDataType> kinds;
    LogCapture quiet;
    // At even chances, 200 draws leave practically no room for one kind to be missed.
    for (int i = 0; i < 200; ++i) {
      auto reward = rewards.GetRandomValue();
      ASSERT_TRUE(reward) << c.skinChance;
      kinds.insert(reward->Type);
    }
    EXPECT_EQ(kinds, c.kinds) << c.skinChance << " unlockAll " << c.unlockAll;
  }
}

// The skin is locked and its chance is 100, so the skin kind is drawn, but no reward row offers
// one. The result is empty; it does not fall back to the coin.
TEST_F(RepositoryTest, DailyRewardFromAnEmptyKindIsNothing) {
  auto sheets = LoadSheets(R"({"Skin": [{"Id": "s"}], "DailyRewards": [{"Id": "c", "Type": "COIN", "Value": "1"}]})");
  SkinRepository skins(sheets->GetSheet<SkinData>());
  FakeConfig config;
  config.values = {{ConfigKey::ChanceDailyRewardsSkin, "100"}, {ConfigKey::ChanceDailyRewardsCoin, "0"}};
  DailyRewardsRepository rewards(sheets->GetSheet<DailyRewardsData>(), skins.Skins(), skins, config);
  EXPECT_FALSE(rewards.GetRandomValue().has_value()) << "skin drawn, no skin rewards";
}

// The level is compared as a whole number: 1 matches neither 12 nor 120, and 2 finds d although 12
// contains that digit. Two gifts share level 12, and the earlier row b is returned.
TEST_F(RepositoryTest, LuckyGiftMatchesTheLevelExactly) {
  auto sheets = LoadSheets(R"({"LuckyGift": [{"Id": "a", "Level": 120}, {"Id": "b", "Level": 12},
                                             {"Id": "c", "Level": 12}, {"Id": "d", "Level": 2}]})");
  LuckyGiftRepository gifts(sheets->GetSheet<LuckyGiftData>());
  struct Case {
    int level;
    const char* id;
  };
  for (const Case& c : {Case{12, "b"}, Case{2, "d"}, Case{120, "a"}, Case{1, nullptr}, Case{0, nullptr}}) {
    // Begins with the first row, so a miss has to set it to null and a hit has to replace it.
    LuckyGiftRepository::Row gift = gifts.Records().front();
    EXPECT_EQ(gifts.TryGetGift(c.level, gift), c.id != nullptr) << c.level;
    if (c.id) {
      ASSERT_TRUE(gift);
      EXPECT_EQ(gift->Id(), c.id) << c.level;
    } else {
      EXPECT_EQ(gift, nullptr) << c.level;
    }
  }
}

// The room list is returned by value, so clearing it leaves the repository's three rooms in place.
// Decors and renters are listed in sheet order as well, and lookup by id works beside the lists.
TEST_F(RepositoryTest, MansionListsKeepSheetOrder) {
  RoomRepository rooms(asset->GetSheet<RoomData>());
  auto copy = rooms.get();
  EXPECT_THAT(IdsOf(copy), ElementsAre("1", "2", "3"));
  copy.clear();
  EXPECT_EQ(rooms.get().size(), 3u) << "callers change only their copy";
  EXPECT_EQ(rooms.Get("2")->Name(), "Attic");

  DecorRepository decors(asset->GetSheet<DecorData>());
  EXPECT_THAT(IdsOf(decors.list), ElementsAre("101", "102"));
  RenterRepository renters(asset->GetSheet<RenterData>());
  EXPECT_THAT(IdsOf(renters.Renters()), ElementsAre("r1", "r2"));
  EXPECT_EQ(renters.Get("r2")->Name(), "Ann");
}

} // namespace
} // namespace game
