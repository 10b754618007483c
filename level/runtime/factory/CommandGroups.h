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
void BindSnapBackCommands(); // snap-back drags
void BindSnapBackFactory(engine::script::Class<CommandFactory>& factory);
void BindTouchCommands(); // touch waits
void BindTouchFactory(engine::script::Class<CommandFactory>& factory);
void BindSliderCommands(); // slider reel
void BindSliderFactory(engine::script::Class<CommandFactory>& factory);
void BindPatternCommands(); // stroke through marks
void BindPatternFactory(engine::script::Class<CommandFactory>& factory);
void BindPhysicsDrawCommands(); // physics strokes
void BindPhysicsDrawFactory(engine::script::Class<CommandFactory>& factory);
void BindEraserCommands(); // eraser
void BindEraserFactory(engine::script::Class<CommandFactory>& factory);
void BindHintCommands(); // mechanic hints
void BindHintFactory(engine::script::Class<CommandFactory>& factory);
// aim, rotate, dot pairs, points grid, options, chat, dialog bubbles: classes, then factory
void BindPuzzleMechanics(engine::script::Class<CommandFactory>& factory);

} // namespace level
