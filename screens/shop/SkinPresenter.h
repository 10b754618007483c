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
#include "game/currency/Currency.h"
#include "game/player/PlayerData.h"
#include "game/repositories/Repositories.h"
#include "screens/common/RewardedGate.h"
#include "screens/shop/SkinView.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/FeatureRecords.h"
#include "services/analytics/IAnalyticTracker.h"

namespace framework {
class DialogManager;
class SpriteRepository;
} // namespace framework

namespace game {
class GameContext;
}

namespace screens {

// The skin and pet shop. A press on a skin's cell dresses the character in it: for good
// when the skin is owned, else as a try-on. Claim buttons buy by coins at once or by video
// through the rewarded-video gate; every unlock is reported and saved.
class SkinPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Shop/SkinView";
  static constexpr const char* kSkinTab = "Skin";
  static constexpr const char* kPetTab = "Pet";
  static constexpr const char* kPlacement = "HomeSkinUnlock";
  static constexpr int kItemsPerRow = 3;

  enum class Kind { Skin, Pet };

  // Every reference must outlive the presenter (the game context holds them); the
  // dialog manager and the sprite repository may be null.
  SkinPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                framework::DialogManager* dialogManager, game::SkinRepository& skinRepository,
                game::PetRepository& petRepository, game::PlayerData& playerData,
                game::CurrencyRepository& currencyRepository, services::IAdAdapter& ads,
                framework::ISaveManager& saveManager, std::shared_ptr<services::IAnalyticTracker> tracker,
                framework::SpriteRepository* spriteRepository);
  // With the context's repositories and services.
  static std::shared_ptr<SkinPresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                               engine::Transform* transform, game::GameContext& context);

  void CloseClickHandler();
  void SelectSkinHandler(SkinPreview* cell);
  void SelectSkin(SkinPreview& cell);
  void ChangeTopSkin(SkinPreview& cell);
  void UnlockSkinHandler(SkinPreview* cell);
  void UnlockPetHandler(SkinPreview* cell);

  SkinView* View() const {
    EnsureViews();
    return skinView_.Get();
  }
  // The cell whose video was asked for last, and whether it is a skin or a pet.
  SkinPreview* CurrentPreview() const { return currentPreview_.Get(); }
  Kind CurrentPreviewKind() const { return currentKind_; }
  const RewardedGate& Gate() const { return gate_; }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void RewardVideoHandler(const services::RewardData& reward);
  void RequestVideo(SkinPreview& cell, Kind kind);
  void LogUnlockSkinEvent(const std::string& name, services::UnlockType unlockType);
  void LogUnlockPetEvent(const std::string& name, services::UnlockType unlockType);
  void LogCoinSink(int price, services::CoinSinkTrigger trigger);
  void ShowNotEnoughCoin();
  bool HasHome() const;
  std::shared_ptr<game::SkinRuntime> SkinOf(const SkinPreview& cell) const;
  std::shared_ptr<game::PetRuntime> PetOf(const SkinPreview& cell) const;

  framework::DialogManager* dialogManager_;
  game::SkinRepository& skinRepository_;
  game::PetRepository& petRepository_;
  game::PlayerData& playerData_;
  game::CurrencyRepository& currencyRepository_;
  services::IAdAdapter& ads_;
  framework::ISaveManager& saveManager_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  framework::SpriteRepository* spriteRepository_;

  engine::Ref<SkinView> skinView_;
  engine::Ref<SkinPreview> currentPreview_;
  Kind currentKind_ = Kind::Skin;
  RewardedGate gate_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace screens
