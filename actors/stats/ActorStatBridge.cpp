/*
 * Carries two stats over to the engines that use them: Hp becomes the maximum health,
 * MovementSpeed the movement speed. Listeners follow later changes until Dispose, while
 * construction and Reset also fill the health to its maximum.
 */
#include "actors/stats/ActorStatBridge.h"

#include "actors/core/Actor.h"
#include "actors/stats/StatKey.h"

namespace actors {

ActorStatBridge::ActorStatBridge(Actor& actor) : actor_(&actor) {
  IStatGroup& stats = actor.Stats();
  // The listeners only run while the stats, and so the actor, exist.
  engine::Ref<Actor> ref = actor_;
  hp_ = stats.AddListener(StatKey::Hp, [ref](float value) {
    if (Actor* owner = ref.Get()) owner->Health().SetMaxHealth(value);
  });
  moveSpeed_ = stats.AddListener(StatKey::MovementSpeed, [ref](float value) {
    if (Actor* owner = ref.Get()) owner->MovementEngine().SetSpeed(value);
  });
  // Followed for the skills to come; nothing reads it yet.
  cooldown_ = stats.AddListener(StatKey::CooldownModifier, [](float) {});

  // A missing Hp stat counts as 0.
  const float hp = stats.GetValue(StatKey::Hp, 0);
  actor.Health().SetMaxHealth(hp);
  actor.Health().SetCurrentHealth(hp);
  actor.Health().SetInitialized(true);
}

ActorStatBridge::~ActorStatBridge() { Dispose(); }

void ActorStatBridge::Reset() {
  Actor* actor = actor_.Get();
  if (!actor) return;
  IHealth& health = actor->Health();
  health.Reset();
  // Comes after the health's own reset, so the stat decides the final values.
  health.SetMaxHealth(actor->Stats().GetValue(StatKey::Hp, 0));
  health.SetCurrentHealth(health.MaxHealth());
  health.SetInitialized(true);
}

// Without the actor there is no stat group left to reach. The destructor calls this again after an
// explicit Dispose, then with ids of 0.
void ActorStatBridge::Dispose() {
  Actor* actor = actor_.Get();
  if (!actor) return;
  IStatGroup& stats = actor->Stats();
  stats.RemoveListener(StatKey::Hp, hp_);
  stats.RemoveListener(StatKey::MovementSpeed, moveSpeed_);
  stats.RemoveListener(StatKey::CooldownModifier, cooldown_);
  hp_ = moveSpeed_ = cooldown_ = 0;
}

} // namespace actors
