#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/data/SheetRecords.h"
#include "level/runtime/actors/ActorFactory.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/IWorldView.h"

namespace level {

// The level's registry of actors by id and its window onto named points. It only refers to
// actors: removing an entry never disposes one.
class World {
public:
  // The view (a scene component) and the camera belong to the scene; the world only keeps
  // weak handles on them, so a world that outlives its scene finds them gone.
  World(IWorldView& worldView, std::shared_ptr<ActorFactory> actorFactory, engine::Camera* camera);

  // Null once the scene's view is gone.
  IWorldView* WorldView() const { return viewObject_ ? worldView_ : nullptr; }
  // The root every object of the level goes under; null once the view is gone.
  engine::Transform* Root() const;
  engine::Camera* Camera() const { return camera_.Get(); }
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

  // Without a view these answer as for a missing point, with an error saying why.
  WorldPoint FindPoint(const std::string& pointName) const;
  bool HasPoint(const std::string& pointName) const;
  std::vector<WorldPoint> FindPoints(const std::string& prefix) const;

private:
  std::shared_ptr<ActorFactory> actorFactory_;
  // Insertion order kept beside the lookup.
  std::vector<std::shared_ptr<IActor>> actors_;
  std::unordered_map<std::string, std::size_t> index_;
  engine::Ref<engine::Component> viewObject_;
  IWorldView* worldView_; // read only while viewObject_ lives
  engine::Ref<engine::Camera> camera_;
};

// Thrown by work of a level that is no longer there (reset, or its scene left).
class LevelGoneError : public std::runtime_error {
public:
  LevelGoneError() : std::runtime_error("the level this belongs to is gone") {}
};

// How commands and mechanics hold their level's world: weakly, so that what runs after the
// level was reset or its scene left fails with LevelGoneError instead of reaching a world,
// view or camera that is no longer there. The scene owns the world.
class WorldRef {
public:
  WorldRef() = default;
  WorldRef(std::nullptr_t) {}
  WorldRef(const std::shared_ptr<World>& world) : world_(world), set_(world != nullptr) {}

  // The world; null when none was ever given; throws LevelGoneError once it is gone.
  std::shared_ptr<World> Lock() const {
    if (!set_) return nullptr;
    if (auto world = world_.lock()) return world;
    throw LevelGoneError();
  }
  std::shared_ptr<World> operator->() const {
    auto world = Lock();
    if (!world) throw std::invalid_argument("no world was given");
    return world;
  }
  // For a call that finishes before the level can go (the scene owns the world).
  World& operator*() const { return *operator->(); }
  operator std::shared_ptr<World>() const { return Lock(); }
  // A world was given (it may be gone since).
  explicit operator bool() const { return set_; }
  bool Expired() const { return set_ && world_.expired(); }

private:
  std::weak_ptr<World> world_;
  bool set_ = false;
};

// The actor registered under `id`, for a command that cannot run without it: an unknown id
// fails the run here, after the world's "Actor id not found: " error, and so does a missing
// world.
std::shared_ptr<IActor> RequireActor(const WorldRef& world, const std::string& id);

} // namespace level
