/*
 * Makes the Erase command usable from scripts: one function binds its class, with three chain
 * methods on top of AutoCancelCommand, and the other adds the factory method of the same name.
 */
#include "engine/script/LuaClass.h"
#include "level/mechanics/eraser/EraserMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
namespace cmd = level::commands;
namespace mech = level::mechanics;

void BindEraserCommands() {
  Class<mech::Erase>("Erase")
      .Base<cmd::AutoCancelCommand>()
      .Method("AddBrushUI", &mech::Erase::AddBrushUI)
      .Method("AddHeaderOffset", &mech::Erase::AddHeaderOffset)
      .Method("Active4Trigger", &mech::Erase::Active4Trigger);
}

void BindEraserFactory(Class<CommandFactory>& factory) { factory.Method("Erase", &CommandFactory::Erase); }

} // namespace level
