#pragma once

#include "game/scenes/SceneRoutes.h"

namespace screens {

using SceneRoutes = game::SceneRoutes;

} // namespace screens
