/*
 * Builds the home screen and the coin counter from the game context's models, gives the
 * localization service the player's saved language, and only then shows both. Without a context or
 * its models it logs an error and builds neither.
 */
#include "screens/home/MenuScenePresenter.h"

#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"

namespace screens {

void MenuScenePresenter::Initialize(game::MenuScene& scene) {
  game::GameContext* context = scene.Context();
  if (!context || !context->HasModels()) {
    engine::Log::Error("Menu: no game context to build the screens from");
    return;
  }
  home_ = MinimalHomePresenter::Create(*this, context->LevelProgression());
  coins_ = ResourcePresenter::Create(*this, context->CurrencyRepo());

  // Before the first show, so every text is written once in the player's language.
  if (auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>()) {
    localization->SetLanguage(context->PlayerData().LanguageCurrent);
    localization->ApplyCurrentLanguage();
  } else {
    engine::Log::Warning("Menu: no localization service; the texts keep their template wording");
  }

  // One of the two may be null; the other is still shown.
  if (home_) home_->Show();
  if (coins_) coins_->Show();
}

} // namespace screens
