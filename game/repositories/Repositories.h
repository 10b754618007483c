#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/data/SheetRecords.h"
#include "game/repositories/ItemRuntime.h"
#include "game/repositories/SheetRepository.h"

namespace game {

class CurrencyRepository;
class IConfigRepository;

// Released levels only; an unreleased row is still checked for its skin progress.
class WorldRepository {
public:
  using Row = std::shared_ptr<const WorldData>;

  explicit WorldRepository(const std::vector<Row>& rows);

  int Count() const { return lookup_.Count(); }
  const std::vector<Row>& Worlds() const { return lookup_.Records(); }
  Row Get(const std::string& id) const { return lookup_.Get(id); }
  std::vector<Row> GetIdsByPrefix(const std::string& id) const { return lookup_.GetIdsByPrefix(id); }
  // The first released row of that world, in sheet order; null with an error log when none.
  Row GetByWorldId(const std::string& worldId) const;

private:
  SheetRepository<WorldData> lookup_;
};

// Runtimes by id in sheet order, shared by the skin and pet repositories.
template <class Runtime> class RuntimeIndex {
public:
  void Add(std::shared_ptr<Runtime> runtime) {
    if (index_.emplace(runtime->Id(), items_.size()).second) items_.push_back(std::move(runtime));
  }
  const std::vector<std::shared_ptr<Runtime>>& Items() const { return items_; }
  std::shared_ptr<Runtime> Find(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : items_[it->second];
  }
  bool AllUnlocked() const {
    for (const auto& item : items_)
      if (!item->IsUnlocked()) return false;
    return true;
  }
  std::vector<std::shared_ptr<Runtime>> Locked() const {
    std::vector<std::shared_ptr<Runtime>> locked;
    for (const auto& item : items_)
      if (!item->IsUnlocked()) locked.push_back(item);
    return locked;
  }

private:
  std::vector<std::shared_ptr<Runtime>> items_;
  std::unordered_map<std::string, std::size_t> index_;
};

class SkinRepository : public SheetRepository<SkinData> {
public:
  // Sets the home screen's skin-button marker on the current player data. A setter rather
  // than the player data itself, because loading a save replaces that object.
  using NotificationSetter = std::function<void(bool)>;

  explicit SkinRepository(const std::vector<Row>& rows);

  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<std::shared_ptr<SkinRuntime>>& Skins() const { return skins_.Items(); }
  bool IsUnlockAll() const { return skins_.AllUnlocked(); }
  // Null with an error log when absent.
  std::shared_ptr<SkinRuntime> GetSkinRuntime(const std::string& id) const;
  // A uniformly random locked skin; false and null when every skin is unlocked.
  [[nodiscard]] bool TryRandomAvailableSkin(std::shared_ptr<SkinRuntime>& skin) const;

  // The currency repository must outlive this one.
  void Bind(NotificationSetter setShowNotification, const CurrencyRepository& currencyRepository);
  // Marker on when a locked skin without video costs less than the gold held. Does nothing unbound.
  void CheckConditionNotificationSellSkill() const;

private:
  std::vector<Row> rows_;
  RuntimeIndex<SkinRuntime> skins_;
  NotificationSetter setShowNotification_;
  const CurrencyRepository* currencyRepository_ = nullptr;
};

class PetRepository : public SheetRepository<PetData> {
public:
  explicit PetRepository(const std::vector<Row>& rows);

  const std::vector<std::shared_ptr<PetRuntime>>& Pets() const { return skins_.Items(); }
  bool IsUnlockAll() const { return skins_.AllUnlocked(); }
  std::shared_ptr<PetRuntime> GetPetRuntime(const std::string& id) const;
  [[nodiscard]] bool TryRandomAvailablePet(std::shared_ptr<PetRuntime>& pet) const;

private:
  RuntimeIndex<PetRuntime> skins_;
};

class DailyRewardsRepository : public SheetRepository<DailyRewardsData> {
public:
  // The skin repository and the configuration must outlive this one.
  DailyRewardsRepository(const std::vector<Row>& rows, const std::vector<std::shared_ptr<SkinRuntime>>& skinRuntimes,
                         const SkinRepository& skinRepository, const IConfigRepository& configRepository);

  const std::vector<DailyRewardsRuntime>& Coins() const { return coins_; }
  const std::vector<DailyRewardsRuntime>& Skins() const { return skins_; }

  // A skin or coin reward by the configured chances; nothing when the drawn list is empty.
  std::optional<DailyRewardsRuntime> GetRandomValue() const;
  // First coin reward with that id, else first skin reward, else nothing.
  std::optional<DailyRewardsRuntime> GetValueById(const std::string& id) const;

private:
  std::string RandomGift() const;

  std::vector<DailyRewardsRuntime> coins_;
  std::vector<DailyRewardsRuntime> skins_;
  const SkinRepository* skinRepository_;
  const IConfigRepository* configRepository_;
};

class LuckyGiftRepository : public SheetRepository<LuckyGiftData> {
public:
  explicit LuckyGiftRepository(const std::vector<Row>& rows) : SheetRepository(rows) {}

  // The first row whose level is exactly `level`.
  [[nodiscard]] bool TryGetGift(int level, Row& gift) const;
};

class RoomRepository : public SheetRepository<RoomData> {
public:
  explicit RoomRepository(const std::vector<Row>& rows) : SheetRepository(rows), rowsList_(Records()) {}

  // A copy the caller may change.
  std::vector<Row> get() const { return rowsList_; }

private:
  std::vector<Row> rowsList_;
};

class DecorRepository : public SheetRepository<DecorData> {
public:
  explicit DecorRepository(const std::vector<Row>& rows) : SheetRepository(rows), list(Records()) {}

  std::vector<Row> list;
};

class RenterRepository : public SheetRepository<RenterData> {
public:
  explicit RenterRepository(const std::vector<Row>& rows) : SheetRepository(rows) {}

  const std::vector<Row>& Renters() const { return Records(); }
};

} // namespace game
