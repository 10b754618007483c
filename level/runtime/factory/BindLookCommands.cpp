#include "level/runtime/factory/CommandGroups.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

void BindLookCommands() {}

void BindLookFactory(engine::lua::Class<CommandFactory>& /*factory*/) {}

} // namespace level
