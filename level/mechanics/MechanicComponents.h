#pragma once

#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

// Registers the mechanics' template components (the eraser, the hint's view) under their
// type names. Safe to call again.
void RegisterMechanicComponents();

} // namespace level::mechanics
