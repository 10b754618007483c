#pragma once

// The physics strokes.
#include "level/mechanics/physicsdraw/DrawPhysics.h"
