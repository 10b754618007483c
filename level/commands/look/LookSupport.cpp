/*
 * Resolves an actor id for the look commands, turning a missing world or actor into an exception
 * so that callers receive a non-null pointer.
 */
#include "level/commands/look/LookSupport.h"

#include <stdexcept>

namespace level::commands::look {

std::shared_ptr<level::IActor> RequireActor(const std::shared_ptr<level::World>& world, const std::string& id) {
  if (!world) throw std::invalid_argument("No world to find the actor " + id + " in");
  std::shared_ptr<level::IActor> actor = world->FindActor(id); // logs an unknown id
  if (!actor) throw std::invalid_argument("Actor id not found: " + id);
  return actor;
}

} // namespace level::commands::look
