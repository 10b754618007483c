/*
 * Checks that the game's data sheets become typed records and that bad input costs only the cell
 * or row it sits in. The fixture registers the record types, ties each sheet name to one of them
 * and parses the shared data. Tests then ask for a row by record type and id and compare its
 * columns. Complaints about rows and cells are raised during that parse, so its log is captured
 * before it starts and kept for the tests. A few records are also built directly, without a sheet.
 */
#include "game/data/SheetRecords.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/data/RSDAsset.h"
#include "support/SourceFile.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using framework::RSDAsset;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testsupport::ReadGameData;

// The fixture sheet parsed once per test, with the parse's log kept for the checks.
class SheetRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterSheetRecords();
    // The first name is the sheet's key in the JSON and the second the registered record type.
    // Lookups name only the type, so it has to lead to a single sheet here.
    asset.SetSheetDescriptions({{"World", WorldData::kTypeName},
                                {"Actor", ActorData::kTypeName},
                                {"Skin", SkinData::kTypeName},
                                {"Pet", PetData::kTypeName},
                                {"Renter", RenterData::kTypeName},
                                {"Room", RoomData::kTypeName},
                                {"Decor", DecorData::kTypeName},
                                {"DailyRewards", DailyRewardsData::kTypeName},
                                {"LuckyGift", LuckyGiftData::kTypeName},
                                {"Image", ImageData::kTypeName},
                                {"Anim", AnimData::kTypeName},
                                {"Audio", AudioData::kTypeName},
                                {"Chat", ChatData::kTypeName}});
    asset.SetCachedJsonData(ReadGameData());
    // Separates a fixture that could not be read from one that could not be parsed.
    ASSERT_FALSE(asset.CachedJsonData().empty()) << "fixture sheet not found";
    // Succeeds even though the World sheet holds a malformed row and a duplicate id. Those are
    // logged and skipped and do not fail the whole asset.
    ASSERT_TRUE(asset.Init());
  }

  // A member, not a local in SetUp, so that it is already capturing when Init runs and still holds
  // the messages when a test body looks at them.
  LogCapture parseLog;
  RSDAsset asset;
};

TEST_F(SheetRecordsTest, WorldRowsFillEveryColumn) {
  auto level = asset.GetFromSheet<WorldData>("1");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->WorldId(), "w1");
  EXPECT_EQ(level->SpinePath(), "Spine/L1");
  EXPECT_EQ(level->LuaFile(), "Level1");
  EXPECT_EQ(level->RewardCoin(), 50);
  // One text cell holds the whole list, and its items are converted to floats one by one.
  EXPECT_THAT(level->SkinProgress(), ElementsAre(1.0f, 3.0f));
  EXPECT_EQ(level->RewardSkin(), "2");
  EXPECT_EQ(level->Mechanic(), "Drag");
  EXPECT_TRUE(level->Release());
  EXPECT_EQ(level->TemplatePath(), "Layouts/Level1");

  auto intro = asset.GetFromSheet<WorldData>("0");
  ASSERT_TRUE(intro);
  // No progress gives a list without items, not a list with a single zero, so callers have to
  // check for empty before they index.
  EXPECT_THAT(intro->SkinProgress(), IsEmpty());
  EXPECT_EQ(intro->RewardSkin(), "");
}

TEST_F(SheetRecordsTest, WorldBadCellsFallBackToDefaults) {
  auto level = asset.GetFromSheet<WorldData>("12");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->RewardCoin(), 0) << "non-numeric coin text";
  // The bad item keeps its place, so the list still has two entries and later items would not
  // shift.
  EXPECT_THAT(level->SkinProgress(), ElementsAre(2.5f, 0.0f)) << "bad list item becomes 0";
  EXPECT_FALSE(level->Release()) << "only true/false are booleans";
  EXPECT_EQ(level->SpinePath(), "") << "a missing column keeps the default";

  // A nested cell is refused alone; the rest of its row is read.
  auto nested = asset.GetFromSheet<WorldData>("13");
  ASSERT_TRUE(nested);
  // The refused cell leaves its field at the default, here empty text, while the columns beside it
  // are filled as usual.
  EXPECT_EQ(nested->WorldId(), "");
  EXPECT_EQ(nested->LuaFile(), "Level13");
  EXPECT_EQ(nested->RewardCoin(), 1) << "a JSON 1.0 still fills an int";
  EXPECT_TRUE(parseLog.Contains(LogLevel::Error, "cell 'WorldId'"));
}

TEST_F(SheetRecordsTest, WorldSheetSkipsMalformedRowAndKeepsFirstDuplicate) {
  std::vector<std::string> ids;
  for (const auto& row : asset.GetSheet<WorldData>())
    ids.push_back(row->Id());
  // Rows keep their sheet order. The malformed row is missing, and id 2 appears once although the
  // sheet has it twice.
  EXPECT_THAT(ids, ElementsAre("0", "1", "2", "12", "13"));
  // The first row with an id wins, and the later one is dropped without overwriting any of its
  // columns.
  EXPECT_EQ(asset.GetFromSheet<WorldData>("2")->LuaFile(), "Level2");
  EXPECT_TRUE(parseLog.Contains(LogLevel::Error, "row 4 of sheet 'World'"));
  EXPECT_TRUE(parseLog.Contains(LogLevel::Error, "Duplicated Id. Sheet World has already contained id 2"));
}

TEST_F(SheetRecordsTest, WorldDerivedValues) {
  struct Case {
    const char* id;
    bool hasSkinReward;
    int idInt;
  };
  for (const Case& c :
       {Case{"1", false, 1}, Case{"2", true, 2}, Case{"12", false, 12}, Case{"13", false, 13}, Case{"0", false, 0}}) {
    auto level = asset.GetFromSheet<WorldData>(c.id);
    ASSERT_TRUE(level) << c.id;
    // A reward skin together with progress values is not enough for this to be true: row 1 has
    // skin "2" and progress 1 and 3, and still answers false.
    EXPECT_EQ(level->HasSkinReward(), c.hasSkinReward) << c.id;
    EXPECT_EQ(level->IdInt(), c.idInt) << c.id;
  }
  // A default record has an empty progress list, which the method has to handle without reading an
  // item.
  EXPECT_FALSE(WorldData().HasSkinReward()) << "no progress values";
  // An empty id and the id "0" both give 0, so the number alone cannot tell them apart.
  EXPECT_EQ(WorldData().IdInt(), 0) << "empty id";
}

TEST_F(SheetRecordsTest, ActorTagsAreCommaLists) {
  struct Case {
    const char* id;
    const char* builder;
    const char* icon;
    std::vector<std::string> tags;
  };
  // Splitting keeps an empty item between two commas, so rope has three tags with an empty one in
  // the middle. Box, without tags, gets an empty list and not one empty tag.
  for (const Case& c : {Case{"hero", "Spine", "Icons/hero", {"player", "hero", "main"}}, Case{"box", "Sprite", "", {}},
                        Case{"rope", "Prefab", "", {"a", "", "b"}}}) {
    auto actor = asset.GetFromSheet<ActorData>(c.id);
    ASSERT_TRUE(actor) << c.id;
    EXPECT_EQ(actor->BuilderType(), c.builder) << c.id;
    EXPECT_EQ(actor->IconPath(), c.icon) << c.id;
    EXPECT_EQ(actor->Tags(), c.tags) << c.id;
  }
  EXPECT_EQ(asset.GetFromSheet<ActorData>("rope")->ResourcePath(), "Prefabs/Rope");
}

TEST(ActorDataTest, BuiltInCodeHasNoIcon) {
  // This constructor takes id, builder type, resource path and tags. It has no argument for the
  // icon, which therefore stays empty.
  ActorData actor("bubble", "Prefab", "Prefabs/Bubble", {"ui", "chat"});
  EXPECT_EQ(actor.Id(), "bubble");
  EXPECT_EQ(actor.BuilderType(), "Prefab");
  EXPECT_EQ(actor.ResourcePath(), "Prefabs/Bubble");
  EXPECT_EQ(actor.IconPath(), "");
  EXPECT_THAT(actor.Tags(), ElementsAre("ui", "chat"));
}

TEST_F(SheetRecordsTest, ShopItemsReadPricesAndEmptyCells) {
  auto classic = asset.GetFromSheet<SkinData>("0");
  auto ninja = asset.GetFromSheet<SkinData>("1");
  auto pirate = asset.GetFromSheet<SkinData>("2");
  // Checks all three rows before any is dereferenced, since a lookup that finds nothing would make
  // the reads below invalid.
  ASSERT_TRUE(classic && ninja && pirate);
  EXPECT_EQ(classic->Name(), "Classic");
  EXPECT_EQ(classic->SkinName(), "default");
  EXPECT_EQ(ninja->Coin(), 500);
  // Negative numbers are kept as they stand, so -1 remains distinct from the 0 that the cat row
  // holds.
  EXPECT_EQ(ninja->Ads(), -1);
  EXPECT_EQ(ninja->PreviewImage(), "skin_1");
  // After parsing, an empty coin cell looks the same as a written 0.
  EXPECT_EQ(pirate->Coin(), 0) << "empty cell";
  EXPECT_EQ(pirate->Ads(), 1);
  EXPECT_EQ(pirate->PreviewImage(), "");

  auto cat = asset.GetFromSheet<PetData>("cat");
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->Name(), "Kitty");
  EXPECT_EQ(cat->Coin(), 300);
  EXPECT_EQ(cat->Ads(), 0);
  EXPECT_EQ(cat->PreviewImage(), "pet_cat");
  EXPECT_EQ(cat->PrefabPath(), "Pets/Cat");
  EXPECT_EQ(cat->RoomId(), "2");
  EXPECT_EQ(cat->PathName(), "CatPath");
}

TEST_F(SheetRecordsTest, MansionRecords) {
  auto bob = asset.GetFromSheet<RenterData>("r1");
  auto ann = asset.GetFromSheet<RenterData>("r2");
  ASSERT_TRUE(bob && ann);
  EXPECT_EQ(bob->Name(), "Bob");
  EXPECT_EQ(bob->PrefabPath(), "Renters/Bob");
  EXPECT_EQ(bob->ResourcePath(), "renter_bob");
  // Coin is a list for renters but a single number for decor, skins and pets, so code that uses it
  // cannot be shared between them unchanged.
  EXPECT_THAT(bob->Coin(), ElementsAre(10, 20, 30));
  // Ads is a boolean for renters and decor, while skins and pets store a number under the same
  // name.
  EXPECT_TRUE(bob->Ads());
  EXPECT_EQ(bob->DialogId(), "Renter_Bob");
  EXPECT_THAT(ann->Coin(), ElementsAre(5, 0, 0));
  EXPECT_FALSE(ann->Ads());

  auto sofa = asset.GetFromSheet<DecorData>("101");
  auto lamp = asset.GetFromSheet<DecorData>("102");
  ASSERT_TRUE(sofa && lamp);
  EXPECT_EQ(sofa->RoomId(), "1");
  EXPECT_EQ(sofa->Name(), "Sofa");
  EXPECT_EQ(sofa->ResourcePath(), "Decor/Sofa");
  EXPECT_EQ(sofa->IconPath(), "icon_sofa");
  EXPECT_EQ(sofa->Coin(), 200);
  EXPECT_FALSE(sofa->Ads());
  EXPECT_TRUE(lamp->Ads());
}

TEST_F(SheetRecordsTest, EnumerationsAreReadByName) {
  struct RoomCase {
    const char* id;
    RoomType type;
    int levelUnlock;
    int floor;
    int capacity;
  };
  // Besides the type names, these rows cover the number columns: room 3 has floor -1, which must
  // not be raised to 0.
  for (const RoomCase& c : {RoomCase{"1", RoomType::Decor, 0, 1, 0}, RoomCase{"2", RoomType::Rent, 10, 3, 2},
                            RoomCase{"3", RoomType::Rent, 0, -1, 1}}) {
    auto room = asset.GetFromSheet<RoomData>(c.id);
    ASSERT_TRUE(room) << c.id;
    EXPECT_EQ(room->RoomType(), c.type) << c.id;
    EXPECT_EQ(room->LevelUnlock(), c.levelUnlock) << c.id;
    EXPECT_EQ(room->Floor(), c.floor) << c.id;
    EXPECT_EQ(room->RenterCapacity(), c.capacity) << c.id;
  }
  EXPECT_EQ(asset.GetFromSheet<RoomData>("2")->Name(), "Attic");

  struct RewardCase {
    const char* id;
    DailyRewardsDataType type;
    const char* value;
  };
  // The value stays text whatever the type is, so "100" for a coin reward is converted by whoever
  // uses it. Null is a type a row can really have, as d3 shows, and code that switches on the type
  // has to allow for it.
  for (const RewardCase& c :
       {RewardCase{"d1", DailyRewardsDataType::COIN, "100"}, RewardCase{"d2", DailyRewardsDataType::SKIN, "3"},
        RewardCase{"d3", DailyRewardsDataType::Null, ""}, RewardCase{"d4", DailyRewardsDataType::COIN, "7"}}) {
    auto reward = asset.GetFromSheet<DailyRewardsData>(c.id);
    ASSERT_TRUE(reward) << c.id;
    EXPECT_EQ(reward->Type(), c.type) << c.id;
    EXPECT_EQ(reward->Value(), c.value) << c.id;
  }
}

TEST_F(SheetRecordsTest, LuckyGiftWeights) {
  auto first = asset.GetFromSheet<LuckyGiftData>("g1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Level(), 5);
  // The pet chance is a float, while the skin, decor and coin chances are ints. A fraction
  // therefore works only here: 1.5 is read in the second row, but a fractional decor chance there
  // falls back to 0.
  EXPECT_FLOAT_EQ(first->PetChance(), 0.25f);
  EXPECT_EQ(first->SkinChance(), 10);
  EXPECT_EQ(first->DecorChance(), 20);
  EXPECT_EQ(first->CoinChance(), 70);

  // An empty id takes the row's position.
  auto second = asset.GetFromSheet<LuckyGiftData>("1");
  // Such an id depends on the row order, so putting another row above this one would change the id
  // it is found by.
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Level(), 6);
  EXPECT_FLOAT_EQ(second->PetChance(), 1.5f);
  EXPECT_EQ(second->SkinChance(), 0);
  EXPECT_EQ(second->DecorChance(), 0) << "a fraction is not an int";
  EXPECT_EQ(second->CoinChance(), 1);
}

TEST_F(SheetRecordsTest, UnreadRecordsStillParse) {
  auto sun = asset.GetFromSheet<ImageData>("sun");
  ASSERT_TRUE(sun);
  EXPECT_EQ(sun->ResourcePath(), "Images/Sun");

  auto anim = asset.GetFromSheet<AnimData>("a1");
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->PointName(), "P1");
  EXPECT_EQ(anim->AnimName(), "idle");
  EXPECT_FLOAT_EQ(anim->Time(), 0.5f);
  EXPECT_TRUE(anim->Loop());

  auto click = asset.GetFromSheet<AudioData>("click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->ResourcePath(), "Sounds/Click");

  auto chat = asset.GetFromSheet<ChatData>("c1");
  ASSERT_TRUE(chat);
  // Text columns are taken as they are. Only list columns are split at commas, so a sentence with
  // a comma stays in one piece.
  EXPECT_EQ(chat->English(), " Hello, world ") << "text cells keep blanks and commas";
  EXPECT_EQ(chat->Vietnamese(), "Xin chào");

  // The arguments are id, English and Vietnamese, all plain text, so swapping the two languages
  // would still compile. The checks below fix the order.
  ChatData built("c2", "Hi", "Chào");
  EXPECT_EQ(built.Id(), "c2");
  EXPECT_EQ(built.English(), "Hi");
  EXPECT_EQ(built.Vietnamese(), "Chào");
}

} // namespace
} // namespace game
