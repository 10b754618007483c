/*
 * Builds the touch and reveal waits from world_ and an actor id or point name; unlike the drag
 * mechanics, they are given no copy of the factory.
 */
#include <memory>
#include <string>

#include "level/runtime/factory/CommandFactory.h"

namespace level {

using level::commands::MakeCommand;
namespace mech = level::mechanics;

std::shared_ptr<mech::Touch> CommandFactory::Touch(const std::string& id) const {
  return MakeCommand<mech::Touch>(world_, id);
}

std::shared_ptr<mech::TouchArea> CommandFactory::TouchArea(const std::string& pointName, float sizeX, float sizeY,
                                                           float offsetX, float offsetY) const {
  // Size comes before offset, and both are the same vector type, so swapping them would compile
  // unnoticed.
  return MakeCommand<mech::TouchArea>(world_, pointName, engine::Vec2(sizeX, sizeY), engine::Vec2(offsetX, offsetY));
}

std::shared_ptr<mech::WaitReveal> CommandFactory::WaitReveal(const std::string& actorId) const {
  return MakeCommand<mech::WaitReveal>(world_, actorId);
}

} // namespace level
