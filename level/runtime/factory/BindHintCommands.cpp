/*
 * Binds two hint commands for scripts, each as a class under BaseCommand with no methods of its
 * own, and adds the factory methods of the same names through which scripts ask for them.
 */
#include "engine/script/LuaClass.h"
#include "level/mechanics/hint/HintMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
using level::commands::BaseCommand;
namespace mech = level::mechanics;

void BindHintCommands() {
  Class<mech::ShowMechanicHint>("ShowMechanicHint").Base<BaseCommand>();
  Class<mech::EditMechanicHint>("EditMechanicHint").Base<BaseCommand>();
}

void BindHintFactory(Class<CommandFactory>& factory) {
  factory.Method("ShowMechanicHint", &CommandFactory::ShowMechanicHint)
      .Method("EditMechanicHint", &CommandFactory::EditMechanicHint);
}

} // namespace level
