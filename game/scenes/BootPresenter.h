#pragma once

#include "framework/presenters/BaseScenePresenter.h"

namespace game {

// The boot scene's presenter. The scene routes on as soon as it is entered, so there is
// nothing to show: no screens and no behaviour beyond the base.
class BootPresenter : public framework::BaseScenePresenter<> {};

} // namespace game
