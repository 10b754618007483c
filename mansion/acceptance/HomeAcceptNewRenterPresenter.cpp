/*
 * Shows a new renter's starting point and then opens the mansion screen, tying the two screens
 * together so that hiding the mansion hides this one. OnShow takes the record out of short-term
 * memory, subscribes to the mansion's OnHiding and aims the camera; OpenMansion follows after a
 * wait. OnHide ends the subscription, so each showing makes its own.
 */
#include "mansion/acceptance/HomeAcceptNewRenterPresenter.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IGameplayCamera.h"
#include "game/context/GameContext.h"
#include "mansion/acceptance/AcceptNewRenterPresenter.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/common/Routines.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace mansion {

HomeAcceptNewRenterPresenter::HomeAcceptNewRenterPresenter(framework::BaseScenePresenter<>& scenePresenter,
                                                           engine::Transform* transform,
                                                           game::RenterManager& renterManager)
    : BaseViewPresenter(scenePresenter, transform), renterManager_(renterManager) {
  // Views are built on first use rather than here, which is why View() calls EnsureViews before it
  // reads the reference.
  BuildViewsOnFirstUse();
}

std::shared_ptr<HomeAcceptNewRenterPresenter>
HomeAcceptNewRenterPresenter::Create(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                     game::GameContext& context) {
  return std::make_shared<HomeAcceptNewRenterPresenter>(scenePresenter, transform, context.RenterManager());
}

void HomeAcceptNewRenterPresenter::AddViews() {
  screens::EnsureViewTemplate<AcceptNewRenterView>(GetTransform(), kViewTemplate);
  acceptNewRenterView_ = AddView<AcceptNewRenterView>(true);
}

void HomeAcceptNewRenterPresenter::OnShow() {
  if (auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>())
    camera->Zoom(kZoom, kZoomDuration);
  game::GameContext* context = dynamic_cast<game::GameContext*>(Context());
  // Has to be retrieved before the Forget below removes it from memory.
  auto record = context ? context->ShortTermMemory().RetrieveMemory<AcceptNewRenter>() : nullptr;
  // Read once: a later visit of the mansion scene is not steered by it.
  if (context) static_cast<void>(context->ShortTermMemory().Forget<AcceptNewRenter>());
  AcceptNewRenterView* view = acceptNewRenterView_.Get();
  // Also gives the view its floor root, which the search for the starting point further down
  // depends on.
  auto mansion = SceneMansion(ScenePresenter(), view);
  if (mansion) {
    std::weak_ptr<BaseViewPresenter<>> weak = weak_from_this();
    // Subscribed ahead of the record check, so this screen closes with the mansion even when there
    // is no renter to welcome. The handler holds a weak pointer and does nothing once the
    // presenter is gone.
    mansionHiding_ = mansion->OnHiding.Subscribe([weak] {
      if (auto self = std::static_pointer_cast<HomeAcceptNewRenterPresenter>(weak.lock())) self->HideMansionHandler();
    });
  }
  if (!record) {
    engine::Log::Warning("New renter: no renter to welcome");
    return;
  }
  // Provisional: if the record is also marked as at level complete, OpenMansion turns the home
  // button off again.
  if (mansion && record->AtHome()) mansion->SetActiveHomeButton(true);
  // The record names the room itself, so no search by renter is needed. An unknown room only skips
  // the camera move; the mansion still opens.
  game::RentRoom* room = renterManager_.GetRoom(record->RoomId());
  if (room && view) {
    if (engine::Transform* start = view->FindRenterStartingPoint(*room, room->GetIndexOf(record->RenterId()))) {
      const engine::Vec3 at = start->Position();
      // kFocusDepth reaches only the focus point, because the view keeps the camera's own depth.
      view->SetCameraFocusPosition({at.x, at.y, kFocusDepth});
    }
  }
  screens::StartRoutine(OpenMansionLater(weak_from_this(), record->AtLevelComplete()));
}

// Without this, a later hiding of the mansion screen would call Hide on this screen again.
void HomeAcceptNewRenterPresenter::OnHide() { mansionHiding_.Reset(); }

engine::Task<void> HomeAcceptNewRenterPresenter::OpenMansionLater(std::weak_ptr<framework::BaseViewPresenter<>> weak,
                                                                  bool atLevelComplete) {
  co_await engine::Delay(kMansionDelayMs);
  // The presenter may have been destroyed during the wait. The cast holds because OnShow passes in
  // its own weak pointer.
  if (auto self = std::static_pointer_cast<HomeAcceptNewRenterPresenter>(weak.lock()))
    self->OpenMansion(atLevelComplete);
}

void HomeAcceptNewRenterPresenter::OpenMansion(bool atLevelComplete) {
  if (!IsShowing()) return; // left before the wait was over
  if (AcceptNewRenterView* view = acceptNewRenterView_.Get()) view->SetActiveNextLevelBut(atLevelComplete);
  auto mansion = SceneMansion(ScenePresenter(), nullptr);
  if (!mansion) return;
  // Home is only ever turned off here; without the flag, the state left by OnShow stands.
  if (atLevelComplete) mansion->SetActiveHomeButton(false);
  if (MansionView* mansionView = mansion->View()) mansionView->SetActiveNextLevelButton(false);
  mansion->Show();
}

} // namespace mansion
