#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"
#include "screens/endlevels/EndGameView.h"

namespace screens {

// Shown once the player has run out of levels.
class EndGamePresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/EndLevels/EndGameView";

  EndGamePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                   game::PlayerData& playerData, game::LevelProgression& levelProgression,
                   framework::ISaveManager& saveManager);

  // The scene's end-of-levels screen: the one already added when there is one, else a
  // new one over a fresh view, added to the scene presenter. Null (logged) when the
  // view could not be made.
  static std::shared_ptr<EndGamePresenter> GetOrCreate(framework::BaseScenePresenter<>& scenePresenter,
                                                       game::PlayerData& playerData,
                                                       game::LevelProgression& levelProgression,
                                                       framework::ISaveManager& saveManager);

  // The whole game again from level 1: counted, saved, then the gameplay scene.
  void ReplayHandler();
  // Back to the menu scene.
  void ClickHomeHandler();

  EndGameView* View() const { return endGameView_.Get(); }

protected:
  void AddViews() override;
  void AddChildren() override {}

private:
  game::PlayerData& playerData_;
  game::LevelProgression& levelProgression_;
  framework::ISaveManager& saveManager_;
  engine::Ref<EndGameView> endGameView_;
  engine::Subscription home_;
  engine::Subscription replay_;
};

} // namespace screens
