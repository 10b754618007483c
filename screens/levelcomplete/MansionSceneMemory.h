#pragma once

#include "framework/controllers/ISceneMemory.h"

namespace screens {

// Left for the mansion scene: the first visit, with its intro.
class OpenMansionFirstRoom : public framework::ISceneMemory {};
// Left for the mansion scene: a renter's rent is to be collected.
class OpenRenterDue : public framework::ISceneMemory {};

} // namespace screens
