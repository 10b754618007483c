#pragma once

// Placement, movement, rotation, scale, animation and skin commands.
#include "level/commands/motion/Animation.h"
#include "level/commands/motion/Direction.h"
#include "level/commands/motion/Movement.h"
#include "level/commands/motion/Placement.h"
#include "level/commands/motion/Rotation.h"
#include "level/commands/motion/Scale.h"
