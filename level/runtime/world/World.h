#pragma once

#include "game/data/SheetRecords.h"
#include "level/runtime/actors/ActorFactory.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/IWorldView.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
}

namespace level {

// The level's registry of actors by id and its window onto named points. It only refers to
// actors: removing an entry never disposes one.
class World {
public:
  // The view and the camera belong to the scene and must outlive the world.
  World(IWorldView& worldView, std::shared_ptr<ActorFactory> actorFactory, engine::Camera* camera);

  IWorldView& WorldView() const { return worldView_; }
  engine::Camera* Camera() const { return camera_; }
  // In registration order.
  std::vector<std::shared_ptr<IActor>> Actors() const;

  // Throws (after the factory or the repository logged why) when there is no builder or
  // no row. A second actor under a registered id is built and returned, not registered.
  std::shared_ptr<IActor> BuildActor(const std::string& id, const std::shared_ptr<const game::ActorData>& data);
  // Null with the error "Actor id not found: " + id.
  std::shared_ptr<IActor> FindActor(const std::string& id) const;
  bool HasActor(const std::string& id) const { return index_.contains(id); }
  // Removes whatever is registered under the actor's id.
  void RemoveActor(const IActor& actor);
  void ClearActors();

  WorldPoint FindPoint(const std::string& pointName) const { return worldView_.FindPoint(pointName); }
  bool HasPoint(const std::string& pointName) const { return worldView_.HasPoint(pointName); }
  std::vector<WorldPoint> FindPoints(const std::string& prefix) const { return worldView_.FindPoints(prefix); }

private:
  std::shared_ptr<ActorFactory> actorFactory_;
  // Insertion order kept beside the lookup.
  std::vector<std::shared_ptr<IActor>> actors_;
  std::unordered_map<std::string, std::size_t> index_;
  IWorldView& worldView_;
  engine::Camera* camera_;
};

} // namespace level
