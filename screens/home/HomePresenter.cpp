/*
 * Joins the home view's click events to the other menu screens and to gameplay, and fills the view
 * anew each time it shows. Each handler looks its target up through the scene presenter at the
 * moment of the press, so the screens need not exist when home is built. A screen that replaces
 * home is looked up before home hides, while the end-game screen and the renter offer open over
 * it. The way back from the language screen is subscribed here; the one from level select belongs
 * to the menu presenter.
 */
#include "screens/home/HomePresenter.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "game/context/GameContext.h"
#include "screens/common/SceneRoutes.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/home/MenuMansionScreens.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "screens/levelselect/SelectLevelPresenter.h"
#include "screens/settings/SettingPresenter.h"
#include "screens/shop/SkinPresenter.h"

namespace screens {

HomePresenter::HomePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                             game::PlayerData& playerData, game::SkinRepository& skinRepository,
                             game::LevelProgression& levelProgression, game::CurrencyRepository& currencyRepository)
    : BaseViewPresenter(scenePresenter, transform), playerData_(playerData), skinRepository_(skinRepository),
      levelProgression_(levelProgression), currencyRepository_(currencyRepository) {}

void HomePresenter::AddViews() {
  EnsureViewTemplate<HomeView>(GetTransform(), kViewTemplate);
  homeView_ = AddView<HomeView>(true);
  HomeView* view = homeView_.Get();
  // Without a view no click is subscribed, and the methods that fill the view make the same test
  // before they touch it.
  if (!view) return;
  clicks_.push_back(view->PlayClick.Subscribe([this] { PlayClickHandler(); }));
  clicks_.push_back(view->SettingClick.Subscribe([this] { SettingClickHandler(); }));
  clicks_.push_back(view->SkinClick.Subscribe([this] { SkinClickHandler(); }));
  clicks_.push_back(view->MansionClick.Subscribe([this] { MansionClickHandler(); }));
  clicks_.push_back(view->RenterClick.Subscribe([this] { RenterClickHandler(); }));
  clicks_.push_back(view->LanguageClick.Subscribe([this] { LanguageClickHandler(); }));
  clicks_.push_back(view->LevelClick.Subscribe([this] { LevelClickHandler(); }));
}

// Asks the service on every call and stores nothing, so the next call after a language change
// gives the new path. Without a service the English pictures are used.
std::string HomePresenter::PicturePath(std::string_view pattern) const {
  auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>();
  const framework::Language language = localization ? localization->CurrentLanguage() : framework::Language::English;
  return LocalizationPathUI::Path(pattern, language);
}

void HomePresenter::OnShow() {
  // Comes before the view test, so the banner is hidden even when the view is missing. A context
  // of another type, or none, casts to null and only skips this step.
  if (auto* context = dynamic_cast<game::GameContext*>(Context())) context->Ads().Banner().Hide();
  HomeView* view = homeView_.Get();
  if (!view) return;
  view->SetActiveMansion(true);
  view->SetActiveRenter(true);
  view->SetActiveSkin(true);
  view->SetImageTapToStart(PicturePath(LocalizationPathUI::TapToStart));
  view->AnimatePlayButton();
  UpdateSkinCharacter();
  UpdateLanguage();
  // Must run before the next line reads the flag, so that a change it makes to the player's data
  // is seen in this same show.
  skinRepository_.CheckConditionNotificationSellSkill();
  view->SetActiveButtonNotification(playerData_.IsShowNotificationButtonSkinOnHome);
}

// The language passed in is not used: PicturePath asks the service, which must therefore already
// hold the new language when this runs.
void HomePresenter::OnLocalizing(framework::Language) {
  if (HomeView* view = homeView_.Get()) view->SetImageTapToStart(PicturePath(LocalizationPathUI::TapToStart));
  UpdateLanguage();
}

// Leaves out the tap-to-start picture, which OnShow and OnLocalizing each set themselves; a new
// caller has to do the same.
void HomePresenter::UpdateLanguage() {
  HomeView* view = homeView_.Get();
  if (!view) return;
  view->SetImageLevelsButton(PicturePath(LocalizationPathUI::Levels));
  view->SetImageSkinsButton(PicturePath(LocalizationPathUI::Skins));
}

// An id the repository has no skin for changes nothing: the character keeps what it wears.
void HomePresenter::UpdateSkinCharacter() {
  HomeView* view = homeView_.Get();
  const auto skin = skinRepository_.GetSkinRuntime(playerData_.SelectedSkinId);
  if (view && skin) view->SetPlayerSkin(skin->SkinName());
}

// Null when there is no scene presenter; the handlers take null as "not in this menu" and leave
// home as it is.
template <class T> std::shared_ptr<T> HomePresenter::Screen() const {
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  return scenePresenter ? scenePresenter->GetViewPresenter<T>() : nullptr;
}

// The count is tested first: with 0 or 1 levels LastLevel is not even asked and gameplay is
// loaded.
void HomePresenter::PlayClickHandler() {
  // Without levels (a game-data sheet that did not load) nothing is at its end: the
  // gameplay scene says what is missing.
  if (levelProgression_.NumberOfLevels() > 1 && levelProgression_.LastLevel()) {
    // Over home, which stays.
    if (auto endGame = Screen<EndGamePresenter>()) endGame->Show();
    // Reached with or without an end-game screen to show, so a press at the last level does not go
    // on to load gameplay.
    return;
  }
  (void)SceneRoutes::LoadGameplay(Context()); // logged there; the home screen stays
}

// Home is left only for a screen that is there to take over.
void HomePresenter::SettingClickHandler() {
  auto settings = Screen<SettingPresenter>();
  if (!settings) return;
  Hide();
  settings->Show();
}

void HomePresenter::SkinClickHandler() {
  auto shop = Screen<SkinPresenter>();
  if (!shop) return;
  Hide();
  shop->Show();
}

void HomePresenter::MansionClickHandler() {
  // The mansion's class is unknown here, so Screen cannot be used and the lookup goes by the type
  // index stored in the table. An unset type, a missing scene presenter or an unregistered type
  // each end in null, and home then stays with a warning in the log.
  const auto type = MenuMansionScreens::Get().mansionType;
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  auto mansion = type && scenePresenter && scenePresenter->HasViewPresenter(*type)
                     ? scenePresenter->GetViewPresenter(*type)
                     : nullptr;
  if (!mansion) {
    engine::Log::Warning("The mansion screen is not in the game yet");
    return;
  }
  Hide();
  mansion->Show();
}

void HomePresenter::RenterClickHandler() {
  // The same lookup by stored type as for the mansion, but home is not hidden here, so nothing has
  // to bring it back.
  const auto type = MenuMansionScreens::Get().renterOfferType;
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  auto offer = type && scenePresenter && scenePresenter->HasViewPresenter(*type)
                   ? scenePresenter->GetViewPresenter(*type)
                   : nullptr;
  if (!offer) {
    engine::Log::Warning("The renter offer screen is not in the game yet");
    return;
  }
  // Over home, which stays.
  offer->Show();
}

void HomePresenter::LanguageClickHandler() {
  auto language = Screen<SelectLanguagePresenter>();
  if (!language) return;
  Hide();
  std::weak_ptr<BaseViewPresenter<>> weak = weak_from_this();
  // Assigning replaces a subscription left from an earlier opening. The handler tests the weak
  // pointer before it touches a member, since the language screen may hide after this presenter is
  // gone. It also drops its own subscription, so one opening brings home back once.
  languageHiding_ = language->OnHiding.Subscribe([this, weak] {
    if (weak.expired()) return;
    languageHiding_.Reset();
    Show();
  });
  language->Show();
}

// No return is subscribed here: the menu presenter listens to level select's hiding and shows home
// and the coin counter again.
void HomePresenter::LevelClickHandler() {
  auto levels = Screen<SelectLevelPresenter>();
  if (!levels) return;
  Hide();
  levels->Show();
}

} // namespace screens
