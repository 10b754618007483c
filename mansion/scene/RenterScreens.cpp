#include "mansion/scene/RenterScreens.h"

namespace mansion {

// The renter screens are not built yet: every host path takes its no-renter branch.

void AddRentDueScreen(framework::BaseScenePresenter<>&, game::GameContext&) {}
void AddAcceptNewRenterScreen(framework::BaseScenePresenter<>&, game::GameContext&) {}
void ShowRentDueScreen(framework::BaseScenePresenter<>&) {}
void ShowAcceptNewRenterScreen(framework::BaseScenePresenter<>&) {}

std::shared_ptr<framework::BaseViewPresenter<>> MakeMenuRenterOffer(framework::BaseScenePresenter<>&,
                                                                    game::GameContext&) {
  return nullptr;
}

std::shared_ptr<framework::BaseViewPresenter<>> MakeMenuAcceptNewRenter(framework::BaseScenePresenter<>&,
                                                                        game::GameContext&) {
  return nullptr;
}

} // namespace mansion
