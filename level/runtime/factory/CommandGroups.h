#pragma once

#include "engine/script/LuaClass.h"

namespace level {

class CommandFactory;

// The level commands' Lua bindings by group, each group in its own file: the command
// classes with their chain methods, then the factory's script methods of the group.
void BindMotionCommands(); // placement, movement, rotation, scale, animation and skins
void BindMotionFactory(engine::script::Class<CommandFactory>& factory);
void BindLookCommands(); // colour, alpha, render order, overlay image, camera, screen fades
void BindLookFactory(engine::script::Class<CommandFactory>& factory);
void BindEffectCommands(); // sound, vibration, physics, input, rope bridge
void BindEffectFactory(engine::script::Class<CommandFactory>& factory);
void BindMechanicCommands(); // drag mechanics
void BindMechanicFactory(engine::script::Class<CommandFactory>& factory);
// aim, rotate, dot pairs, points grid, options, chat, dialog bubbles: classes, then factory
void BindPuzzleMechanics(engine::script::Class<CommandFactory>& factory);

} // namespace level
