#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/currency/Currency.h"
#include "game/mansion/RenterManager.h"
#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"
#include "game/repositories/Repositories.h"
#include "mansion/renters/RenterOffer.h"
#include "mansion/renters/RenterView.h"
#include "screens/common/RewardedGate.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/IAnalyticTracker.h"

namespace framework {
class DialogManager;
class SpriteRepository;
} // namespace framework

namespace game {
class GameContext;
}

namespace mansion {

// Two would-be renters ask for a room: the first pays 400 coins and is taken by watching
// a video, the second pays 100 plus 50 for every three renters already housed. Taking one
// houses it in the first unlocked room with space, pays its coins, and after a short
// pause hands over to the acceptance screen. With every room full the screen says so.
// In the menu it closes over the home screen; over a level its decline goes on to the
// next level.
class RenterPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Renters/RenterView";
  // Announced when the offers are up.
  static constexpr const char* kFlow = "RenterOffer";
  static constexpr const char* kRewardId = "claim";
  static constexpr const char* kPlacement = "Renter";
  static constexpr int kOfferCount = 2;
  static constexpr int kVideoCoin = 400;
  static constexpr int kCoinBase = 100;
  static constexpr int kCoinPerTier = 50;
  static constexpr float kCoinCountSeconds = 0.5f;
  static constexpr double kHandOverDelayMs = 600;

  // Every reference must outlive the presenter (the game context holds them); the dialog
  // manager and the sprite repository may be null.
  RenterPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                  game::CurrencyRepository& currencyRepository, const game::RenterRepository& renterRepository,
                  services::IAdAdapter& ads, game::RenterManager& renterManager,
                  framework::DialogManager* dialogManager, game::LevelProgression& levelProgression,
                  game::PlayerData& playerData, std::shared_ptr<services::IAnalyticTracker> tracker,
                  framework::SpriteRepository* spriteRepository);
  static std::shared_ptr<RenterPresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                 engine::Transform* transform, game::GameContext& context);

  // Draws up to countOption distinct renters housed nowhere yet and shows them; fewer
  // when fewer are free, and the full panel when none is.
  void GenerateOffers(int countOption);
  void ClaimHandler(const RenterOffer& offer);
  void NoThanksHandler();
  // Leaves the record of the new renter and opens its acceptance: over a level by loading
  // the mansion scene, in the menu by the mansion screen and the acceptance screen.
  void ShowNewRenterView(const std::string& renterId);

  RenterView* View() const {
    EnsureViews();
    return renterView_.Get();
  }
  const std::vector<RenterOffer>& Offers() const { return offers_; }
  // The room of the last claim; empty before one.
  const std::string& RentRoomId() const { return rentRoomId_; }
  // A claim has started on this showing: presses and rewards are ignored until it hides.
  bool Claiming() const { return claiming_; }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void RewardHandler();
  void Claim(const RenterOffer& offer);
  bool InMenuScene() const;
  int GoldTotal() const;

  game::CurrencyRepository& currencyRepository_;
  const game::RenterRepository& renterRepository_;
  services::IAdAdapter& ads_;
  game::RenterManager& renterManager_;
  framework::DialogManager* dialogManager_;
  game::LevelProgression& levelProgression_;
  game::PlayerData& playerData_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  framework::SpriteRepository* spriteRepository_;
  std::string rentRoomId_;
  engine::Ref<RenterView> renterView_;

  std::vector<RenterOffer> offers_;
  // The video offer whose video was asked for on this showing.
  std::optional<RenterOffer> pendingVideo_;
  bool claiming_ = false;
  screens::RewardedGate gate_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace mansion
