/*
 * Holds the rent rooms, their lock flags and the renters living in them. The constructor picks the
 * rooms from the sheet, UnlockRooms sets the flags, and callers add renters through the rooms
 * themselves. Searches for a free room or a due renter consider unlocked rooms only, while lookups
 * by renter id cover locked ones too. HasAlreadyRented stores what it finds, so its answer can
 * depend on earlier calls.
 */
#include "game/mansion/RenterManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"

namespace game {

Renter::Renter(std::shared_ptr<const RenterData> data) : data_(std::move(data)) {}

RentRoom::RentRoom(std::shared_ptr<const RoomData> data) : data_(std::move(data)) {}

Renter& RentRoom::AddRenter(Renter renter) {
  renters_.push_back(std::move(renter));
  return renters_.back();
}

int RentRoom::GetIndexOf(const Renter& renter) const {
  for (std::size_t i = 0; i < renters_.size(); ++i) {
    // Compares addresses, so a copy of a housed renter gives -1 even though its id matches.
    if (&renters_[i] == &renter) return static_cast<int>(i);
  }
  return -1;
}

int RentRoom::GetIndexOf(std::string_view id) const {
  for (std::size_t i = 0; i < renters_.size(); ++i) {
    if (renters_[i].Id() == id) return static_cast<int>(i);
  }
  return -1;
}

RenterManager::RenterManager(const std::vector<RoomRow>& roomData, int renterNumber) : renterNumber_(renterNumber) {
  for (const RoomRow& row : roomData) {
    if (row && row->RoomType() == RoomType::Rent) rooms_.emplace_back(row);
  }
}

// Locking a room again leaves its renters in place; they merely drop out of the queries that
// require an unlocked room.
void RenterManager::UnlockRooms(int currentLevel) {
  for (RentRoom& room : rooms_)
    room.SetUnlocked(currentLevel >= room.UnlockLevel());
}

RentRoom* RenterManager::GetRoom(std::string_view id) {
  auto it = std::ranges::find_if(rooms_, [id](const RentRoom& room) { return room.Id() == id; });
  return it == rooms_.end() ? nullptr : &*it;
}

bool RenterManager::HasAvailableRoom() const {
  return std::ranges::any_of(rooms_, [](const RentRoom& room) { return room.IsUnlocked() && !room.Full(); });
}

// The first match in sheet order wins, so earlier rooms fill up before later ones. On failure
// nextRoom is overwritten with null, not left as it was.
bool RenterManager::TryGetNextAvailableRoom(RentRoom*& nextRoom) {
  auto it = std::ranges::find_if(rooms_, [](const RentRoom& room) { return room.IsUnlocked() && !room.Full(); });
  nextRoom = it == rooms_.end() ? nullptr : &*it;
  return nextRoom != nullptr;
}

// True exactly when GetNextDueRenter() has someone to return.
bool RenterManager::HasRenter() const {
  return std::ranges::any_of(rooms_, [](const RentRoom& room) { return room.IsUnlocked() && room.RenterCount() > 0; });
}

bool RenterManager::TryGetRoomWithRenterId(std::string_view id, RentRoom*& rentRoom) {
  auto it = std::ranges::find_if(rooms_, [id](const RentRoom& room) { return room.GetIndexOf(id) >= 0; });
  rentRoom = it == rooms_.end() ? nullptr : &*it;
  return rentRoom != nullptr;
}

bool RenterManager::IsHoused(std::string_view id) const {
  return std::ranges::any_of(rooms_, [id](const RentRoom& room) { return room.GetIndexOf(id) >= 0; });
}

bool RenterManager::HasAlreadyRented(const std::string& renterId) {
  if (rentedIds_.contains(renterId)) return true;
  bool housed = std::ranges::any_of(
      rooms_, [&renterId](const RentRoom& room) { return room.IsUnlocked() && room.GetIndexOf(renterId) >= 0; });
  // Only a positive answer is stored. A renter seen here while the room is unlocked stays rented
  // after a relock; one first asked about after the relock gives false.
  if (housed) rentedIds_.insert(renterId);
  return housed;
}

const Renter* RenterManager::GetNextDueRenter() const {
  // Gathering the renters in one list gives each the same chance. With rooms of three and one,
  // each has 1 in 4; drawing a room first would give the lone renter 1 in 2.
  std::vector<const Renter*> due;
  for (const RentRoom& room : rooms_) {
    if (!room.IsUnlocked()) continue;
    for (const Renter& renter : room.Renters())
      due.push_back(&renter);
  }
  // Must come before the draw, since an empty list has no valid index.
  if (due.empty()) return nullptr;
  return due[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(due.size())))];
}

} // namespace game
