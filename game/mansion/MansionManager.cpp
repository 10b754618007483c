/*
 * Holds the decor rooms and works out which decor can be offered next. The constructor creates the
 * rooms and then places the decor in them, so later queries walk both in sheet order. UnlockRooms
 * sets the lock flags from the level, and the offers and counts combine those flags with the
 * decorated flag of each item. Pointers handed out lead into the manager's own deques and must not
 * outlive it.
 */
#include "game/mansion/MansionManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace game {

Decor::Decor(std::shared_ptr<const DecorData> data) : data_(std::move(data)) {}

DecorRoom::DecorRoom(std::shared_ptr<const RoomData> data) : data_(std::move(data)) {}

bool DecorRoom::FullyDecorated() const {
  // all_of is true for an empty list, so a room without decor counts as finished.
  return std::ranges::all_of(decors_, [](const Decor& decor) { return decor.IsDecorated(); });
}

// The comma runs push_back first, then yields the element just added. Ids are not compared, so
// with a duplicate id GetDecor keeps finding the earlier item.
Decor& DecorRoom::AddDecor(Decor decor) { return decors_.push_back(std::move(decor)), decors_.back(); }

Decor* DecorRoom::GetDecor(std::string_view id) {
  auto it = std::ranges::find_if(decors_, [id](const Decor& decor) { return decor.Id() == id; });
  return it == decors_.end() ? nullptr : &*it;
}

// Casting const away works because the shared lookup changes nothing and the result leaves as
// const again. The lookup must stay free of side effects.
const Decor* DecorRoom::GetDecor(std::string_view id) const { return const_cast<DecorRoom*>(this)->GetDecor(id); }

MansionManager::MansionManager(const std::vector<RoomRow>& rooms, const std::vector<DecorRow>& decors,
                               std::string idDecorFree)
    : DecorIdFree(std::move(idDecorFree)) {
  // Rooms go in before any decor, because GetRoom below finds only what is already in rooms_.
  for (const RoomRow& row : rooms) {
    if (row && row->RoomType() == RoomType::Decor) rooms_.emplace_back(row);
  }
  for (const DecorRow& row : decors) {
    if (!row) continue;
    DecorRoom* room = GetRoom(row->RoomId());
    if (!room) {
      engine::Log::Warning("Decor " + row->Id() + " names no decor room " + row->RoomId() + "; skipped");
      continue;
    }
    room->AddDecor(Decor(row));
  }
}

// Works in both directions: a lower level locks rooms again, while their decor keeps its decorated
// state.
void MansionManager::UnlockRooms(int currentLevel) {
  for (DecorRoom& room : rooms_) {
    if (currentLevel >= room.UnlockLevel()) {
      room.Unlock();
    } else {
      room.Lock();
    }
  }
}

DecorRoom* MansionManager::GetRoom(std::string_view id) {
  auto it = std::ranges::find_if(rooms_, [id](const DecorRoom& room) { return room.Id() == id; });
  return it == rooms_.end() ? nullptr : &*it;
}

const DecorRoom* MansionManager::GetRoom(std::string_view id) const {
  return const_cast<MansionManager*>(this)->GetRoom(id);
}

namespace {

// The shared offer walk; stops right after an addition fills the list.
template <class Skip, class Take>
std::vector<Decor*> WalkDecors(std::deque<DecorRoom>& rooms, int decorNumber, Skip skipRoom, Take take) {
  std::vector<Decor*> result;
  // Asking for none gives none, rather than the one item a take-then-check walk would add.
  if (decorNumber <= 0) return result;
  for (DecorRoom& room : rooms) {
    // Skipping finished rooms only saves time, since the test below would reject their decor
    // anyway. Skipping locked rooms is what changes the result.
    if (skipRoom(room)) continue;
    for (Decor& decor : room.Decors()) {
      if (decor.IsDecorated() || !take(decor)) continue;
      result.push_back(&decor);
      if (static_cast<int>(result.size()) >= decorNumber) return result;
    }
  }
  // The rooms ran out first, so the list is shorter than requested and may be empty.
  return result;
}

} // namespace

// With A, B and C undecorated, B excluded and two wanted, the result is A and C. Exclusion goes by
// address, so a copy of a Decor excludes nothing.
std::vector<Decor*> MansionManager::GetNextDecorsExclude(int decorNumber, const std::vector<const Decor*>& excluded) {
  return WalkDecors(
      rooms_, decorNumber, [](const DecorRoom& room) { return room.FullyDecorated(); },
      [&excluded](const Decor& decor) { return std::ranges::find(excluded, &decor) == excluded.end(); });
}

std::vector<Decor*> MansionManager::GetAvailableDecors(int decorNumber) {
  return WalkDecors(
      rooms_, decorNumber, [](const DecorRoom& room) { return !room.IsUnlocked() || room.FullyDecorated(); },
      [](const Decor&) { return true; });
}

// Zero exactly when UseAllAvaiableDecor() is true; a change to the rule for unlocked rooms has to
// be made in both.
int MansionManager::UnusedAvaiableDecorCount() const {
  int count = 0;
  for (const DecorRoom& room : rooms_) {
    if (!room.IsUnlocked()) continue;
    count += static_cast<int>(std::ranges::count_if(room.Decors(), [](const Decor& d) { return !d.IsDecorated(); }));
  }
  return count;
}

bool MansionManager::UseAllAvaiableDecor() const {
  return std::ranges::all_of(rooms_, [](const DecorRoom& room) { return !room.IsUnlocked() || room.FullyDecorated(); });
}

// The room has to be unlocked as well: if it is locked again, the answer turns false although the
// item stays decorated.
bool MansionManager::CheckDecoratedFree() const {
  return std::ranges::any_of(rooms_, [this](const DecorRoom& room) {
    if (!room.IsUnlocked()) return false;
    return std::ranges::any_of(room.Decors(),
                               [this](const Decor& d) { return d.Id() == DecorIdFree && d.IsDecorated(); });
  });
}

} // namespace game
