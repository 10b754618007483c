/*
 * Builds the menu's screens from the scene's context, registers them, applies the player's
 * language and then shows home and the coin counter. Making and registering are mostly separate
 * steps: the screens are first held in locals, so that level select's return can be wired to them,
 * and then registered in one block. Screens that may be absent are null pointers, tested before
 * each use.
 */
#include "screens/home/MenuPresenter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "screens/dailyrewards/DailyRewardsPresenter.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/home/HomePresenter.h"
#include "screens/home/MenuMansionScreens.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelselect/SelectLevelPresenter.h"
#include "screens/settings/SettingPresenter.h"
#include "screens/shop/SkinPresenter.h"

namespace screens {
namespace {

// The coin counter over a view of its own.
std::shared_ptr<ResourcePresenter> MakeCoinCounter(framework::BaseScenePresenter<>& scenePresenter,
                                                   game::CurrencyRepository& currency) {
  engine::ui::RectTransform* rect =
      scenePresenter.AddViewDynamic(engine::Templates::Load(ResourcePresenter::kViewTemplate));
  // Null leaves the counter out; Initialize tests for it and the rest of the menu goes on without
  // coins.
  if (!rect) {
    engine::Log::Error(std::string("Resource counter view could not be made from ") + ResourcePresenter::kViewTemplate);
    return nullptr;
  }
  return std::make_shared<ResourcePresenter>(scenePresenter, rect->GetTransform(), currency);
}

} // namespace

void MenuPresenter::Initialize(game::MenuScene& scene) {
  game::GameContext* context = scene.Context();
  // Stopping here leaves the menu without screens and dailyRewardsManager_ null, which Hide allows
  // for.
  if (!context || !context->HasModels()) {
    engine::Log::Error("Menu: no game context to build the screens from");
    return;
  }
  engine::Transform* root = GetTransform();
  game::PlayerData& player = context->PlayerData();
  game::LevelProgression& progression = context->LevelProgression();

  // a, registered at once.
  AddViewPresenter(std::make_shared<SettingPresenter>(*this, root, player, context->SaveManager()));
  auto home = std::make_shared<HomePresenter>(*this, root, player, context->SkinRepository(), progression,
                                              context->CurrencyRepo());
  auto shop = SkinPresenter::Create(*this, root, *context);
  auto coins = MakeCoinCounter(*this, context->CurrencyRepo());
  // An unset factory and one that answers null come to the same: a null local, which the
  // registrations and the warm-up below skip.
  const MenuMansionScreens& mansionScreens = MenuMansionScreens::Get();
  auto renterOffer = mansionScreens.renterOffer ? mansionScreens.renterOffer(*this, *context) : nullptr;
  auto mansion = mansionScreens.mansion ? mansionScreens.mansion(*this, *context) : nullptr;
  auto daily = DailyRewardsPresenter::Create(*this, root, *context);
  // h, registered at once, only on the last levels.
  if (progression.NumberOfLevels() > 1 && progression.CurrentStageId() >= progression.NumberOfLevels() - 1)
    EndGamePresenter::GetOrCreate(*this, player, progression, context->SaveManager());
  auto acceptance = mansionScreens.acceptance ? mansionScreens.acceptance(*this, *context) : nullptr;
  auto language =
      std::make_shared<SelectLanguagePresenter>(*this, root, context->ActorRepo(), player, context->SaveManager());
  auto levels = std::make_shared<SelectLevelPresenter>(*this, root, progression);
  // Weak, so that the handler does not keep the screens alive. A screen that is gone, or was never
  // made, locks to null and is passed over.
  std::weak_ptr<HomePresenter> weakHome = home;
  std::weak_ptr<ResourcePresenter> weakCoins = coins;
  std::weak_ptr<framework::BaseViewPresenter<>> weakMansion = mansion;
  levelSelectHiding_ = levels->OnHiding.Subscribe([weakHome, weakCoins, weakMansion] {
    if (auto shown = weakHome.lock()) shown->Show();
    if (auto shown = weakCoins.lock()) shown->Show();
    if (auto shown = weakMansion.lock()) {
      // Opened and closed at once: the mansion's show steps run again after level select, yet it
      // ends hidden and home stays in front.
      shown->Show();
      shown->Hide();
    }
  });

  AddViewPresenter(home);
  AddViewPresenter(shop);
  if (coins) AddViewPresenter(coins);
  if (renterOffer) AddViewPresenter(renterOffer);
  if (mansion) AddViewPresenter(mansion);
  if (acceptance) AddViewPresenter(acceptance);
  AddViewPresenter(daily);
  AddViewPresenter(language);
  AddViewPresenter(levels);

  // Before the first show, so every text is written once in the player's language.
  if (auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>()) {
    // The saved language has to be set first, since ApplyCurrentLanguage takes no argument and
    // works with the one the service holds.
    localization->SetLanguage(player.LanguageCurrent);
    localization->ApplyCurrentLanguage();
  } else {
    engine::Log::Warning("Menu: no localization service; the texts keep their template wording");
  }

  // Home picks its worded pictures by the service's current language as it shows, so this cannot
  // move above the language step.
  home->Show();
  if (coins) coins->Show();
  // The mansion's scenery, overlays and residents exist, and the save is written, before
  // the player first opens it.
  if (mansion) {
    mansion->Show();
    mansion->Hide();
  }

  // Made after the registrations because it is handed this presenter, through which the screens
  // are looked up by type.
  dailyRewardsManager_ = std::make_unique<DailyRewardsManager>(*context, *this);
  dailyRewardsManager_->ShowUI();
}

void MenuPresenter::Hide() {
  BaseScenePresenter::Hide();
  // The manager exists only once Initialize has run to its end, so a Hide before that, or after
  // its early return, finds null.
  if (dailyRewardsManager_) dailyRewardsManager_->CancleCountDown();
}

} // namespace screens
