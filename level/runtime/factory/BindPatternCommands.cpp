/*
 * Binds the DrawPattern command for scripts as a kind of DragListener with four chain methods of
 * its own, and adds the factory method of the same name. Its base class is bound in
 * BindMechanicCommands.
 */
#include "engine/script/LuaClass.h"
#include "level/mechanics/pattern/PatternMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
namespace mech = level::mechanics;

void BindPatternCommands() {
  Class<mech::DrawPattern>("DrawPattern")
      .Base<mech::DragListener>()
      .Method("AddBrushUI", &mech::DrawPattern::AddBrushUI)
      .Method("AddHeaderOffset", &mech::DrawPattern::AddHeaderOffset)
      .Method("AddTutorial", &mech::DrawPattern::AddTutorial)
      .Method("AddIdTut", &mech::DrawPattern::AddIdTut);
}

void BindPatternFactory(Class<CommandFactory>& factory) { factory.Method("DrawPattern", &CommandFactory::DrawPattern); }

} // namespace level
