#include <memory>
#include <string>

#include "level/runtime/factory/CommandFactory.h"

namespace level {

namespace mech = level::mechanics;

std::shared_ptr<mech::Slider> CommandFactory::Slider(const std::string& id) const {
  // The reel builds its actors through a factory of its own: it may outlive this one.
  return level::commands::MakeCommand<mech::Slider>(std::make_shared<const CommandFactory>(*this), world_, id);
}

} // namespace level
