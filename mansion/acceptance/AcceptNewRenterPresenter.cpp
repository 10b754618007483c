/*
 * Welcomes the renter recorded in short-term memory: OnShow finds the renter's room, puts the
 * camera on the starting waypoint and begins a timed wait, after which OpenMansion brings up the
 * scene's mansion screen. OnShow can stop early, and then the wait is not started. The mansion
 * presenter is not stored but looked up through SceneMansion at each use, and that helper also
 * lends the mansion's floors to the acceptance view.
 */
#include "mansion/acceptance/AcceptNewRenterPresenter.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IGameplayCamera.h"
#include "game/context/GameContext.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/common/Routines.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace mansion {

// The floor root is handed over only while the view has none, so repeated calls do not replace it.
// With a null view this is a plain lookup.
std::shared_ptr<MansionPresenter> SceneMansion(framework::BaseScenePresenter<>* scenePresenter,
                                               AcceptNewRenterView* view) {
  if (!scenePresenter || !scenePresenter->HasViewPresenter<MansionPresenter>()) return nullptr;
  auto mansion = scenePresenter->GetViewPresenter<MansionPresenter>();
  if (view && !view->FloorRoot() && mansion->View()) view->SetFloorRoot(mansion->View()->FloorRoot());
  return mansion;
}

AcceptNewRenterPresenter::AcceptNewRenterPresenter(framework::BaseScenePresenter<>& scenePresenter,
                                                   engine::Transform* transform, game::RenterManager& renterManager,
                                                   game::LevelProgression& levelProgression)
    : BaseViewPresenter(scenePresenter, transform), renterManager_(renterManager), levelProgression_(levelProgression) {
}

std::shared_ptr<AcceptNewRenterPresenter>
AcceptNewRenterPresenter::Create(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                 game::GameContext& context) {
  return std::make_shared<AcceptNewRenterPresenter>(scenePresenter, transform, context.RenterManager(),
                                                    context.LevelProgression());
}

void AcceptNewRenterPresenter::AddViews() {
  screens::EnsureViewTemplate<AcceptNewRenterView>(GetTransform(), kViewTemplate);
  acceptNewRenterView_ = AddView<AcceptNewRenterView>(true);
  AcceptNewRenterView* view = acceptNewRenterView_.Get();
  if (!view) return;
  // The same way on as the mansion screen's own next-level button.
  clicks_.push_back(view->OnClickNextLevel.Subscribe([this] {
    // Looked up at click time, so a click does nothing when the scene has no mansion screen.
    if (auto mansion = SceneMansion(ScenePresenter(), nullptr)) mansion->NextLevelHandler();
  }));
}

void AcceptNewRenterPresenter::OnShow() {
  if (auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>())
    camera->Zoom(kZoom, kZoomDuration);
  game::GameContext* context = dynamic_cast<game::GameContext*>(Context());
  auto record = context ? context->ShortTermMemory().RetrieveMemory<AcceptNewRenter>() : nullptr;
  // A context of another type and an empty memory both end here, after the zoom has been requested
  // but before any wait for the mansion.
  if (!record) {
    engine::Log::Warning("New renter: no renter to welcome");
    return;
  }
  game::RentRoom* room = nullptr;
  if (!renterManager_.TryGetRoomWithRenterId(record->RenterId(), room)) return;
  AcceptNewRenterView* view = acceptNewRenterView_.Get();
  // Has to come before FindRenterStartingPoint, which walks down from the floor root and finds
  // nothing without it.
  static_cast<void>(SceneMansion(ScenePresenter(), view)); // hands the floors to the view
  if (view) {
    // The renter's index in the room picks the path, so index 1 leads to "Path1". When no point is
    // found the camera is not moved, yet the mansion still opens.
    if (engine::Transform* start = view->FindRenterStartingPoint(*room, room->GetIndexOf(record->RenterId())))
      view->SetCameraFocusPosition(start->Position());
  }
  // The routine gets a weak pointer, so the wait does not keep this presenter alive.
  screens::StartRoutine(OpenMansionLater(weak_from_this(), record->AtLevelComplete()));
}

engine::Task<void> AcceptNewRenterPresenter::OpenMansionLater(std::weak_ptr<framework::BaseViewPresenter<>> weak,
                                                              bool atLevelComplete) {
  // The 500 ms match kZoomDuration (0.5 s), so the mansion opens about when the zoom ends.
  co_await engine::Delay(kMansionDelayMs);
  if (auto self = std::static_pointer_cast<AcceptNewRenterPresenter>(weak.lock())) self->OpenMansion(atLevelComplete);
}

void AcceptNewRenterPresenter::OpenMansion(bool atLevelComplete) {
  if (!IsShowing()) return; // left before the wait was over
  if (AcceptNewRenterView* view = acceptNewRenterView_.Get()) view->SetActiveNextLevelBut(atLevelComplete);
  auto mansion = SceneMansion(ScenePresenter(), nullptr);
  if (!mansion) return;
  // Buttons are set before Show. The mansion's next-level button is turned on whatever the flag
  // says; the flag decides only the acceptance view's own button.
  mansion->SetActiveHomeButton(false);
  if (MansionView* mansionView = mansion->View()) mansionView->SetActiveNextLevelButton(true);
  mansion->Show();
}

} // namespace mansion
