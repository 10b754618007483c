/*
 * Compares one actor's graphic box with those of the world's other actors, either once on request
 * or repeatedly as the condition of a run's wait. The run keeps the actor it found at its start,
 * while the public test looks the id up again at each call.
 */
#include "level/mechanics/touch/WaitReveal.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::mechanics {

WaitReveal::WaitReveal(level::WorldRef world, std::string actorId)
    : world_(std::move(world)), actorId_(std::move(actorId)) {}

bool WaitReveal::Revealed(level::World& world, level::IActor& actor) {
  const level::Bounds bounds = actor.Graphic().GetBounds();
  for (const auto& other : world.Actors()) {
    // Told apart by address: the actor's own box would meet itself and the answer would stay
    // false.
    if (other.get() == &actor) continue;
    if (bounds.Intersects(other->Graphic().GetBounds())) return false;
  }
  return true;
}

bool WaitReveal::Revealed() const {
  auto world = world_.Lock();
  // A world that is gone or an id that is not registered counts as not revealed, and FindActor is
  // reached only for a known id.
  if (!world || !world->HasActor(actorId_)) return false;
  return Revealed(*world, *world->FindActor(actorId_));
}

engine::Task<void> WaitReveal::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  level::WorldRef world = world_;
  auto wait = engine::WaitUntil(
      [world, actor] {
        // A level that went meanwhile ends the wait with its error.
        return Revealed(*world, *actor);
      },
      cancelSource_.Token());
  co_await wait;
}

void WaitReveal::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
}

} // namespace level::mechanics
