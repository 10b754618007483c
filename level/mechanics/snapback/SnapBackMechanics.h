#pragma once

// The snap-back and constrained drags.
#include "level/mechanics/snapback/DragConstraint.h"
#include "level/mechanics/snapback/DragSnap.h"
