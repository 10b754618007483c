#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "actors/core/Actor.h"
#include "actors/core/ActorEngines.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "framework/scenes/SingletonComponent.h"

namespace engine {
class ComponentFields;
class Collider2D;
} // namespace engine

namespace actors {

// How a target finder picks its enemy: a component on the finder's object.
class ITargetQuery {
public:
  virtual ~ITargetQuery() = default;
  virtual Actor* GetTarget(const ActorList& targets) = 0;
  virtual void Initialize(Actor& actor) = 0;
  virtual void ForceUpdateTarget() = 0;
  virtual void Tick() = 0;
};

// Chooses the enemy the actor aims at, from its team's enemy list, through the query on its
// own object; prunes enemies that are gone or inactive from that shared list.
class TargetFinder : public engine::Component, public ITargetFinder {
public:
  bool HasEnemyInSight() const override { return !Enemies().empty(); }
  bool HasAllyInSight() const override { return !Allies().empty(); }
  bool IsUpdatingTargetEnemy() const override { return isUpdatingTargetEnemy_; }
  void SetIsUpdatingTargetEnemy(bool value) override { isUpdatingTargetEnemy_ = value; }
  const ActorList& Enemies() const override;
  const ActorList& Allies() const override;
  Actor* CurrentTargetEnemy() const override { return currentTargetEnemy_.Get(); }
  void SetCurrentTargetEnemy(Actor* target) override { currentTargetEnemy_ = target; }
  int NumberOfEnemyInSight() const override { return static_cast<int>(Enemies().size()); }
  // Logs "Missing target query strategy" when the object has no query.
  void Initialize(Actor& actor, ActorList& enemies, ActorList& allies) override;
  // Only while the actor's AI is on and the finder is updating.
  void Tick() override;
  void UpdateTarget() override;
  void ForceUpdateTarget() override;
  void Reset() override { currentTargetEnemy_ = nullptr; }

  // "scanEnemyInRangePeriod", "isUpdatingTargetEnemy".
  static void ReadFields(TargetFinder& finder, engine::ComponentFields& fields);

private:
  float scanEnemyInRangePeriod_ = 0.2f;
  engine::Ref<Actor> actor_;
  ITargetQuery* targetQuery_ = nullptr;
  engine::Ref<engine::Component> queryLife_;
  float scanEnemyInRangeTimer_ = 0;
  bool isUpdatingTargetEnemy_ = true;
  engine::Ref<Actor> currentTargetEnemy_;
  // The team model's lists, which the actor keeps alive through its model.
  ActorList* enemies_ = nullptr;
  ActorList* allies_ = nullptr;
  std::shared_ptr<TeamModel> team_;

  ITargetQuery* Query() const { return queryLife_ ? targetQuery_ : nullptr; }
};

// The closest living, active enemy by horizontal distance (the earlier on a tie), kept for
// `cooldown` seconds while it stays active.
class ClosestTargetQuery : public engine::Component, public ITargetQuery {
public:
  bool UsingTagFilter = false;
  std::string TagFilter;
  float Cooldown = 0;

  Actor* GetTarget(const ActorList& targets) override;
  void Initialize(Actor& actor) override { actor_ = &actor; }
  void ForceUpdateTarget() override;
  void Tick() override;
  Actor* FindClosestEnemy(const ActorList& targets) const;

  // "usingTagFilter", "tagFilter", "cooldown".
  static void ReadFields(ClosestTargetQuery& query, engine::ComponentFields& fields);

private:
  engine::Ref<Actor> actor_;
  engine::Ref<Actor> target_;
  float timer_ = 0;
  bool isCooldown_ = false;
};

// The first active enemy within `radius`, kept while it lives and stays active, even
// outside the radius.
class LockedTargetQuery : public engine::Component, public ITargetQuery {
public:
  float Radius = 20;

  Actor* GetTarget(const ActorList& targets) override;
  void Initialize(Actor& actor) override { actor_ = &actor; }
  void ForceUpdateTarget() override { currentTarget_ = QueryInRadius(); }
  void Tick() override {}
  Actor* QueryInRadius() const;

  static void ReadFields(LockedTargetQuery& query, engine::ComponentFields& fields);

private:
  engine::Ref<Actor> actor_;
  engine::Ref<Actor> currentTarget_;
};

// A random enemy, changed every `changeTargetCooldown` seconds; a hit on the actor may
// turn it to the attacker, at most once per `changeOnHitCooldown` seconds.
class RandomTargetQuery : public engine::Component, public ITargetQuery {
public:
  float ChangeTargetCooldown = 0;
  float ChangeOnHitCooldown = 3;

  Actor* GetTarget(const ActorList& targets) override;
  void Initialize(Actor& /*actor*/) override {}
  void ForceUpdateTarget() override;
  void Tick() override;
  void OnHit(Actor* attacker, Actor* target, int skillId);

  static void ReadFields(RandomTargetQuery& query, engine::ComponentFields& fields);

protected:
  void Start() override;

private:
  engine::Ref<Actor> currentTarget_;
  float timer_ = 0;
  float hitTimer_ = 0;
  bool change_ = false;
  bool canChangeOnHit_ = false;
};

// Whatever target is set from outside.
class FocusSingleTargetQuery : public engine::Component, public ITargetQuery {
public:
  Actor* Target() const { return target_.Get(); }
  void SetTarget(Actor* target) { target_ = target; }
  Actor* GetTarget(const ActorList& /*targets*/) override { return target_.Get(); }
  void Initialize(Actor& /*actor*/) override {}
  void ForceUpdateTarget() override {}
  void Tick() override {}

private:
  engine::Ref<Actor> target_;
};

// The scene's sight tracker: per team id, the actors inside its trigger area. When one
// leaves, every finder aiming at it is made to choose again after the frame.
class GlobalTargetFinder : public framework::SingletonComponent<GlobalTargetFinder>,
                           public engine::IPhysicsCallbacks2D {
public:
  std::int32_t ActorMask = 0;
  int TeamNumber = 2;

  // Null for a team id outside [0, TeamNumber).
  ActorList* GetTeamActors(int teamId);
  void Remove(int teamId, Actor* actor);
  void Remove(Actor* actor);
  bool IsActorInSight(std::int64_t objectId) const { return actorDict_.count(objectId) > 0; }
  void SetActive(bool active);

  void OnTriggerEnter2D(const engine::Contact2D& contact) override;
  void OnTriggerExit2D(const engine::Contact2D& contact) override;

  // "actorMask", "teamNumber".
  static void ReadFields(GlobalTargetFinder& finder, engine::ComponentFields& fields);

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  engine::Ref<engine::Collider2D> collider_;
  std::unordered_map<int, ActorList> teamDict_;
  std::unordered_map<std::int64_t, engine::Ref<Actor>> actorDict_;
  ActorList removedActors_;
};

} // namespace actors
