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
#include "mansion/acceptance/AcceptNewRenterView.h"

namespace game {
class GameContext;
}

namespace mansion {

// The menu's welcome of a renter taken from the home screen: the camera zooms and centres
// on the start of the renter's path, half a second later the mansion screen opens around
// it with its home button, and this screen closes together with the mansion screen.
class HomeAcceptNewRenterPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Renters/AcceptNewRenterView";
  static constexpr float kZoom = 3.0f;
  static constexpr float kZoomDuration = 0.5f;
  static constexpr float kFocusDepth = -30.0f;
  static constexpr double kMansionDelayMs = 500;

  HomeAcceptNewRenterPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                               game::RenterManager& renterManager);
  static std::shared_ptr<HomeAcceptNewRenterPresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                              engine::Transform* transform, game::GameContext& context);

  void HideMansionHandler() { Hide(); }
  AcceptNewRenterView* View() const {
    EnsureViews();
    return acceptNewRenterView_.Get();
  }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  static engine::Task<void> OpenMansionLater(std::weak_ptr<framework::BaseViewPresenter<>> weak, bool atLevelComplete);
  void OpenMansion(bool atLevelComplete);

  engine::Ref<AcceptNewRenterView> acceptNewRenterView_;
  game::RenterManager& renterManager_;
  engine::Subscription mansionHiding_;
};

} // namespace mansion
