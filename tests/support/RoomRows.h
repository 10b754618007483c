#pragma once

// Mansion room rows written as the sheet has them, for tests that read them through the
// sheet reader (the only way records are filled).

#include <cstddef>
#include <string>
#include <vector>

#include "game/data/SheetRecords.h"

namespace testsupport {

struct RoomRow {
  std::string id;
  game::RoomType type;
  int unlock;
  int capacity = 0;
};

// The rows as the "Room" sheet's JSON array, on floors 1, 2, ... in order.
inline std::string RoomRowsJson(const std::vector<RoomRow>& rooms) {
  std::string json = "[";
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const RoomRow& r = rooms[i];
    json += (i ? "," : "") + std::string(R"({"Id":")") + r.id + R"(","Name":"Room)" + r.id + R"(","RoomType":")" +
            (r.type == game::RoomType::Decor ? "Decor" : "Rent") + R"(","LevelUnlock":)" + std::to_string(r.unlock) +
            R"(,"Floor":)" + std::to_string(i + 1) + R"(,"RenterCapacity":)" + std::to_string(r.capacity) + "}";
  }
  return json + "]";
}

} // namespace testsupport
