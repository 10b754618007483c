#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace framework {

// Puts the instance's rectangle under `parent` keeping its layout values and stretches
// it over the parent's whole rectangle. An instance without a rectangle gets one.
engine::ui::RectTransform& PlaceStretched(engine::GameObject& instance, engine::Transform* parent);

} // namespace framework
