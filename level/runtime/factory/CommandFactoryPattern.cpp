/*
 * Builds the DrawPattern mechanic, giving it a shared copy of this factory so that it does not
 * depend on the original's lifetime.
 */
#include <memory>
#include <string>

#include "framework/utils/ColorExtension.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

namespace mech = level::mechanics;

std::shared_ptr<mech::DrawPattern> CommandFactory::DrawPattern(const std::string& actorId, float lineWidth,
                                                               const std::string& pointNamePrefix, float checkboxSizeX,
                                                               float checkboxSizeY, const std::string& colorHex) const {
  // The checkbox size gets a z of 0, and the hex colour is converted before the mechanic is
  // constructed.
  return level::commands::MakeCommand<mech::DrawPattern>(
      std::make_shared<const CommandFactory>(*this), world_, actorId, lineWidth, pointNamePrefix,
      engine::Vec3(checkboxSizeX, checkboxSizeY, 0.0f), framework::ColorExtension::HexToColor(colorHex));
}

} // namespace level
