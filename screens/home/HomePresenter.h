#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/localization/Language.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/currency/Currency.h"
#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"
#include "game/repositories/Repositories.h"
#include "screens/home/HomeView.h"

namespace screens {

// The menu's hub: the character in the player's skin, tap to play, and a button to each
// other menu screen. The screens it opens show it again when they close.
class HomePresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Home/HomeView";

  // The references must outlive the presenter (the game context holds them).
  HomePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                game::PlayerData& playerData, game::SkinRepository& skinRepository,
                game::LevelProgression& levelProgression, game::CurrencyRepository& currencyRepository);

  // The level and skin buttons' pictures in the current language.
  void UpdateLanguage();
  // The character in the player's selected skin.
  void UpdateSkinCharacter();

  // The worded pictures follow a language change made while home shows.
  void OnLocalizing(framework::Language language) override;

  void PlayClickHandler();
  void SettingClickHandler();
  void SkinClickHandler();
  void MansionClickHandler();
  void RenterClickHandler();
  void LanguageClickHandler();
  void LevelClickHandler();

  HomeView* View() const { return homeView_.Get(); }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;

private:
  // The picture of a LocalizationPathUI pattern in the current language.
  std::string PicturePath(std::string_view pattern) const;
  template <class T> std::shared_ptr<T> Screen() const;

  game::PlayerData& playerData_;
  game::SkinRepository& skinRepository_;
  game::LevelProgression& levelProgression_;
  game::CurrencyRepository& currencyRepository_;
  engine::Ref<HomeView> homeView_;
  std::vector<engine::Subscription> clicks_;
  // Home again when the language screen hides; one at a time.
  engine::Subscription languageHiding_;
};

} // namespace screens
