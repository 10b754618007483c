/*
 * Runs the home screen: it spawns the view from its template, captions it with the player's
 * current stage and turns the Play click into loading the gameplay scene. The caption is built
 * anew on each show and each language change from the progression and the localized word, so no
 * copy of either has to be kept in step.
 */
#include "screens/home/MinimalHomePresenter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "framework/utils/TextCase.h"
#include "screens/common/SceneRoutes.h"

namespace screens {

MinimalHomePresenter::MinimalHomePresenter(framework::BaseScenePresenter<>& scenePresenter,
                                           engine::Transform* transform, game::LevelProgression& levelProgression)
    : BaseViewPresenter(scenePresenter, transform), levelProgression_(levelProgression) {}

std::shared_ptr<MinimalHomePresenter> MinimalHomePresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                                   game::LevelProgression& levelProgression) {
  // The view comes first, because the presenter is built over its transform.
  engine::ui::RectTransform* rect = scenePresenter.AddViewDynamic(engine::Templates::Load(kViewTemplate));
  if (!rect) {
    engine::Log::Error(std::string("Home view could not be made from ") + kViewTemplate);
    return nullptr;
  }
  auto presenter = std::make_shared<MinimalHomePresenter>(scenePresenter, rect->GetTransform(), levelProgression);
  scenePresenter.AddViewPresenter(presenter);
  return presenter;
}

std::string MinimalHomePresenter::LevelCaption(std::string_view levelWord, int stageId) {
  return framework::TextCase::ToUpper(levelWord) + " " + std::to_string(stageId);
}

void MinimalHomePresenter::AddViews() {
  homeView_ = AddView<MinimalHomeView>(true);
  // Without a view there is no click to listen to, and the caption updates do nothing either.
  if (MinimalHomeView* view = homeView_.Get()) play_ = view->OnClickPlay.Subscribe([this] { PlayClickHandler(); });
}

void MinimalHomePresenter::OnShow() { UpdateLevelText(); }

void MinimalHomePresenter::OnLocalizing(framework::Language) { UpdateLevelText(); }

void MinimalHomePresenter::UpdateLevelText() {
  MinimalHomeView* view = homeView_.Get();
  if (!view) return;
  // The stage is read at each call, so progress made since the last show is picked up here.
  view->SetLevelText(LevelCaption(GetLocalizedString("Level"), levelProgression_.CurrentStageId()));
}

void MinimalHomePresenter::PlayClickHandler() {
  (void)SceneRoutes::LoadGameplay(Context()); // logged there; the home screen stays
}

} // namespace screens
