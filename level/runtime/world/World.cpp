/*
 * Keeps the level's actors in registration order with an index by id, and passes point lookups on
 * to the scene's view. BuildActor picks a builder through the factory by the row's builder type,
 * runs its build steps and registers the result. The list and the index describe the same actors,
 * so every change has to touch both. Each view access goes through WorldView(), which yields null
 * once the view component is gone.
 */
#include "level/runtime/world/World.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace level {

ActorFactory& ActorFactory::AddBuilder(std::shared_ptr<IActorBuilder> builder) {
  // A later builder with the same id replaces the earlier one, and a null builder is ignored. The
  // id is read before the assignment empties the pointer.
  if (builder) builders_[builder->Id()] = std::move(builder);
  return *this;
}

IActorBuilder* ActorFactory::GetBuilder(const std::string& id) const {
  auto it = builders_.find(id);
  if (it == builders_.end()) {
    engine::Log::Error("Builder id not found: " + id);
    return nullptr;
  }
  return it->second.get();
}

World::World(IWorldView& worldView, std::shared_ptr<ActorFactory> actorFactory, engine::Camera* camera)
    : actorFactory_(std::move(actorFactory)), viewObject_(dynamic_cast<engine::Component*>(&worldView)),
      worldView_(&worldView), camera_(camera) {
  if (!viewObject_) throw std::invalid_argument("a world view must be a scene component");
  // Only a starting capacity; the list grows past it.
  actors_.reserve(10);
}

engine::Transform* World::Root() const {
  IWorldView* view = WorldView();
  return view ? view->Root() : nullptr;
}

namespace {
void ViewGone(const std::string& pointName) {
  engine::Log::Error("Point not found: " + pointName + " (the level's world view is gone)");
}
} // namespace

WorldPoint World::FindPoint(const std::string& pointName) const {
  if (IWorldView* view = WorldView()) return view->FindPoint(pointName);
  ViewGone(pointName);
  return WorldPoint::NullValue();
}

bool World::HasPoint(const std::string& pointName) const {
  IWorldView* view = WorldView();
  return view && view->HasPoint(pointName);
}

std::vector<WorldPoint> World::FindPoints(const std::string& prefix) const {
  if (IWorldView* view = WorldView()) return view->FindPoints(prefix);
  return {};
}

// Returns a copy, so a caller may remove actors while walking the result.
std::vector<std::shared_ptr<IActor>> World::Actors() const { return actors_; }

std::shared_ptr<IActor> World::BuildActor(const std::string& id, const std::shared_ptr<const game::ActorData>& data) {
  // The repository has logged the missing row already.
  if (!data) throw std::invalid_argument("no actor row for " + id);
  IActorBuilder* builder = actorFactory_ ? actorFactory_->GetBuilder(data->BuilderType()) : nullptr;
  if (builder == nullptr) throw std::invalid_argument("no builder " + data->BuilderType() + " for actor " + id);
  std::shared_ptr<IActor> actor = builder->New(id, data).BuildGraphic().BuildAnimator().BuildInput().GetResult();
  // Registered under the id the built actor reports. A null result is passed back unregistered.
  if (actor && !index_.contains(actor->Id())) {
    index_.emplace(actor->Id(), actors_.size());
    actors_.push_back(actor);
  }
  return actor;
}

std::shared_ptr<IActor> World::FindActor(const std::string& id) const {
  auto it = index_.find(id);
  if (it == index_.end()) {
    engine::Log::Error("Actor id not found: " + id);
    return nullptr;
  }
  return actors_[it->second];
}

void World::RemoveActor(const IActor& actor) {
  auto it = index_.find(actor.Id());
  if (it == index_.end()) return;
  const std::size_t position = it->second;
  actors_.erase(actors_.begin() + static_cast<std::ptrdiff_t>(position));
  index_.erase(it);
  // Positions behind the gap move down by one: removing position 1 of four turns 2 and 3 into 1
  // and 2. The actor is not read after the erase, which may have dropped its last reference.
  for (auto& [key, index] : index_)
    if (index > position) --index;
}

void World::ClearActors() {
  actors_.clear();
  index_.clear();
}

std::shared_ptr<IActor> RequireActor(const WorldRef& world, const std::string& id) {
  // Null only if no world was ever given; a world that has since gone makes Lock throw
  // LevelGoneError instead. The shared pointer keeps the world alive during the lookup.
  const std::shared_ptr<World> live = world.Lock();
  if (!live) throw std::invalid_argument("No world to find the actor " + id + " in");
  std::shared_ptr<IActor> actor = live->FindActor(id); // logs an unknown id
  if (!actor) throw std::invalid_argument("Actor id not found: " + id);
  return actor;
}

} // namespace level
