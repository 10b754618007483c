#include "level/runtime/factory/CommandGroups.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

void BindEffectCommands() {}

void BindEffectFactory(engine::lua::Class<CommandFactory>& /*factory*/) {}

} // namespace level
