#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/localization/Language.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/player/LevelProgression.h"
#include "screens/home/MinimalHomeView.h"

namespace screens {

// The home screen of the menu until the other menu screens exist: it names the player's
// level and plays it.
class MinimalHomePresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Home/MinimalHomeView";

  MinimalHomePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                       game::LevelProgression& levelProgression);

  // The view spawned on the scene presenter and a presenter over it, added to the scene
  // presenter. Null (logged) when the view could not be made.
  static std::shared_ptr<MinimalHomePresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                      game::LevelProgression& levelProgression);

  // "LEVEL 3": the word in upper case, a space, the stage.
  static std::string LevelCaption(std::string_view levelWord, int stageId);

  // Plays the player's current level.
  void PlayClickHandler();
  // The caption for the current stage, in the current language.
  void UpdateLevelText();

  // The caption follows a language change made while the screen shows.
  void OnLocalizing(framework::Language language) override;

  MinimalHomeView* View() const { return homeView_.Get(); }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;

private:
  game::LevelProgression& levelProgression_;
  engine::Ref<MinimalHomeView> homeView_;
  engine::Subscription play_;
};

} // namespace screens
