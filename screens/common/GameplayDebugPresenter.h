#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"
#include "screens/common/GameplayDebugView.h"

namespace screens {

// The development panel's logic; no scene of the game builds it.
class GameplayDebugPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Common/GameplayDebugPanel";

  GameplayDebugPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                         game::PlayerData& playerData, game::LevelProgression& levelProgression);

  // A level number (1 to the last level) becomes the current level and the gameplay
  // scene loads; any other text is logged and changes nothing.
  void ReloadLevelHandler(const std::string& text);
  GameplayDebugView* View() const { return debugView_.Get(); }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;

private:
  game::PlayerData& playerData_;
  game::LevelProgression& levelProgression_;
  engine::Ref<GameplayDebugView> debugView_;
  engine::Subscription reload_;
};

} // namespace screens
