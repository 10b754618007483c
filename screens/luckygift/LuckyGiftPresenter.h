#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/config/SheetConfig.h"
#include "game/currency/Currency.h"
#include "game/data/SheetRecords.h"
#include "game/mansion/MansionManager.h"
#include "game/repositories/Repositories.h"
#include "screens/common/RewardedGate.h"
#include "screens/luckygift/LuckyGiftView.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/IAnalyticTracker.h"

namespace framework {
class DialogManager;
class SpriteRepository;
} // namespace framework

namespace game {
class GameContext;
}

namespace screens {

// A choice of gift boxes; the chosen one opens on a random gift (a pet, a skin, a decor
// item or coins) that the player keeps by watching a video, or loses. No flow of the game
// reaches it; it works whole once a caller gives it its gift data and shows it.
class LuckyGiftPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/LuckyGift/LuckyGiftView";
  static constexpr const char* kRewardId = "gift";
  static constexpr const char* kPlacement = "LuckyGift";
  static constexpr double kKeepDelayMs = 2000;

  // Every reference must outlive the presenter (the game context holds them); the dialog
  // manager and the sprite repository (where the gifts' pictures come from) may be null.
  LuckyGiftPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                     services::IAdAdapter& ads, framework::DialogManager* dialogManager,
                     game::PetRepository& petRepository, game::SkinRepository& skinRepository,
                     game::DecorRepository& decorRepository, game::MansionManager& mansionManager,
                     game::CurrencyRepository& currencyRepository, framework::ISaveManager& saveManager,
                     const game::IConfigRepository& configRepository,
                     std::shared_ptr<services::IAnalyticTracker> tracker,
                     framework::SpriteRepository* spriteRepository = nullptr);
  static std::shared_ptr<LuckyGiftPresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                    engine::Transform* transform, game::GameContext& context);

  // "pet", "skin", "decor" or "coin", by the gift data's weights.
  std::string RandomGift() const;

  void SelectGiftHandler();
  void KeepItHandler();
  void LoseItHandler() { Hide(); }

  // The chances of this gift; set before the screen shows.
  std::shared_ptr<const game::LuckyGiftData> GiftData;

  LuckyGiftView* View() const { return view_.Get(); }
  const std::string& GiftType() const { return giftType_; }
  const std::shared_ptr<game::PetRuntime>& Pet() const { return pet_; }
  const std::shared_ptr<game::SkinRuntime>& Skin() const { return skin_; }
  // The drawn decor, looked up by id; null when none was drawn.
  game::Decor* DrawnDecor() const;
  int Coin() const { return coin_; }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void RewardHandler();
  void ShowKeepLater();

  services::IAdAdapter& ads_;
  framework::DialogManager* dialogManager_;
  game::PetRepository& petRepository_;
  game::SkinRepository& skinRepository_;
  game::DecorRepository& decorRepository_;
  game::MansionManager& mansionManager_;
  game::CurrencyRepository& currencyRepository_;
  framework::ISaveManager& saveManager_;
  const game::IConfigRepository& configRepository_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  framework::SpriteRepository* spriteRepository_;

  engine::Ref<LuckyGiftView> view_;
  std::shared_ptr<game::PetRuntime> pet_;
  std::shared_ptr<game::SkinRuntime> skin_;
  std::string decorId_;
  int coin_ = 0;
  std::string giftType_;
  RewardedGate gate_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace screens
