#pragma once

#include <memory>
#include <vector>

#include "actors/core/Actor.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/config/SheetConfig.h"
#include "game/currency/Currency.h"
#include "game/mansion/RenterManager.h"
#include "mansion/rentdue/RenterCollectDueView.h"
#include "mansion/residents/Resident.h"
#include "screens/common/RewardedGate.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/IAnalyticTracker.h"

namespace framework {
class DialogManager;
}

namespace game {
class GameContext;
}

namespace mansion {

// A housed renter pays rent: the owner and the renter in their small room, the rent
// (the sheet's "RenterDue") to collect by one video per visit, or a decline. Either way
// the screen closes a second later, the mansion screen opens with its next-level button,
// the camera comes back and the two characters return to the pool.
class RenterCollectDuePresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Renters/RenterCollectDueView";
  static constexpr const char* kOwnerTemplate = "Renters/Actor_Verrit";
  // Announced when the rent is asked for.
  static constexpr const char* kFlow = "RentDue";
  static constexpr const char* kRewardId = "renterDue";
  static constexpr const char* kPlacement = "RenterDue";
  static constexpr float kShowZoom = 8.0f;
  static constexpr float kCoinCountSeconds = 1.0f;
  static constexpr double kHideDelayMs = 1000;
  static constexpr double kCameraBackDelayMs = 500;
  static constexpr double kDespawnDelayMs = 500;

  // Every reference must outlive the presenter (the game context holds them); the dialog
  // manager may be null.
  RenterCollectDuePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                            game::CurrencyRepository& currencyRepository, services::IAdAdapter& ads,
                            game::RenterManager& renterManager, const game::IConfigRepository& configRepository,
                            framework::DialogManager* dialogManager,
                            std::shared_ptr<services::IAnalyticTracker> tracker);
  static std::shared_ptr<RenterCollectDuePresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                           engine::Transform* transform, game::GameContext& context);

  void CollectHandler();
  void DeclineHandler();

  RenterCollectDueView* View() const { return view_.Get(); }
  actors::Actor* Owner() const { return ownerActor_.Get(); }
  RenterActor* Renter() const { return renterActor_.Get(); }
  int RewardCoin() const { return rewardCoin_; }
  // A rent video has been asked for on this visit.
  bool ShowRewardAd() const { return showRewardAd_; }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void RewardHandler();
  void StartHideSequence();
  static engine::Task<void> HideSequence(std::weak_ptr<framework::BaseViewPresenter<>> weak);
  void ShowMansion();
  void Despawn();
  int GoldTotal() const;

  game::CurrencyRepository& currencyRepository_;
  services::IAdAdapter& ads_;
  game::RenterManager& renterManager_;
  const game::IConfigRepository& configRepository_;
  framework::DialogManager* dialogManager_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  engine::Ref<RenterCollectDueView> view_;
  engine::Ref<RenterActor> renterActor_;
  engine::Ref<actors::Actor> ownerActor_;
  int rewardCoin_ = 0;
  bool showRewardAd_ = false;
  bool paid_ = false;
  bool hiding_ = false;
  screens::RewardedGate gate_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace mansion
