#pragma once

// Sound, vibration, physics, input and rope bridge commands.
#include "level/commands/effect/BuildBridge.h"
#include "level/commands/effect/PhysicsCommands.h"
#include "level/commands/effect/SoundCommands.h"
