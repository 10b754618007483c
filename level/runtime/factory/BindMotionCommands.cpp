#include "level/runtime/factory/CommandGroups.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

void BindMotionCommands() {}

void BindMotionFactory(engine::lua::Class<CommandFactory>& /*factory*/) {}

} // namespace level
