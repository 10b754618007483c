/*
 * Makes the option command available to scripts, both as a class with its chained Add and as a
 * factory method that creates it.
 */
#include <memory>
#include <string>

#include "level/mechanics/PuzzleMechanics.h"
#include "level/mechanics/options/ABOptions.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

std::shared_ptr<mechanics::ABOptions> CommandFactory::ABOptions(const std::string& id) const {
  // The command gets its own shared copy of the factory, so it does not depend on this object's
  // lifetime.
  return commands::MakeCommand<mechanics::ABOptions>(std::make_shared<const CommandFactory>(*this), world_, id);
}

} // namespace level

namespace level::mechanics {

void BindABOptions(FactoryClass& factory) {
  engine::script::Class<ABOptions>("ABOptions").Base<AutoCancelCommand>().Method("Add", &ABOptions::Add);
  factory.Method("ABOptions", &CommandFactory::ABOptions);
}

} // namespace level::mechanics
