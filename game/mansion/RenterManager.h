#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/data/SheetRecords.h"

namespace game {

// One housed renter over its sheet row.
class Renter {
public:
  explicit Renter(std::shared_ptr<const RenterData> data);

  const std::string& Id() const { return data_->Id(); }
  const std::string& PrefabPath() const { return data_->PrefabPath(); }
  const RenterData& Data() const { return *data_; }

private:
  std::shared_ptr<const RenterData> data_;
};

// One room of type Rent over its sheet row.
class RentRoom {
public:
  explicit RentRoom(std::shared_ptr<const RoomData> data);

  const std::string& Id() const { return data_->Id(); }
  const std::string& Name() const { return data_->Name(); }
  int Floor() const { return data_->Floor(); }
  int UnlockLevel() const { return data_->LevelUnlock(); }
  int Capacity() const { return data_->RenterCapacity(); }
  bool IsUnlocked() const { return isUnlocked_; }
  // For the level unlock and the save loader.
  void SetUnlocked(bool unlocked) { isUnlocked_ = unlocked; }

  // Arrival order; the index picks the renter's walking path. A deque keeps handed-out renters put.
  const std::deque<Renter>& Renters() const { return renters_; }
  int RenterCount() const { return static_cast<int>(renters_.size()); }
  bool Full() const { return RenterCount() >= Capacity(); }
  // Negative once the room is over capacity.
  int AvailableSlotNumber() const { return Capacity() - RenterCount(); }

  // No capacity test: the save restores whatever it holds.
  Renter& AddRenter(Renter renter);
  // By identity: the renter must be one of this room's.
  int GetIndexOf(const Renter& renter) const;
  int GetIndexOf(std::string_view id) const;

private:
  std::shared_ptr<const RoomData> data_;
  bool isUnlocked_ = false;
  std::deque<Renter> renters_;
};

// The rent side of the mansion: rent rooms in sheet order and the renters they house.
class RenterManager {
public:
  using RoomRow = std::shared_ptr<const RoomData>;

  RenterManager(const std::vector<RoomRow>& roomData, int renterNumber);

  const std::deque<RentRoom>& Rooms() const { return rooms_; }
  std::deque<RentRoom>& Rooms() { return rooms_; }
  // The number of renter rows, as the context gave it.
  int RenterNumber() const { return renterNumber_; }

  void UnlockRooms(int currentLevel);
  RentRoom* GetRoom(std::string_view id);

  // Only unlocked rooms take renters.
  bool HasAvailableRoom() const;
  [[nodiscard]] bool TryGetNextAvailableRoom(RentRoom*& nextRoom);
  bool HasRenter() const;
  // Locked rooms included.
  [[nodiscard]] bool TryGetRoomWithRenterId(std::string_view id, RentRoom*& rentRoom);
  // In any room, locked or not.
  bool IsHoused(std::string_view id) const;
  // A true answer is remembered for the run, even after the room is locked again.
  bool HasAlreadyRented(const std::string& renterId);
  // Uniform over the renters of unlocked rooms; null when there are none.
  const Renter* GetNextDueRenter() const;
  // Recorded only: the next due renter does not depend on it.
  void MarkPaid(const std::string& renterId) { paidIds_.insert(renterId); }
  bool IsPaid(const std::string& renterId) const { return paidIds_.contains(renterId); }

private:
  std::deque<RentRoom> rooms_;
  int renterNumber_ = 0;
  std::unordered_set<std::string> paidIds_;
  std::unordered_set<std::string> rentedIds_;
};

} // namespace game
