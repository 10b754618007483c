#pragma once

// The scratch-off mechanic.
#include "level/mechanics/eraser/Erase.h"
#include "level/mechanics/eraser/Eraser.h"
