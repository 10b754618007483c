/*
 * Ties the renter presenters' concrete classes to plain functions that take the base scene
 * presenter. In the mansion scene a screen is first added and later found again by its type and
 * shown. For the menu the functions just build the screen and return it.
 */
#include "mansion/scene/RenterScreens.h"

#include "mansion/acceptance/AcceptNewRenterPresenter.h"
#include "mansion/acceptance/HomeAcceptNewRenterPresenter.h"
#include "mansion/rentdue/RenterCollectDuePresenter.h"
#include "mansion/renters/RenterPresenter.h"

namespace mansion {
namespace {

// The lookup goes by T, so each Show function must name the same presenter class as its Add
// function.
template <class T> void ShowScreen(framework::BaseScenePresenter<>& scenePresenter) {
  // Logged by the lookup when the screen was not built on this visit.
  if (auto screen = scenePresenter.GetViewPresenter<T>()) screen->Show();
}

} // namespace

// The screen is placed under the scene presenter's own transform and stays unshown until
// ShowRentDueScreen.
void AddRentDueScreen(framework::BaseScenePresenter<>& scenePresenter, game::GameContext& context) {
  scenePresenter.AddViewPresenter(
      RenterCollectDuePresenter::Create(scenePresenter, scenePresenter.GetTransform(), context));
}

// This is the mansion scene's acceptance screen; the menu gets a different class from
// MakeMenuAcceptNewRenter.
void AddAcceptNewRenterScreen(framework::BaseScenePresenter<>& scenePresenter, game::GameContext& context) {
  scenePresenter.AddViewPresenter(
      AcceptNewRenterPresenter::Create(scenePresenter, scenePresenter.GetTransform(), context));
}

void ShowRentDueScreen(framework::BaseScenePresenter<>& scenePresenter) {
  ShowScreen<RenterCollectDuePresenter>(scenePresenter);
}

void ShowAcceptNewRenterScreen(framework::BaseScenePresenter<>& scenePresenter) {
  ShowScreen<AcceptNewRenterPresenter>(scenePresenter);
}

// The result is not added to the scene presenter here. Registering is left to the caller, who
// would otherwise register the screen twice.
std::shared_ptr<framework::BaseViewPresenter<>> MakeMenuRenterOffer(framework::BaseScenePresenter<>& scenePresenter,
                                                                    game::GameContext& context) {
  return RenterPresenter::Create(scenePresenter, scenePresenter.GetTransform(), context);
}

std::shared_ptr<framework::BaseViewPresenter<>> MakeMenuAcceptNewRenter(framework::BaseScenePresenter<>& scenePresenter,
                                                                        game::GameContext& context) {
  return HomeAcceptNewRenterPresenter::Create(scenePresenter, scenePresenter.GetTransform(), context);
}

} // namespace mansion
