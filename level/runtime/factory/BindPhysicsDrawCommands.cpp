/*
 * Binds the DrawPhysics command for scripts under DragListener, with four chain methods, and adds
 * its factory method. AddRigidbody2D is here a method of the drawing command, separate from the
 * command class of that name in BindEffectCommands.
 */
#include "engine/script/LuaClass.h"
#include "level/mechanics/physicsdraw/PhysicsDrawMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
namespace mech = level::mechanics;

void BindPhysicsDrawCommands() {
  Class<mech::DrawPhysics>("DrawPhysics")
      .Base<mech::DragListener>()
      .Method("AddWaitComplete", &mech::DrawPhysics::AddWaitComplete)
      .Method("AddWaitFailed", &mech::DrawPhysics::AddWaitFailed)
      .Method("LimitedLine", &mech::DrawPhysics::LimitedLine)
      .Method("AddRigidbody2D", &mech::DrawPhysics::AddRigidbody2D);
}

void BindPhysicsDrawFactory(Class<CommandFactory>& factory) {
  factory.Method("DrawPhysics", &CommandFactory::DrawPhysics);
}

} // namespace level
