/*
 * Runs the language screen between its view, the localization service and the player's data. A
 * click in the list reaches SelectLanguageHandler, which changes only the service and the texts;
 * PlayHandler later copies the service's language into the player's data and saves it. An
 * unconfirmed choice therefore lives in the service alone.
 */
#include "screens/language/SelectLanguagePresenter.h"

#include <algorithm>

#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "game/data/SheetRecords.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

SelectLanguagePresenter::SelectLanguagePresenter(framework::BaseScenePresenter<>& scenePresenter,
                                                 engine::Transform* transform,
                                                 const game::SheetRepository<game::ActorData>& actorRepo,
                                                 game::PlayerData& playerData, framework::ISaveManager& saveManager)
    : BaseViewPresenter(scenePresenter, transform), actorRepo_(actorRepo), playerData_(playerData),
      saveManager_(saveManager), languages_(kLanguages.begin(), kLanguages.end()) {
  // This comes before any view is built, since AddViews marks the button of LanguageCurrent and a
  // language outside the list would mark none.
  if (std::find(languages_.begin(), languages_.end(), playerData_.LanguageCurrent) == languages_.end())
    playerData_.LanguageCurrent = playerData_.languageDefault;
  BuildViewsOnFirstUse();
}

// The service may hold a choice not yet confirmed, so it is asked first; the saved language stands
// in when there is no service.
framework::Language SelectLanguagePresenter::CurrentLanguage() const {
  auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>();
  return localization ? localization->CurrentLanguage() : playerData_.LanguageCurrent;
}

void SelectLanguagePresenter::AddViews() {
  EnsureViewTemplate<SelectLanguageView>(GetTransform(), kViewTemplate);
  view_ = AddView<SelectLanguageView>(true);
  SelectLanguageView* view = view_.Get();
  if (!view) return;
  subscriptions_.push_back(
      view->OnSelectLanguageClick.Subscribe([this](framework::Language language) { SelectLanguageHandler(language); }));
  subscriptions_.push_back(view->OnPlayClick.Subscribe([this] { PlayHandler(); }));
  view->InitLevelSelect(languages_, playerData_.LanguageCurrent);
  view->ButtonPlayToConfirm();
}

void SelectLanguagePresenter::OnShow() {
  // Run as if the current language had been clicked: this refreshes the captions and marks and
  // closes the list.
  SelectLanguageHandler(CurrentLanguage());
  if (SelectLanguageView* view = view_.Get()) {
    view->ButtonPlayToConfirm();
    view->SetTextButtonPlay(GetLocalizedString("Confirm"));
  }
}

void SelectLanguagePresenter::SelectLanguageHandler(framework::Language language) {
  if (auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>()) {
    // The service changes before any text is looked up, so that the lookups below answer in the
    // new language.
    localization->SetLanguage(language);
    localization->ApplyCurrentLanguage();
  }
  SelectLanguageView* view = view_.Get();
  if (!view) return;
  view->SetTextLabel(GetLocalizedString("Label_SelectLanguage"));
  for (std::size_t i = 0; i < languages_.size(); ++i) {
    const int index = static_cast<int>(i);
    view->SetLanguageButtonSelect(index, GetLocalizedString(framework::LanguageName(languages_[i])));
    // The position in languages_ is the view's index: with Spanish chosen, index 1 gets true and
    // 0, 2, 3 and 4 get false.
    view->SetActiveSelectedObjects(index, languages_[i] == language);
  }
  view->SetTextDown(GetLocalizedString(framework::LanguageName(language)));
  view->SetTextButtonPlay(GetLocalizedString("Confirm"));
  view->SetActivePanelDown(false);
}

void SelectLanguagePresenter::PlayHandler() {
  // Without a localization service this writes the saved language back to itself.
  playerData_.LanguageCurrent = CurrentLanguage();
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
  Hide();
}

} // namespace screens
