#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/mansion/RenterManager.h"
#include "game/player/LevelProgression.h"
#include "mansion/acceptance/AcceptNewRenterView.h"

namespace game {
class GameContext;
}

namespace mansion {

class MansionPresenter;

// The mansion scene's welcome of a renter taken at the end of a level: the camera zooms
// and centres on the start of the renter's path, and half a second later the mansion
// screen opens around it with its next-level button and without its home button.
class AcceptNewRenterPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Renters/AcceptNewRenterView";
  static constexpr float kZoom = 3.0f;
  static constexpr float kZoomDuration = 0.5f;
  static constexpr double kMansionDelayMs = 500;

  AcceptNewRenterPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                           game::RenterManager& renterManager, game::LevelProgression& levelProgression);
  static std::shared_ptr<AcceptNewRenterPresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                          engine::Transform* transform, game::GameContext& context);

  AcceptNewRenterView* View() const { return acceptNewRenterView_.Get(); }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;

private:
  static engine::Task<void> OpenMansionLater(std::weak_ptr<framework::BaseViewPresenter<>> weak, bool atLevelComplete);
  void OpenMansion(bool atLevelComplete);

  engine::Ref<AcceptNewRenterView> acceptNewRenterView_;
  game::RenterManager& renterManager_;
  game::LevelProgression& levelProgression_;
  std::vector<engine::Subscription> clicks_;
};

// The scene's mansion screen, null when there is none; its view also hands the floors to
// the acceptance view (both name the rooms alike).
std::shared_ptr<MansionPresenter> SceneMansion(framework::BaseScenePresenter<>* scenePresenter,
                                               AcceptNewRenterView* view);

} // namespace mansion
