#include <memory>
#include <string>

#include "level/runtime/factory/CommandFactory.h"

namespace level {

namespace mech = level::mechanics;

std::shared_ptr<mech::DragSnap> CommandFactory::DragSnap(const std::string& actorId,
                                                         const std::string& triggerPointName, float sizeX, float sizeY,
                                                         float snapDuration) const {
  // The mechanic outlives the level that built it (its cancel listeners last until the
  // scene goes); this factory may not.
  return level::commands::MakeCommand<mech::DragSnap>(std::make_shared<const CommandFactory>(*this), world_, actorId,
                                                      triggerPointName, engine::Vec2(sizeX, sizeY), snapDuration);
}

} // namespace level
