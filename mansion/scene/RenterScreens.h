#pragma once

#include <memory>

#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/context/GameContext.h"

namespace mansion {

// The renter side's screens in the two hosts of the mansion. The mansion scene and the
// menu composition call these at the points where those screens are built, registered
// and shown; each answers null or does nothing while its screen is not there.

// Mansion scene, after the mansion screen has been built (not shown yet).
void AddRentDueScreen(framework::BaseScenePresenter<>& scenePresenter, game::GameContext& context);
void AddAcceptNewRenterScreen(framework::BaseScenePresenter<>& scenePresenter, game::GameContext& context);
// Mansion scene, once every screen has been built.
void ShowRentDueScreen(framework::BaseScenePresenter<>& scenePresenter);
void ShowAcceptNewRenterScreen(framework::BaseScenePresenter<>& scenePresenter);

// Menu scene: built before the mansion screen (the renter offer) and after it (the
// acceptance); the menu registers them in its own order.
std::shared_ptr<framework::BaseViewPresenter<>> MakeMenuRenterOffer(framework::BaseScenePresenter<>& scenePresenter,
                                                                    game::GameContext& context);
std::shared_ptr<framework::BaseViewPresenter<>> MakeMenuAcceptNewRenter(framework::BaseScenePresenter<>& scenePresenter,
                                                                        game::GameContext& context);

} // namespace mansion
