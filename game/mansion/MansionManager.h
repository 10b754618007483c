#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SheetRecords.h"

namespace game {

// One decor item over its sheet row.
class Decor {
public:
  explicit Decor(std::shared_ptr<const DecorData> data);

  const std::string& Id() const { return data_->Id(); }
  const std::string& Name() const { return data_->Name(); }
  // The point under the room's "Points" object; the row's name.
  const std::string& ParentName() const { return data_->Name(); }
  const std::string& SpritePath() const { return data_->ResourcePath(); }
  const std::string& IconPath() const { return data_->IconPath(); }
  const std::string& RoomId() const { return data_->RoomId(); }
  int Coin() const { return data_->Coin(); }
  bool Ads() const { return data_->Ads(); }
  bool IsDecorated() const { return isDecorated_; }

  // One-way: nothing undecorates.
  void Decorate() { isDecorated_ = true; }

private:
  std::shared_ptr<const DecorData> data_;
  bool isDecorated_ = false;
};

// One room of type Decor over its sheet row.
class DecorRoom {
public:
  explicit DecorRoom(std::shared_ptr<const RoomData> data);

  const std::string& Id() const { return data_->Id(); }
  const std::string& Name() const { return data_->Name(); }
  int UnlockLevel() const { return data_->LevelUnlock(); }
  int Floor() const { return data_->Floor(); }
  bool IsUnlocked() const { return isUnlocked_; }
  // A deque so that decor handed out stays put while more is added.
  const std::deque<Decor>& Decors() const { return decors_; }
  std::deque<Decor>& Decors() { return decors_; }
  // True for a room without decor.
  bool FullyDecorated() const;

  Decor& AddDecor(Decor decor);
  Decor* GetDecor(std::string_view id);
  const Decor* GetDecor(std::string_view id) const;
  void Unlock() { isUnlocked_ = true; }
  void Lock() { isUnlocked_ = false; }

private:
  std::shared_ptr<const RoomData> data_;
  bool isUnlocked_ = false;
  std::deque<Decor> decors_;
};

// The decor side of the mansion: decor rooms and their items, in sheet order.
class MansionManager {
public:
  using RoomRow = std::shared_ptr<const RoomData>;
  using DecorRow = std::shared_ptr<const DecorData>;

  // Rent rooms are skipped; decor naming no decor room is dropped with a warning.
  MansionManager(const std::vector<RoomRow>& rooms, const std::vector<DecorRow>& decors, std::string idDecorFree);

  // The free decor of the first-visit tutorial.
  std::string DecorIdFree;

  const std::deque<DecorRoom>& DecorRooms() const { return rooms_; }
  std::deque<DecorRoom>& DecorRooms() { return rooms_; }

  void UnlockRooms(int currentLevel);
  DecorRoom* GetRoom(std::string_view id);
  const DecorRoom* GetRoom(std::string_view id) const;

  // Locked rooms are walked too: the screen shows their decor behind a lock.
  // `excluded` is compared by identity.
  std::vector<Decor*> GetNextDecorsExclude(int decorNumber, const std::vector<const Decor*>& excluded);
  // Undecorated decor of unlocked rooms only.
  std::vector<Decor*> GetAvailableDecors(int decorNumber);
  int UnusedAvaiableDecorCount() const;
  // True also when no room is unlocked.
  bool UseAllAvaiableDecor() const;
  bool CheckDecoratedFree() const;

private:
  std::deque<DecorRoom> rooms_;
};

} // namespace game
