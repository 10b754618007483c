#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/localization/Language.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/player/PlayerData.h"
#include "game/repositories/SheetRepository.h"
#include "screens/language/SelectLanguageView.h"

namespace game {
class ActorData;
}

namespace screens {

// The game's five languages in a drop-down list. A choice speaks at once (every text on
// screen changes while the list is open); the confirm button keeps it in the player's data,
// saves and closes the screen.
class SelectLanguagePresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Language/SelectLanguageView";
  static constexpr std::array<framework::Language, 5> kLanguages = {
      framework::Language::English, framework::Language::Spanish, framework::Language::French,
      framework::Language::Portuguese, framework::Language::Vietnamese};

  // A saved language that is none of the five becomes the player's default at once.
  SelectLanguagePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                          const game::SheetRepository<game::ActorData>& actorRepo, game::PlayerData& playerData,
                          framework::ISaveManager& saveManager);

  void SelectLanguageHandler(framework::Language language);
  void PlayHandler();

  const std::vector<framework::Language>& Languages() const { return languages_; }
  SelectLanguageView* View() const {
    EnsureViews();
    return view_.Get();
  }
  // Kept as it was given; the screen reads nothing of it.
  const game::SheetRepository<game::ActorData>& ActorRepo() const { return actorRepo_; }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;

private:
  framework::Language CurrentLanguage() const;

  const game::SheetRepository<game::ActorData>& actorRepo_;
  game::PlayerData& playerData_;
  framework::ISaveManager& saveManager_;
  engine::Ref<SelectLanguageView> view_;
  std::vector<framework::Language> languages_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace screens
