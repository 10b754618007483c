/*
 * Builds the eraser mechanic, handing it the world, the brush and the grid of boxes.
 */
#include <memory>
#include <string>

#include "level/runtime/factory/CommandFactory.h"

namespace level {

namespace mech = level::mechanics;

std::shared_ptr<mech::Erase> CommandFactory::Erase(const std::string& eraserId, float brushRadius,
                                                   const std::string& triggerPointName, float sizeX, float sizeY,
                                                   std::int32_t numBoxX, std::int32_t numBoxY) const {
  // The copy shares this factory's GameModels and level row. The area becomes a vector with a flat
  // z: 3 by 2 gives (3, 2, 0).
  return level::commands::MakeCommand<mech::Erase>(std::make_shared<const CommandFactory>(*this), world_, eraserId,
                                                   brushRadius, triggerPointName, engine::Vec3(sizeX, sizeY, 0.0f),
                                                   numBoxX, numBoxY);
}

} // namespace level
