/*
 * Runs a small fight by combining an actor's engines with a component that strikes at intervals
 * and a set of brain states and decisions. Decisions read the target finder, the positions and the
 * death flag; states steer movement and call ArenaFighter::Attack, which deals damage and
 * announces the result through HitDealt. RegisterArena makes these types available by name.
 * ArenaFighter::Enter has to run after ReadFields has filled the fighter and before the first
 * attack.
 */
#include "actors/arena/Arena.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/core/ActorComponents.h"
#include "actors/core/TeamModel.h"
#include "actors/core/TemplateRecords.h"
#include "actors/decision/MachineBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"

namespace actors {
namespace {

// Null when the machine is not an Actor; the decisions then answer false.
Actor* AsActor(framework::MachineInterface& machine) { return dynamic_cast<Actor*>(&machine); }

class HasTarget : public BrainDecision {
public:
  bool Decide(framework::MachineInterface& machine) const override {
    Actor* actor = AsActor(machine);
    return actor && actor->TargetFinder().CurrentTargetEnemy() != nullptr;
  }
};

class TargetInReach : public BrainDecision {
public:
  bool Decide(framework::MachineInterface& machine) const override {
    Actor* actor = AsActor(machine);
    if (!actor) return false;
    Actor* target = actor->TargetFinder().CurrentTargetEnemy();
    auto* fighter = actor->Owner()->GetComponent<ArenaFighter>();
    if (!target || !fighter) return false;
    // Only x counts, and the limit is inclusive: with reach 1, a fighter at 3 and a target at 4
    // are in reach whatever their heights.
    return std::fabs(target->GetTransform()->Position().x - actor->GetTransform()->Position().x) <= fighter->Reach();
  }
};

class IsDead : public BrainDecision {
public:
  bool Decide(framework::MachineInterface& machine) const override {
    Actor* actor = AsActor(machine);
    return actor && actor->Die;
  }
};

template <class D> void RegisterDecision(const char* name) {
  RegisterDecisionType(
      name, [](const nlohmann::json&, std::vector<std::string>&) -> DecisionPtr { return std::make_shared<D>(); });
}

template <class S> void RegisterState(engine::ComponentRegistry& registry, const char* name) {
  // Contains guards the component registry against a second registration under the same name when
  // RegisterArena runs again.
  if (!registry.Contains(name)) registry.Register<S>(name);
  RegisterActorStateType<S>(name);
}

} // namespace

void ArenaFighter::Enter(Actor& actor, std::shared_ptr<TeamModel> team) {
  actor_ = &actor;
  // The stats go in before the actor, the bridge and the dealer are set up; the dealer is
  // initialized from actor.Stats() and would otherwise miss the attributes from the records.
  for (const AttributeInspectorData& attribute : attributes_) {
    const Stat& stat = attribute.Stat();
    actor.Stats().AddStat(attribute.Name(), stat.BaseValue(), stat.ConstraintMin(), stat.ConstraintMax());
  }
  actor.InitializeActor(std::move(team));
  bridge_ = std::make_unique<ActorStatBridge>(actor);
  dealer_.SetOwner(&actor);
  dealer_.Initialize(actor.Stats());
  actor.SetEnableAi(true);
  // A full timer lets the first Attack strike without waiting.
  attackTimer_ = attackInterval_;
  actor.StatusEngine().AddStatuses(&actor, startingStatuses_);
}

void ArenaFighter::Attack(Actor& actor, float deltaTime) {
  attackTimer_ += deltaTime;
  // With interval 1 and steps of 0.4, the calls after a hit bring the timer to 0.4, 0.8 and 1.2,
  // so the third strikes; the reset to 0 drops the extra 0.2. Without a living target the timer is
  // not reset, and the strike falls on the first call that finds one.
  if (attackTimer_ < attackInterval_) return;
  Actor* target = actor.TargetFinder().CurrentTargetEnemy();
  if (!target || target->Die) return;
  attackTimer_ = 0;
  // Refs are made before the damage, so the raw pointers are not needed once DealDamage returns.
  engine::Ref<Actor> attackerRef(&actor);
  engine::Ref<Actor> defenderRef(target);
  const HitResult result = dealer_.DealDamage(&actor, target);
  HitDealt.Invoke(Hit{attackerRef, defenderRef, result});
}

void ArenaFighter::OnDestroy() {
  // The actor may be gone already, or Enter may never have run; the dealer is released from the
  // stats only while they can still be reached.
  if (Actor* actor = actor_.Get()) dealer_.Release(actor->Stats());
  bridge_.reset();
}

void ArenaFighter::ReadFields(ArenaFighter& fighter, engine::ComponentFields& fields) {
  (void)ReadRecords(fields, "attributes", [&](engine::ComponentFields& record) {
    fighter.attributes_.push_back(AttributeInspectorData::Read(record));
  });
  DamageDealer::ReadFields(fighter.dealer_, fields, "dealer", "dealerEffects");
  fields.Read("attackInterval", fighter.attackInterval_);
  fields.Read("reach", fighter.reach_);
  std::vector<std::string> paths;
  if (ReadTexts(fields, "startingStatuses", paths)) {
    for (const std::string& path : paths) {
      engine::TemplateRef templ = engine::Templates::Load(path);
      if (templ) {
        fighter.startingStatuses_.emplace_back(std::move(templ));
      } else {
        fields.Warn("starting status '" + path + "' could not be loaded; it is skipped");
      }
    }
  }
}

void ArenaIdle::Enter() {
  if (Actor* actor = Machine()) actor->MovementEngine().SetIsMoving(false);
}

void ArenaChase::Execute() {
  Actor* actor = Machine();
  if (!actor) return;
  Actor* target = actor->TargetFinder().CurrentTargetEnemy();
  if (!target) return;
  // The position is read again at each Execute, so the chase follows a moving target.
  const engine::Vec3 to = target->GetTransform()->Position();
  actor->MovementEngine().LookAt(to);
  (void)actor->MovementEngine().MoveTo(to); // arriving is told by the reach decision
}

void ArenaAttack::Enter() {
  Actor* actor = Machine();
  if (!actor) return;
  actor->MovementEngine().SetIsMoving(false);
  if (Actor* target = actor->TargetFinder().CurrentTargetEnemy()) {
    actor->MovementEngine().LookAt(target->GetTransform()->Position());
  }
}

void ArenaAttack::Execute() {
  Actor* actor = Machine();
  if (!actor) return;
  // The attack timer advances only in Attack, so time spent in the other states does not count
  // toward the next strike.
  if (auto* fighter = actor->Owner()->GetComponent<ArenaFighter>()) fighter->Attack(*actor, engine::Time::DeltaTime());
}

void ArenaDown::Enter() {
  Actor* actor = Machine();
  if (!actor) return;
  actor->MovementEngine().SetIsMoving(false);
  actor->MovementEngine().SetLockMovement(true);
  actor->SetActiveCollider(false);
  actor->TargetFinder().SetIsUpdatingTargetEnemy(false);
  actor->StatusEngine().ClearAllStatus(true);
}

void RegisterArena() {
  auto& registry = engine::ComponentRegistry::Global();
  if (!registry.Contains("ArenaFighter")) registry.Register<ArenaFighter>("ArenaFighter", &ArenaFighter::ReadFields);
  RegisterState<ArenaIdle>(registry, "ArenaIdle");
  RegisterState<ArenaChase>(registry, "ArenaChase");
  RegisterState<ArenaAttack>(registry, "ArenaAttack");
  RegisterState<ArenaDown>(registry, "ArenaDown");
  RegisterDecision<HasTarget>("HasTarget");
  RegisterDecision<TargetInReach>("TargetInReach");
  RegisterDecision<IsDead>("IsDead");
}

} // namespace actors
