/*
 * Checks how rent rooms open, take renters and supply the renter whose rent is due. Room and
 * renter rows are loaded from JSON, the manager is built from the rooms and the number of renters,
 * and the tests place renters in rooms by hand. Lock state and occupancy are independent: a locked
 * room can hold renters, but several queries ignore them until UnlockRooms opens the room.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "framework/data/RSDAsset.h"
#include "game/mansion/RenterManager.h"
#include "support/ProcessState.h"
#include "support/RoomRows.h"

namespace game {
namespace {

using ::testing::ElementsAre;

using testsupport::RoomRow;

// Parses the rows through the sheet reader, the only way records are filled.
class Sheet {
public:
  // Room rows come from the shared helper; renter rows are written here with names and prefab
  // paths derived from the id, so a test can predict them. Init comes last because it reads the
  // descriptions and text set before it.
  Sheet(const std::vector<RoomRow>& rooms, const std::vector<std::string>& renterIds) {
    RegisterSheetRecords();
    std::string json = R"({"Room":)" + testsupport::RoomRowsJson(rooms) + R"(,"Renter":[)";
    for (std::size_t i = 0; i < renterIds.size(); ++i) {
      const std::string& id = renterIds[i];
      json += (i ? "," : "") + std::string(R"({"Id":")") + id + R"(","Name":"N)" + id + R"(","PrefabPath":"P)" + id +
              R"(","ResourcePath":"","Coin":"10","Ads":false,"DialogId":""})";
    }
    json += "]}";
    asset.SetSheetDescriptions({{"Room", RoomData::kTypeName}, {"Renter", RenterData::kTypeName}});
    asset.SetCachedJsonData(json);
    EXPECT_TRUE(asset.Init());
  }

  // The manager receives only the number of renter rows, not the rows, so its rooms start empty
  // and tests add renters themselves.
  RenterManager Build() const {
    return RenterManager(asset.GetSheet<RoomData>(), static_cast<int>(asset.GetSheet<RenterData>().size()));
  }
  // Makes a new object on every call; two renters with the same id are still different renters.
  // The id must be in the renter sheet.
  Renter MakeRenter(const std::string& id) const { return Renter(asset.GetFromSheet<RenterData>(id)); }

private:
  framework::RSDAsset asset;
};

// Rent rooms x (level 1, 2 places), y (level 25, 1 place), z (level 26, 2 places); a decor room between.
const std::vector<RoomRow> kRooms = {{"x", RoomType::Rent, 1, 2},
                                     {"d", RoomType::Decor, 0, 5},
                                     {"y", RoomType::Rent, 25, 1},
                                     {"z", RoomType::Rent, 26, 2}};
const std::vector<std::string> kRenters = {"r1", "r2", "r3", "r4", "r5"};

// Gives each test its own sheet and manager. The sheet is declared before the manager because
// members are initialized in that order and Build reads it.
class RenterModelTest : public ::testing::Test {
protected:
  // Adds renters in the given order without looking at capacity or lock state. The room id must
  // name a rent room, since the lookup result is used without a null check.
  void House(const std::string& roomId, const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
      renters.GetRoom(roomId)->AddRenter(sheet.MakeRenter(id));
  }

  Sheet sheet{kRooms, kRenters};
  RenterManager renters = sheet.Build();
  testsupport::ProcessState state_;
};

TEST_F(RenterModelTest, KeepsRentRoomsInSheetOrderLockedAndEmpty) {
  std::vector<std::string> ids;
  for (const RentRoom& room : renters.Rooms()) {
    ids.push_back(room.Id());
    EXPECT_FALSE(room.IsUnlocked());
    EXPECT_EQ(room.RenterCount(), 0);
  }
  EXPECT_THAT(ids, ElementsAre("x", "y", "z"));
  EXPECT_EQ(renters.GetRoom("d"), nullptr) << "decor rooms belong to the mansion model";
  EXPECT_EQ(renters.GetRoom("nope"), nullptr);
  // This is the size of the renter sheet, not the number of housed renters, which is still zero.
  EXPECT_EQ(renters.RenterNumber(), 5);

  const RentRoom* z = renters.GetRoom("z");
  EXPECT_EQ(z->Name(), "Roomz");
  EXPECT_EQ(z->Floor(), 4);
  EXPECT_EQ(z->UnlockLevel(), 26);
  EXPECT_EQ(z->Capacity(), 2);
}

// Room x has 2 places, and free slots are capacity minus renters: 1, 0, then -1 after a third
// renter. AddRenter accepts that one too, so callers must check for space first, and Full has to
// stay true beyond the limit.
TEST_F(RenterModelTest, CapacityIsReportedButNotEnforced) {
  struct Step {
    bool full;
    int slots;
  };
  const Step afterEach[] = {{false, 1}, {true, 0}, {true, -1}};
  RentRoom& x = *renters.GetRoom("x");
  for (int i = 0; i < 3; ++i) {
    // The returned reference is the renter stored in the room, which is why the index lookup by
    // object finds it. It is used only until the next add.
    Renter& added = x.AddRenter(sheet.MakeRenter(kRenters[static_cast<std::size_t>(i)]));
    EXPECT_EQ(x.RenterCount(), i + 1);
    EXPECT_EQ(x.Full(), afterEach[i].full) << i + 1 << " renters";
    EXPECT_EQ(x.AvailableSlotNumber(), afterEach[i].slots) << i + 1 << " renters";
    EXPECT_EQ(x.GetIndexOf(added), i);
    EXPECT_EQ(added.PrefabPath(), "P" + kRenters[static_cast<std::size_t>(i)]);
  }
}

// The lookup by id compares text, while the lookup by renter compares the object itself. Both
// rooms house an r2, so the two kinds give different answers for it.
TEST_F(RenterModelTest, IndexLookupsMissWithMinusOne) {
  House("x", {"r1", "r2"});
  House("y", {"r2"});
  const RentRoom& x = *renters.GetRoom("x");
  const RentRoom& y = *renters.GetRoom("y");
  EXPECT_EQ(x.GetIndexOf("r2"), 1);
  EXPECT_EQ(x.GetIndexOf("r9"), -1);
  EXPECT_EQ(x.GetIndexOf(y.Renters()[0]), -1) << "same id, but a renter of another room";
  EXPECT_EQ(y.GetIndexOf(y.Renters()[0]), 0);
}

TEST_F(RenterModelTest, UnlockFollowsTheLevelBothWays) {
  struct Case {
    int level;
    std::vector<bool> expected; // x, y, z
  };
  // The levels go up, down to nothing and up again, so both opening and closing are seen on rooms
  // that were in the other state. Level 25 opens y at 25 but not z at 26.
  const Case cases[] = {{25, {true, true, false}},
                        {26, {true, true, true}},
                        {1, {true, false, false}},
                        {0, {false, false, false}},
                        {25, {true, true, false}}};
  for (const Case& c : cases) { // one manager: each step starts from the previous state
    renters.UnlockRooms(c.level);
    std::vector<bool> state;
    for (const RentRoom& room : renters.Rooms())
      state.push_back(room.IsUnlocked());
    EXPECT_EQ(state, c.expected) << "level " << c.level;
  }
}

// A room is available when it is both unlocked and below capacity, and the first such room in
// sheet order wins. With x full at level 1 there is none, because y is free but opens only at 25.
TEST_F(RenterModelTest, OnlyUnlockedRoomsTakeRenters) {
  struct Case {
    int level;
    std::vector<std::string> inX, inY;
    std::string nextRoom; // empty: none
  };
  const Case cases[] = {
      {0, {}, {}, ""}, // all locked, all free
      {1, {}, {}, "x"},
      {1, {"r1", "r2"}, {}, ""}, // x full, y free but locked
      {25, {"r1", "r2"}, {}, "y"},
      {25, {"r1"}, {}, "x"},          // first free room in sheet order
      {25, {"r1", "r2"}, {"r3"}, ""}, // z free but locked
      {26, {"r1", "r2"}, {"r3"}, "z"},
  };
  for (const Case& c : cases) {
    // Starts from empty rooms again; otherwise the renters of the previous case would still take
    // up places.
    renters = sheet.Build();
    House("x", c.inX);
    House("y", c.inY);
    renters.UnlockRooms(c.level);
    RentRoom* next = renters.GetRoom("x"); // must be overwritten
    // On a miss the out parameter becomes null, so the x put in beforehand must not survive.
    bool found = renters.TryGetNextAvailableRoom(next);
    EXPECT_EQ(renters.HasAvailableRoom(), !c.nextRoom.empty()) << "level " << c.level;
    EXPECT_EQ(found, !c.nextRoom.empty()) << "level " << c.level;
    EXPECT_EQ(next ? next->Id() : "", c.nextRoom) << "level " << c.level;
  }
}

// The search for a renter's room ignores locks, while the rent queries count open rooms only.
TEST_F(RenterModelTest, HousedRenterQueriesWeighLockedRoomsDifferently) {
  House("y", {"r1"});
  renters.UnlockRooms(1); // y locked

  RentRoom* room = nullptr;
  EXPECT_TRUE(renters.TryGetRoomWithRenterId("r1", room)) << "finds renters of locked rooms";
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->Id(), "y");
  EXPECT_FALSE(renters.TryGetRoomWithRenterId("r2", room));
  // The pointer still held y from the successful search, so a miss has to reset it.
  EXPECT_EQ(room, nullptr);

  EXPECT_FALSE(renters.HasRenter());
  // This no is not kept: the same question is answered yes once y opens below.
  EXPECT_FALSE(renters.HasAlreadyRented("r1"));
  EXPECT_EQ(renters.GetNextDueRenter(), nullptr) << "renters of locked rooms never pay";

  renters.UnlockRooms(25);
  EXPECT_TRUE(renters.HasRenter());
  EXPECT_TRUE(renters.HasAlreadyRented("r1"));

  // Locking y again turns HasRenter back to false, but the earlier yes for r1 stays. r2 was never
  // housed and remains a no.
  renters.UnlockRooms(1);
  EXPECT_FALSE(renters.HasRenter());
  EXPECT_TRUE(renters.HasAlreadyRented("r1")) << "a yes is remembered for the run";
  EXPECT_FALSE(renters.HasAlreadyRented("r2"));
}

// The draw from 0 to 1 is spread evenly over the renters of open rooms, in room order and then in
// order of arrival. With three candidates, 0.34 * 3 = 1.02 picks index 1 and 0.67 * 3 = 2.01 picks
// index 2. A draw of 1.0 would give index 3 and must stay on the last one, r3; it would reach r4
// if locked rooms counted.
TEST_F(RenterModelTest, NextDueRenterIsDrawnOverUnlockedRoomsInOrder) {
  House("x", {"r1", "r2"});
  House("y", {"r3"});
  House("z", {"r4"});
  renters.UnlockRooms(25); // z locked: candidates r1 r2 r3

  struct Case {
    double draw;
    std::string expected;
  };
  const Case cases[] = {{0.0, "r1"}, {0.34, "r2"}, {0.67, "r3"}, {1.0, "r3"}};
  for (const Case& c : cases) {
    // Replaces the random source with one fixed value, so each query below has a known result.
    engine::Random::Script({c.draw});
    const Renter* due = renters.GetNextDueRenter();
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->Id(), c.expected) << "draw " << c.draw;
  }

  renters.MarkPaid("r1");
  EXPECT_TRUE(renters.IsPaid("r1"));
  // The lowest draw picks r1 again, which would not happen if paid renters were taken out of the
  // candidates.
  engine::Random::Script({0.0});
  EXPECT_EQ(renters.GetNextDueRenter()->Id(), "r1") << "paying does not change the draw";
}

} // namespace
} // namespace game
