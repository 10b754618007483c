/*
 * Creates the rotate mechanic from the command factory and exposes both the factory method and
 * AddTrigger to scripts.
 */
#include <memory>
#include <string>

#include "level/mechanics/PuzzleMechanics.h"
#include "level/mechanics/rotate/RotateGP.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

std::shared_ptr<mechanics::RotateGP> CommandFactory::RotateGP(const std::string& id, float speed) const {
  // The command gets its own copy of the factory, so it doesn't depend on how long this one lives.
  return commands::MakeCommand<mechanics::RotateGP>(std::make_shared<const CommandFactory>(*this), world_, id, speed);
}

} // namespace level

namespace level::mechanics {

void BindRotateGP(FactoryClass& factory) {
  engine::script::Class<RotateGP>("RotateGP").Base<AutoCancelCommand>().Method("AddTrigger", &RotateGP::AddTrigger);
  factory.Method("RotateGP", &CommandFactory::RotateGP);
}

} // namespace level::mechanics
