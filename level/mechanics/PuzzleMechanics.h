#pragma once

#include "engine/script/LuaClass.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level {
class CommandFactory;
}

// The puzzle mechanics beyond the drags: each one's script class, chain methods and factory
// method are bound in its own folder's …Script.cpp.
namespace level::mechanics {

using FactoryClass = engine::script::Class<level::CommandFactory>;

// The scene components their templates name.
void RegisterPuzzleComponents();

void BindAim(FactoryClass& factory);
void BindRotateGP(FactoryClass& factory);
void BindConnectDotPair(FactoryClass& factory);
void BindConnectPoints(FactoryClass& factory);
void BindABOptions(FactoryClass& factory);
void BindChat(FactoryClass& factory);
void BindShowDialog(FactoryClass& factory);

} // namespace level::mechanics
