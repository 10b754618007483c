/*
 * Builds the drag mechanics. Drag, Scan, WaitDragOut and PivotSnap receive a shared copy of this
 * factory ahead of world_, while AllowDrag and ListenDrag get only the world and their own
 * arguments. Separate size and offset floats are packed into vectors on the way.
 */
#include <memory>
#include <string>

#include "level/runtime/factory/CommandFactory.h"

namespace level {

using level::commands::MakeCommand;
namespace cmd = level::commands;
namespace mech = level::mechanics;

namespace {

// Copy-constructs the factory into shared storage, so a mechanic can go on using it after the
// original is destroyed. Passing a pointer to the original instead could leave it dangling. Each
// call makes a new copy, and the const type keeps holders to the factory's const methods.
std::shared_ptr<const CommandFactory> KeepCopy(const CommandFactory& factory) {
  return std::make_shared<const CommandFactory>(factory);
}

} // namespace

std::shared_ptr<mech::Drag> CommandFactory::Drag(const std::string& actorId, const std::string& triggerPointName,
                                                 float sizeX, float sizeY, float offsetX, float offsetY) const {
  return MakeCommand<mech::Drag>(KeepCopy(*this), world_, actorId, triggerPointName, engine::Vec2(sizeX, sizeY),
                                 engine::Vec2(offsetX, offsetY));
}

std::shared_ptr<mech::Drag> CommandFactory::Scan(const std::string& actorId, const std::string& triggerPointName,
                                                 float sizeX, float sizeY) const {
  // A scan is a drag with no offset: Scan(a, p, 2, 3) passes the same arguments as Drag(a, p, 2,
  // 3, 0, 0).
  return MakeCommand<mech::Drag>(KeepCopy(*this), world_, actorId, triggerPointName, engine::Vec2(sizeX, sizeY),
                                 engine::Vec2(0.0f, 0.0f));
}

std::shared_ptr<mech::AllowDrag> CommandFactory::AllowDrag(const std::string& actorId, bool allow, bool lockX,
                                                           bool lockY) const {
  return MakeCommand<mech::AllowDrag>(world_, actorId, allow, lockX, lockY);
}

std::shared_ptr<mech::WaitDragOut> CommandFactory::WaitDragOut(const std::string& actorId,
                                                               const std::string& triggerPointName, float sizeX,
                                                               float sizeY, float offsetX, float offsetY) const {
  return MakeCommand<mech::WaitDragOut>(KeepCopy(*this), world_, actorId, triggerPointName, engine::Vec2(sizeX, sizeY),
                                        engine::Vec2(offsetX, offsetY));
}

std::shared_ptr<mech::ListenDrag> CommandFactory::ListenDrag(const std::string& actorId) const {
  return MakeCommand<mech::ListenDrag>(world_, actorId);
}

std::shared_ptr<mech::PivotSnap> CommandFactory::PivotSnap(const std::string& actorId, const std::string& pivotName,
                                                           float snapDuration) const {
  return MakeCommand<mech::PivotSnap>(KeepCopy(*this), world_, actorId, pivotName, snapDuration);
}

} // namespace level
