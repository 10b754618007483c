/*
 * Turns sheet rows into the repositories the game queries, and keeps the unlock state of skins and
 * pets in runtimes built from those rows. The base class drops null rows and repeated ids, so a
 * walk over Records() needs no null check, while a walk over the raw constructor rows does. Daily
 * rewards keep pointers to the skin repository and the configuration, so each draw sees the
 * current unlocks and chances. The home marker can be computed only after Bind has supplied its
 * setter and the currency repository.
 */
#include "game/repositories/Repositories.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "framework/utils/ListExtension.h"
#include "framework/utils/MathUtils.h"
#include "game/config/SheetConfig.h"
#include "game/currency/Currency.h"

namespace game {

namespace {

// Filters before the lookup is built, so an unreleased row cannot take an id away from a released
// row that repeats it. Too few SkinProgress values are logged but do not remove a row.
std::vector<std::shared_ptr<const WorldData>> Released(const std::vector<std::shared_ptr<const WorldData>>& rows) {
  std::vector<std::shared_ptr<const WorldData>> released;
  for (const auto& row : rows) {
    if (!row) continue;
    if (row->SkinProgress().size() < 2) engine::Log::Error("Missing SkinProgress parameter in World Id: " + row->Id());
    if (row->Release()) released.push_back(row);
  }
  return released;
}

// Sets out to null when nothing is locked, so no earlier value survives a failed draw. The list
// stays in a named local because the drawn pointer is still read after the draw.
template <class Runtime>
[[nodiscard]] bool TryRandomLocked(const RuntimeIndex<Runtime>& index, std::shared_ptr<Runtime>& out) {
  const auto locked = index.Locked();
  const auto* picked = framework::IListExtension::RandomElement(locked);
  out = picked ? *picked : nullptr;
  return picked != nullptr;
}

// A missing key reads as 0, which as the skin chance means coins only.
float ConfigFloat(const IConfigRepository& config, const char* key) {
  const auto value = config.GetValue(key);
  return value ? value->Float() : 0.0f;
}

} // namespace

WorldRepository::WorldRepository(const std::vector<Row>& rows) : lookup_(Released(rows)) {}

// A linear scan, because the lookup's index is keyed by Id and not by WorldId.
WorldRepository::Row WorldRepository::GetByWorldId(const std::string& worldId) const {
  for (const Row& row : lookup_.Records())
    if (row->WorldId() == worldId) return row;
  engine::Log::Error("World id not found " + worldId);
  return nullptr;
}

// The base is built first, so the runtimes come from its filtered Records(), while rows_ keeps the
// sheet list as it was passed, null and repeated rows included.
SkinRepository::SkinRepository(const std::vector<Row>& rows) : SheetRepository(rows), rows_(rows) {
  for (const Row& row : Records())
    skins_.Add(std::make_shared<SkinRuntime>(row));
}

std::shared_ptr<SkinRuntime> SkinRepository::GetSkinRuntime(const std::string& id) const {
  auto skin = skins_.Find(id);
  if (!skin) engine::Log::Error("Cannot found skin id " + id);
  return skin;
}

bool SkinRepository::TryRandomAvailableSkin(std::shared_ptr<SkinRuntime>& skin) const {
  return TryRandomLocked(skins_, skin);
}

void SkinRepository::Bind(NotificationSetter setShowNotification, const CurrencyRepository& currencyRepository) {
  setShowNotification_ = std::move(setShowNotification);
  currencyRepository_ = &currencyRepository;
}

// The price test is strict: with 100 gold a locked skin at 99 turns the marker on, one at 100 does
// not. A missing gold currency counts as 0. The setter is called with false too, so an old marker
// is cleared.
void SkinRepository::CheckConditionNotificationSellSkill() const {
  if (!setShowNotification_ || !currencyRepository_) return;
  const Currency* gold = currencyRepository_->GetCurrency(CurrencyType::Gold);
  const int coins = gold ? gold->TotalAmount() : 0;
  bool show = false;
  for (const auto& skin : skins_.Items()) {
    if (!skin->IsUnlocked() && skin->skinData().Ads() <= 0 && skin->skinData().Coin() < coins) {
      show = true;
      break;
    }
  }
  setShowNotification_(show);
}

PetRepository::PetRepository(const std::vector<Row>& rows) : SheetRepository(rows) {
  for (const Row& row : Records())
    skins_.Add(std::make_shared<PetRuntime>(row));
}

std::shared_ptr<PetRuntime> PetRepository::GetPetRuntime(const std::string& id) const {
  auto pet = skins_.Find(id);
  if (!pet) engine::Log::Error("Cannot found skin id " + id);
  return pet;
}

bool PetRepository::TryRandomAvailablePet(std::shared_ptr<PetRuntime>& pet) const {
  return TryRandomLocked(skins_, pet);
}

DailyRewardsRepository::DailyRewardsRepository(const std::vector<Row>& rows,
                                               const std::vector<std::shared_ptr<SkinRuntime>>& skinRuntimes,
                                               const SkinRepository& skinRepository,
                                               const IConfigRepository& configRepository)
    : SheetRepository(rows), skinRepository_(&skinRepository), configRepository_(&configRepository) {
  for (const Row& row : rows) {
    if (!row) continue;
    if (row->Type() == DailyRewardsDataType::COIN) {
      coins_.push_back({row->Id(), DailyRewardsDataType::COIN, row->Value(), 0});
    } else if (row->Type() == DailyRewardsDataType::SKIN) {
      // The row's Value names the skin. If no given runtime has that id, the row adds no reward.
      for (const auto& skin : skinRuntimes) {
        if (skin && skin->Id() == row->Value()) {
          skins_.push_back({skin->Id(), DailyRewardsDataType::SKIN, skin->PreviewImage(), 0});
          break;
        }
      }
    }
  }
}

// Index 0 is the skin, index 1 the coin. The starting weights of 0 and 100 stand when every skin
// is unlocked or the configured skin chance is not positive, and they leave the skin no share.
std::string DailyRewardsRepository::RandomGift() const {
  std::array<float, 2> weights{0.0f, 100.0f};
  const float skinChance = ConfigFloat(*configRepository_, ConfigKey::ChanceDailyRewardsSkin);
  if (!skinRepository_->IsUnlockAll() && skinChance > 0.0f)
    weights = {skinChance, ConfigFloat(*configRepository_, ConfigKey::ChanceDailyRewardsCoin)};
  return framework::MathUtils::RandomIndexWeighted(weights) == 0 ? "skin" : "coin";
}

std::optional<DailyRewardsRuntime> DailyRewardsRepository::GetRandomValue() const {
  const auto& pool = RandomGift() == "skin" ? skins_ : coins_;
  const auto* picked = framework::IListExtension::RandomElement(pool);
  if (!picked) return std::nullopt;
  return *picked;
}

std::optional<DailyRewardsRuntime> DailyRewardsRepository::GetValueById(const std::string& id) const {
  for (const auto* list : {&coins_, &skins_})
    for (const auto& reward : *list)
      if (reward.Id == id) return reward;
  return std::nullopt;
}

// The level must match exactly: with gifts at 5 and 10, level 7 returns false and gift becomes
// null.
bool LuckyGiftRepository::TryGetGift(int level, Row& gift) const {
  for (const Row& row : Records()) {
    if (row->Level() == level) {
      gift = row;
      return true;
    }
  }
  gift = nullptr;
  return false;
}

} // namespace game
