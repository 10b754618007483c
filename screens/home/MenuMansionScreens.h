#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/context/GameContext.h"

namespace screens {

// The mansion's screens in the menu: the renter offer, the mansion screen and the new
// renter's acceptance. They live above the screens, so the game's composition names them
// once at start-up; the menu builds and registers them in its own order, and the home
// screen's buttons find them by these types. A factory that is not set (or answers null)
// leaves its screen out.
struct MenuMansionScreens {
  using Factory = std::function<std::shared_ptr<framework::BaseViewPresenter<>>(framework::BaseScenePresenter<>&,
                                                                                game::GameContext&)>;
  Factory renterOffer;
  Factory mansion;
  Factory acceptance;
  std::optional<std::type_index> renterOfferType;
  std::optional<std::type_index> mansionType;
  std::optional<std::type_index> acceptanceType;

  static void Set(MenuMansionScreens screens);
  // For tests.
  static void Clear();
  static const MenuMansionScreens& Get();
};

} // namespace screens
