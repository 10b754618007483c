/*
 * Checks the mansion model by writing small room and decor tables as JSON, loading them through
 * RSDAsset and querying a MansionManager built from the two sheets. Progress lives in the manager:
 * UnlockRooms sets the lock flags from a level, Decorate marks single decors, and the offer
 * queries answer from that state. Tests that loop over cases load one Sheet and build a new
 * manager for each case, so no unlocked room or placed decor carries over to the next.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/data/RSDAsset.h"
#include "game/mansion/MansionManager.h"
#include "support/RoomRows.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using testsupport::RoomRow;

// Holds just the two ids a test chooses; Sheet derives the name, paths, price and ads flag from
// the id and the row's index.
struct DecorRow {
  std::string id;
  std::string roomId;
};

// Parses the rows through the sheet reader, the only way records are filled.
class Sheet {
public:
  // Joins both tables into one JSON object and loads it. Record types, sheet descriptions and text
  // must all be in place before Init, which turns the rows into records.
  Sheet(const std::vector<RoomRow>& rooms, const std::vector<DecorRow>& decors) {
    RegisterSheetRecords();
    std::string json = R"({"Room":)" + testsupport::RoomRowsJson(rooms) + R"(,"Decor":[)";
    for (std::size_t i = 0; i < decors.size(); ++i) {
      const DecorRow& d = decors[i];
      // The first row gets no leading comma. The std::string wrapper is needed because two char
      // pointers cannot be added. Price and flag follow the zero-based index: row 0 gets Coin 10
      // and Ads false, row 1 gets Coin 20 and Ads true.
      json += (i ? "," : "") + std::string(R"({"Id":")") + d.id + R"(","RoomId":")" + d.roomId + R"(","Name":"N)" +
              d.id + R"(","ResourcePath":"R)" + d.id + R"(","IconPath":"I)" + d.id + R"(","Coin":)" +
              std::to_string(10 * (i + 1)) + R"(,"Ads":)" + (i % 2 ? "true" : "false") + "}";
    }
    json += "]}";
    asset.SetSheetDescriptions({{"Room", RoomData::kTypeName}, {"Decor", DecorData::kTypeName}});
    asset.SetCachedJsonData(json);
    // A non-fatal check, because the ASSERT macros return from the function and do not compile in
    // a constructor.
    EXPECT_TRUE(asset.Init());
  }

  // Each call gives a manager with every room locked and nothing decorated, whatever was done to
  // earlier ones. The default free id is empty, which matches no decor.
  MansionManager Build(std::string freeId = "") const {
    return MansionManager(asset.GetSheet<RoomData>(), asset.GetSheet<DecorData>(), std::move(freeId));
  }

private:
  framework::RSDAsset asset;
};

// Keeps the order of the query result, so the matchers can check order as well as content.
std::vector<std::string> Ids(const std::vector<Decor*>& decors) {
  std::vector<std::string> ids;
  for (const Decor* decor : decors)
    ids.push_back(decor->Id());
  return ids;
}

// Rooms a (level 1), b (level 5, empty), c (level 10); a rent room between them.
const std::vector<RoomRow> kRooms = {
    {"a", RoomType::Decor, 1}, {"r", RoomType::Rent, 1}, {"b", RoomType::Decor, 5}, {"c", RoomType::Decor, 10}};
// Interleaved on purpose: each room keeps its own rows in sheet order.
const std::vector<DecorRow> kDecors = {{"a1", "a"}, {"c1", "c"}, {"a2", "a"}, {"c2", "c"}, {"a3", "a"}, {"c3", "c"}};

TEST(MansionModelConstruction, KeepsDecorRoomsAndTheirDecorInSheetOrder) {
  Sheet sheet(kRooms, kDecors);
  MansionManager mansion = sheet.Build("a2");

  EXPECT_EQ(mansion.DecorIdFree, "a2");
  std::vector<std::string> roomIds;
  for (const DecorRoom& room : mansion.DecorRooms()) {
    roomIds.push_back(room.Id());
    EXPECT_FALSE(room.IsUnlocked()) << room.Id();
    for (const Decor& decor : room.Decors()) {
      EXPECT_EQ(decor.RoomId(), room.Id());
      EXPECT_FALSE(decor.IsDecorated());
    }
  }
  // The rent row r stands between a and b in the sheet and leaves no gap here.
  EXPECT_THAT(roomIds, ElementsAre("a", "b", "c"));
  EXPECT_EQ(mansion.GetRoom("r"), nullptr) << "rent rooms belong to the renter model";

  const DecorRoom* c = mansion.GetRoom("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name(), "Roomc");
  EXPECT_EQ(c->UnlockLevel(), 10);
  EXPECT_EQ(c->Floor(), 4);
  ASSERT_EQ(c->Decors().size(), 3u);
  const Decor& c2 = c->Decors()[1];
  EXPECT_EQ(c2.Id(), "c2");
  EXPECT_EQ(c2.Name(), "Nc2");
  EXPECT_EQ(c2.ParentName(), "Nc2");
  EXPECT_EQ(c2.SpritePath(), "Rc2");
  EXPECT_EQ(c2.IconPath(), "Ic2");
  // c2 is second in its room but fourth in the whole sheet (index 3), so its price is 10 * 4 = 40
  // and its odd index sets the ads flag.
  EXPECT_EQ(c2.Coin(), 40);
  EXPECT_TRUE(c2.Ads());
}

TEST(MansionModelConstruction, DropsDecorOfAnUnknownOrRentRoomWithAWarning) {
  Sheet sheet(kRooms, {{"a1", "a"}, {"x1", "missing"}, {"r1", "r"}});
  // Must exist before Build, since the warnings are logged while the manager is constructed.
  LogCapture log;
  MansionManager mansion = sheet.Build();

  EXPECT_EQ(mansion.GetRoom("a")->Decors().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "x1"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "r1"));
}

TEST(MansionModelLookup, UnknownIdsFindNothing) {
  Sheet sheet(kRooms, kDecors);
  MansionManager mansion = sheet.Build();
  EXPECT_EQ(mansion.GetRoom("zz"), nullptr);
  EXPECT_EQ(mansion.GetRoom(""), nullptr);
  // c1 does exist in the mansion, so this shows that GetDecor searches its own room and not the
  // full sheet.
  EXPECT_EQ(mansion.GetRoom("a")->GetDecor("c1"), nullptr) << "decor of another room";
  EXPECT_EQ(mansion.GetRoom("a")->GetDecor("a2")->Id(), "a2");
}

// UnlockRooms recomputes both flags instead of only opening rooms. The limit is inclusive: level
// 12 opens the room at 12 but not the one at 13, and level 11 closes both even if they were open.
TEST(MansionModelUnlock, FollowsTheLevelWhateverTheStateBefore) {
  struct Case {
    int level;
    bool unlockedBefore;
    std::vector<bool> expected; // rooms unlocking at 12, 13
  };
  const Case cases[] = {
      {12, false, {true, false}}, {12, true, {true, false}}, {11, true, {false, false}},
      {13, false, {true, true}},  {0, true, {false, false}},
  };
  Sheet sheet({{"p", RoomType::Decor, 12}, {"q", RoomType::Decor, 13}}, {});
  for (const Case& c : cases) {
    MansionManager mansion = sheet.Build();
    // Puts both rooms in the same starting state, so a flag that UnlockRooms failed to rewrite
    // would show up in the result.
    for (DecorRoom& room : mansion.DecorRooms())
      c.unlockedBefore ? room.Unlock() : room.Lock();
    mansion.UnlockRooms(c.level);
    std::vector<bool> state;
    for (const DecorRoom& room : mansion.DecorRooms())
      state.push_back(room.IsUnlocked());
    EXPECT_EQ(state, c.expected) << "level " << c.level << " before " << c.unlockedBefore;
  }
}

TEST(MansionModelOffers, NextOffersSkipDecoratedAndExcludedAcrossRooms) {
  Sheet sheet(kRooms, kDecors);
  MansionManager mansion = sheet.Build();
  // Sheet walk order of the undecorated decor: a1 a2 a3 c1 c2 c3 (room b is empty).
  const DecorRoom& a = *mansion.GetRoom("a");
  // Exclusion is given as pointers to the manager's own decors, so these must come from this
  // mansion and not from another build of the same sheet.
  const std::vector<const Decor*> firstTwo = {&a.Decors()[0], &a.Decors()[1]};

  // With a1 and a2 excluded the walk starts at a3, passes the empty room b and fills the remaining
  // two places from c.
  EXPECT_THAT(Ids(mansion.GetNextDecorsExclude(3, firstTwo)), ElementsAre("a3", "c1", "c2"));
  EXPECT_THAT(Ids(mansion.GetNextDecorsExclude(2, {})), ElementsAre("a1", "a2"));
  EXPECT_THAT(Ids(mansion.GetNextDecorsExclude(10, {})), ElementsAre("a1", "a2", "a3", "c1", "c2", "c3"))
      << "locked rooms are offered; a short list is fine";
  EXPECT_THAT(mansion.GetNextDecorsExclude(0, {}), IsEmpty());

  // No room has been unlocked here, so decorating works on locked rooms too, and the offers below
  // drop a1 and c2.
  mansion.GetRoom("a")->GetDecor("a1")->Decorate();
  mansion.GetRoom("c")->GetDecor("c2")->Decorate();
  EXPECT_THAT(Ids(mansion.GetNextDecorsExclude(3, {})), ElementsAre("a2", "a3", "c1"));
  EXPECT_THAT(Ids(mansion.GetNextDecorsExclude(10, {})), ElementsAre("a2", "a3", "c1", "c3"));
}

TEST(MansionModelOffers, ObtainableDecorComesFromUnlockedUnfinishedRoomsOnly) {
  struct Case {
    int level;
    std::vector<std::string> decorated;
    std::vector<std::string> available;
    // Counts the undecorated decors in unlocked rooms; usedAll is true exactly when this is 0,
    // including when no room is unlocked.
    int unused;
    bool usedAll;
  };
  const Case cases[] = {
      {0, {}, {}, 0, true},                  // nothing unlocked
      {0, {"a1"}, {}, 0, true},              // decorated but locked rooms do not count
      {1, {}, {"a1", "a2", "a3"}, 3, false}, // room a only
      {5, {"a1", "a2", "a3"}, {}, 0, true},  // a done, b empty: done
      {10, {"a2", "c1"}, {"a1", "a3", "c2", "c3"}, 4, false},
      {10, {"a1", "a2", "a3", "c1", "c2", "c3"}, {}, 0, true},
  };
  Sheet sheet(kRooms, kDecors);
  for (const Case& c : cases) {
    MansionManager mansion = sheet.Build();
    mansion.UnlockRooms(c.level);
    // The first letter of a decor id is its room id in this data, so "c1" is looked up in room c.
    for (const std::string& id : c.decorated)
      mansion.GetRoom(id.substr(0, 1))->GetDecor(id)->Decorate();
    // A limit of 10 is above the six decors in the sheet, so it never shortens the list here.
    EXPECT_THAT(Ids(mansion.GetAvailableDecors(10)), ElementsAreArray(c.available)) << "level " << c.level;
    EXPECT_EQ(mansion.UnusedAvaiableDecorCount(), c.unused) << "level " << c.level;
    EXPECT_EQ(mansion.UseAllAvaiableDecor(), c.usedAll) << "level " << c.level;
  }

  MansionManager mansion = sheet.Build();
  mansion.UnlockRooms(10);
  // Six decors are available at level 10; the limit of 4 keeps the first four in sheet order.
  EXPECT_THAT(Ids(mansion.GetAvailableDecors(4)), ElementsAre("a1", "a2", "a3", "c1"));
  EXPECT_FALSE(mansion.GetNextDecorsExclude(1, {}).empty()) << "offers still include locked rooms";
}

// A room without decor counts as finished, so it cannot hold back the check that everything is
// used. Its unlock level 0 is reached by level 0.
TEST(MansionModelOffers, AnEmptyRoomIsFullyDecorated) {
  Sheet sheet({{"b", RoomType::Decor, 0}}, {});
  MansionManager mansion = sheet.Build();
  mansion.UnlockRooms(0);
  EXPECT_TRUE(mansion.GetRoom("b")->FullyDecorated());
  EXPECT_TRUE(mansion.UseAllAvaiableDecor());
  EXPECT_THAT(mansion.GetAvailableDecors(3), IsEmpty());
  EXPECT_THAT(mansion.GetNextDecorsExclude(3, {}), IsEmpty());
}

// All three conditions must hold: the free id names a decor, that decor is decorated, and its room
// is open. Room c opens at 10, so level 9 fails even with c2 decorated. An unknown or empty id
// gives false.
TEST(MansionModelFreeDecor, NeedsTheFreeDecorDecoratedInAnUnlockedRoom) {
  struct Case {
    std::string freeId;
    int level;
    bool decorate;
    bool expected;
  };
  const Case cases[] = {
      {"c2", 10, true, true},  {"c2", 10, false, false}, {"c2", 9, true, false},
      {"zz", 10, true, false}, {"", 10, true, false},
  };
  Sheet sheet(kRooms, kDecors);
  for (const Case& c : cases) {
    MansionManager mansion = sheet.Build(c.freeId);
    mansion.UnlockRooms(c.level);
    if (c.decorate) mansion.GetRoom("c")->GetDecor("c2")->Decorate();
    EXPECT_EQ(mansion.CheckDecoratedFree(), c.expected) << c.freeId << " level " << c.level;
  }
}

} // namespace
} // namespace game
