#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/assets/cache/SpriteRepository.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/context/GameContext.h"
#include "game/mansion/MansionManager.h"
#include "game/mansion/RenterManager.h"
#include "game/player/LevelProgression.h"
#include "game/repositories/Repositories.h"
#include "mansion/screen/MansionView.h"
#include "screens/common/RewardedGate.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/IAnalyticTracker.h"

namespace mansion {

// What the mansion screen works with; every part outlives the screen (the game context
// holds them for the whole run).
struct MansionServices {
  game::CurrencyRepository& currencyRepository;
  services::IAdAdapter& ads;
  framework::DialogManager* dialogManager;
  game::MansionManager& mansionManager;
  game::RenterManager& renterManager;
  game::PetRepository& petRepository;
  game::IConfigRepository& remoteConfig;
  framework::ISaveManager& saveManager;
  game::LevelProgression& levelProgression;
  std::shared_ptr<services::IAnalyticTracker> tracker;
  framework::SpriteRepository* spriteRepository;

  static MansionServices From(game::GameContext& context);
};

// The mansion screen: the player's mansion to drag around, a lock overlay on every room
// not yet opened, the decor placed, the pets and renters walking their paths, and the
// bar of decor offers. Shown in the menu (the home screen's mansion button opens it, its
// home button closes it) and in the mansion scene (it ends with its next-level button).
class MansionPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Mansion/MansionView";
  // Added to the camera's size at each show and taken back at each hide.
  static constexpr float kShowZoom = 16.0f;
  static constexpr float kShowZoomDuration = 0.5f;
  static constexpr float kCameraMoveDuration = 0.5f;
  static constexpr const char* kDecorRewardId = "decor";
  static constexpr const char* kDecorPlacement = "MansionDecor";

  MansionPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                   MansionServices services);
  ~MansionPresenter() override;

  void SetActiveHomeButton(bool active);
  MansionView* View() const { return view_.Get(); }

  // Press handlers, public for the view's events and for tests that press through them.
  void HomeHandler();
  void NextLevelHandler();
  void UnlockDecorHandler(game::Decor& decor, bool locked, bool ad);
  void FreeDecorHandler(game::Decor& decor);

  // The decor bar from the model: up to "DecorOfferMax" undecorated items.
  void FillOffersDefault();

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;
  void OnExit() override;

  // After every decor placement; nothing here.
  virtual void OnDecor(game::Decor& decor, bool ad);

  MansionServices& Services() { return services_; }

private:
  [[nodiscard]] bool UnlockByCoin(game::Decor& decor);
  void RewardHandler(const services::RewardData& reward);
  void StartDecorSequence(game::DecorRoom& room, game::Decor& decor);
  void LookAtDecor(game::DecorRoom& room, game::Decor& decor);
  bool CheckFirstFreeDecor(const game::Decor& decor) const;
  void SendUnlock(const game::Decor& decor, const char* unlockType);
  void Save();
  void ShowToast(const std::string& text);
  int PlayerCoins() const;
  engine::Vec3 DecorPoint(game::DecorRoom& room, game::Decor& decor) const;
  // Moves the camera point, replacing any move still running.
  engine::Tween MoveCameraCenter(engine::Vec3 to);
  void KillSequences();

  MansionServices services_;
  engine::Ref<MansionView> view_;
  screens::RewardedGate gate_;
  // The decor a video was asked for; the reward places only that one.
  game::Decor* pendingAdDecor_ = nullptr;
  float sizeBeforeShow_ = 0;
  std::vector<engine::Subscription> clicks_;
  std::vector<engine::Tween> sequences_;
};

} // namespace mansion
