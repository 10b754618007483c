#pragma once

// The touch waits: a tap on an actor, a tap in an area, an actor uncovered.
#include "level/mechanics/touch/Touch.h"
#include "level/mechanics/touch/TouchArea.h"
#include "level/mechanics/touch/WaitReveal.h"
