/*
 * Connects the debug panel to the player's level state and the gameplay scene. Showing the panel
 * fills in the current level; pressing reload sends the text back here, where it is parsed,
 * range-checked, stored and followed by a scene load.
 */
#include "screens/common/GameplayDebugPresenter.h"

#include "engine/core/Log.h"
#include "framework/utils/InvariantNumber.h"
#include "screens/common/SceneRoutes.h"

namespace screens {

GameplayDebugPresenter::GameplayDebugPresenter(framework::BaseScenePresenter<>& scenePresenter,
                                               engine::Transform* transform, game::PlayerData& playerData,
                                               game::LevelProgression& levelProgression)
    : BaseViewPresenter(scenePresenter, transform), playerData_(playerData), levelProgression_(levelProgression) {}

void GameplayDebugPresenter::AddViews() {
  debugView_ = AddView<GameplayDebugView>(true);
  if (GameplayDebugView* view = debugView_.Get()) {
    // The handler captures this presenter, so the subscription is held as a member beside it.
    reload_ = view->OnReloadLevel.Subscribe([this](const std::string& text) { ReloadLevelHandler(text); });
  }
}

void GameplayDebugPresenter::OnShow() {
  if (GameplayDebugView* view = debugView_.Get())
    view->SetInputText(framework::InvariantNumber::ToText(playerData_.CurrentLevelId));
}

void GameplayDebugPresenter::ReloadLevelHandler(const std::string& text) {
  int level = 0;
  if (!framework::InvariantNumber::TryParse(text, level)) {
    engine::Log::Warning("Debug reload: \"" + text + "\" is not a level number");
    return;
  }
  // The highest level is one below the world count (row 0 is the mansion intro).
  const int last = levelProgression_.NumberOfLevels() - 1;
  // With 51 worlds, last is 50: 1 and 50 pass, while 0 and 51 are refused before anything is
  // stored.
  if (level < 1 || level > last) {
    engine::Log::Warning("Debug reload: no level " + text);
    return;
  }
  // Player data and progression each hold the level, so both are set, and before the scene load
  // starts.
  playerData_.CurrentLevelId = level;
  levelProgression_.SetCurrentLevelId(level);
  (void)SceneRoutes::LoadGameplay(Context()); // logged there; the level stays
}

} // namespace screens
