#include <memory>

#include "engine/script/LuaClass.h"
#include "level/mechanics/snapback/SnapBackMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
namespace mech = level::mechanics;

void BindSnapBackCommands() {
  Class<mech::DragSnap>("DragSnap")
      .Base<mech::DragListener>()
      .Method("ActiveComeBack", &mech::DragSnap::ActiveComeBack)
      .Method("AddAnimDown", &mech::DragSnap::AddAnimDown)
      .Method("AddAnimUp", &mech::DragSnap::AddAnimUp)
      .Method("WaitToCenter", &mech::DragSnap::WaitToCenter)
      // Hands back an action for the script's Run, not the command.
      .Method("SetTriggerSize", &mech::DragSnap::SetTriggerSize);
  // No factory method builds it; scripts may still meet one handed to them.
  Class<mech::DragConstraint>("DragConstraint").Base<mech::DragListener>();
}

void BindSnapBackFactory(Class<CommandFactory>& factory) { factory.Method("DragSnap", &CommandFactory::DragSnap); }

} // namespace level
