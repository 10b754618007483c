/*
 * Builds the DrawPhysics mechanic from an id, a line width and a hex colour converted on the spot,
 * together with a shared factory copy that the mechanic can keep beyond this factory's life.
 */
#include <memory>
#include <string>

#include "framework/utils/ColorExtension.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

namespace mech = level::mechanics;

std::shared_ptr<mech::DrawPhysics> CommandFactory::DrawPhysics(const std::string& id, float lineWidth,
                                                               const std::string& colorCode) const {
  return level::commands::MakeCommand<mech::DrawPhysics>(std::make_shared<const CommandFactory>(*this), world_, id,
                                                         lineWidth, framework::ColorExtension::HexToColor(colorCode));
}

} // namespace level
