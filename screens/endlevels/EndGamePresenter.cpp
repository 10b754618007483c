#include "screens/endlevels/EndGamePresenter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "screens/common/SceneRoutes.h"

namespace screens {

EndGamePresenter::EndGamePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                   game::PlayerData& playerData, game::LevelProgression& levelProgression,
                                   framework::ISaveManager& saveManager)
    : BaseViewPresenter(scenePresenter, transform), playerData_(playerData), levelProgression_(levelProgression),
      saveManager_(saveManager) {}

std::shared_ptr<EndGamePresenter> EndGamePresenter::GetOrCreate(framework::BaseScenePresenter<>& scenePresenter,
                                                                game::PlayerData& playerData,
                                                                game::LevelProgression& levelProgression,
                                                                framework::ISaveManager& saveManager) {
  // A second presenter would be refused by the scene presenter and left empty.
  if (scenePresenter.HasViewPresenter<EndGamePresenter>()) return scenePresenter.GetViewPresenter<EndGamePresenter>();
  engine::ui::RectTransform* rect = scenePresenter.AddViewDynamic(engine::Templates::Load(kViewTemplate));
  if (!rect) {
    engine::Log::Error(std::string("End of levels view could not be made from ") + kViewTemplate);
    return nullptr;
  }
  auto presenter = std::make_shared<EndGamePresenter>(scenePresenter, rect->GetTransform(), playerData,
                                                      levelProgression, saveManager);
  scenePresenter.AddViewPresenter(presenter);
  return presenter;
}

void EndGamePresenter::AddViews() {
  endGameView_ = AddView<EndGameView>(true);
  if (EndGameView* view = endGameView_.Get()) {
    home_ = view->OnClickHome.Subscribe([this] { ClickHomeHandler(); });
    replay_ = view->OnClickReplay.Subscribe([this] { ReplayHandler(); });
  }
}

void EndGamePresenter::ReplayHandler() {
  playerData_.ReplayCount += 1;
  levelProgression_.SetCurrentLevelId(1);
  // The save keeps the higher of the stage and the selected level: the selection goes
  // back to 1 too, or the next start would be at the end again.
  levelProgression_.SetCurrentSelectLevelId(1);
  static_cast<void>(saveManager_.Save());     // the manager logs a failure and keeps the last save
  (void)SceneRoutes::LoadGameplay(Context()); // logged there; the screen stays
}

void EndGamePresenter::ClickHomeHandler() {
  (void)SceneRoutes::LoadMenu(Context()); // logged there; the screen stays
}

} // namespace screens
