/*
 * Registers three touch waits for scripts and adds the factory methods that build them.
 */
#include "engine/script/LuaClass.h"
#include "level/mechanics/touch/TouchMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
using level::commands::BaseCommand;
namespace cmd = level::commands;
namespace mech = level::mechanics;

void BindTouchCommands() {
  // Touch names BaseCommand as its base, unlike the two below, which name AutoCancelCommand; none
  // of the three binds methods of its own here.
  Class<mech::Touch>("Touch").Base<BaseCommand>();
  Class<mech::TouchArea>("TouchArea").Base<cmd::AutoCancelCommand>();
  Class<mech::WaitReveal>("WaitReveal").Base<cmd::AutoCancelCommand>();
}

void BindTouchFactory(Class<CommandFactory>& factory) {
  factory.Method("Touch", &CommandFactory::Touch)
      .Method("TouchArea", &CommandFactory::TouchArea)
      .Method("WaitReveal", &CommandFactory::WaitReveal);
}

} // namespace level
