#pragma once

#include <memory>
#include <vector>

#include "actors/core/Actor.h"
#include "actors/damage/DamageDealer.h"
#include "actors/damage/HitResult.h"
#include "actors/stats/ActorStatBridge.h"
#include "actors/stats/ModifierData.h"
#include "actors/status/StatusTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/state/State.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// A fighter of the arena, the small headless fight that runs the actor engines together:
// its stats, its attack (a dealer and its interval and reach), and the hits it deals.
class ArenaFighter : public engine::Component {
public:
  struct Hit {
    engine::Ref<Actor> attacker;
    engine::Ref<Actor> defender;
    HitResult result;
  };

  // Fills the actor's stats from the records, initializes it with the team, makes its stat
  // bridge, ties the dealer to its "Damage" and gives it its starting statuses. The
  // actor's AI is switched on.
  void Enter(Actor& actor, std::shared_ptr<TeamModel> team);
  DamageDealer& Dealer() { return dealer_; }
  float AttackInterval() const { return attackInterval_; }
  float Reach() const { return reach_; }
  // Every hit this fighter deals, in order.
  engine::Event<const Hit&> HitDealt;

  // Hits the current target when the interval has passed since the last hit.
  void Attack(Actor& actor, float deltaTime);
  void Rest() { attackTimer_ = attackInterval_; }

  // "attributes" (attribute records), "dealer" (a dealer record), "dealerEffects" (object
  // path), "attackInterval", "reach", "startingStatuses" (status template paths).
  static void ReadFields(ArenaFighter& fighter, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  std::vector<AttributeInspectorData> attributes_;
  std::vector<StatusTemplate> startingStatuses_;
  DamageDealer dealer_;
  float attackInterval_ = 1;
  float reach_ = 1;
  float attackTimer_ = 0;
  std::unique_ptr<ActorStatBridge> bridge_;
  engine::Ref<Actor> actor_;
};

// The arena's states: waiting for a target, closing in, striking, and down.
class ArenaIdle : public framework::TypedState<Actor> {
public:
  void Enter() override;
};

class ArenaChase : public framework::TypedState<Actor> {
public:
  void Execute() override;
};

class ArenaAttack : public framework::TypedState<Actor> {
public:
  void Enter() override;
  void Execute() override;
};

class ArenaDown : public framework::TypedState<Actor> {
public:
  void Enter() override;
};

// The arena's components, states ("ArenaIdle", "ArenaChase", "ArenaAttack", "ArenaDown")
// and decisions: "HasTarget" (the finder has a target), "TargetInReach" (the target within
// the fighter's reach along x), "IsDead".
void RegisterArena();

} // namespace actors
