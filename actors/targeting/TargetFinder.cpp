/*
 * Chooses whom an actor aims at and tracks which actors are in sight. GlobalTargetFinder fills one
 * list per team from trigger contacts, and a TargetFinder works on the enemy and ally lists it was
 * given in Initialize. On each tick the finder lets the query on its object advance its timers and
 * then asks it for a target. Forcing an update makes the query drop or renew its choice, and the
 * finder takes the result at its next UpdateTarget. The lists are shared, so an entry removed by
 * one finder is gone for the others using that list.
 */
#include "actors/targeting/TargetFinder.h"

#include <algorithm>
#include <cmath>

#include "actors/core/TeamModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/templates/ComponentFields.h"

namespace actors {
namespace {

// Gives Enemies and Allies something to return by reference before Initialize has set the lists.
const ActorList& EmptyList() {
  static const ActorList empty;
  return empty;
}

// Accepts null and tests only that the object is active. A dead actor can still pass, so callers
// that care check Die themselves.
bool IsLive(const Actor* actor) { return actor && actor->Owner()->ActiveInHierarchy(); }

} // namespace

const ActorList& TargetFinder::Enemies() const { return enemies_ ? *enemies_ : EmptyList(); }

const ActorList& TargetFinder::Allies() const { return allies_ ? *allies_ : EmptyList(); }

void TargetFinder::Initialize(Actor& actor, ActorList& enemies, ActorList& allies) {
  actor_ = &actor;
  // Holding the model keeps the lists alive, since the two list members are plain pointers.
  team_ = actor.TeamModel();
  enemies_ = &enemies;
  allies_ = &allies;
  targetQuery_ = Owner()->GetComponent<ITargetQuery>();
  // The interface pointer cannot tell when its component is destroyed, so the same object is also
  // held as a component reference, and Query() tests that before using the pointer. If there is no
  // query, the cast gives null as well.
  queryLife_ = dynamic_cast<engine::Component*>(targetQuery_);
  if (ITargetQuery* query = Query()) {
    query->Initialize(actor);
  } else {
    engine::Log::Error("Missing target query strategy");
  }
}

void TargetFinder::Tick() {
  Actor* actor = actor_.Get();
  if (!actor || !actor->EnableAi() || !isUpdatingTargetEnemy_) return;
  // The query's timers advance before UpdateTarget, so a cooldown that runs out in this frame
  // already allows a new choice in it.
  if (ITargetQuery* query = Query()) query->Tick();
  scanEnemyInRangeTimer_ += engine::Time::DeltaTime();
  if (scanEnemyInRangeTimer_ >= scanEnemyInRangePeriod_) scanEnemyInRangeTimer_ = 0;
  UpdateTarget();
  Actor* target = currentTargetEnemy_.Get();
  if (target && target->Die) {
    // The query may still be holding the dead enemy, for example during its cooldown. The finder's
    // own target stays as it is until the next UpdateTarget.
    if (ITargetQuery* query = Query()) query->ForceUpdateTarget();
  }
  if (!enemies_) return;
  // Walks from the back so that erasing an entry does not shift those still to be visited. Dead
  // enemies stay listed while their object is active.
  for (std::size_t i = enemies_->size(); i-- > 0;) {
    if (!IsLive((*enemies_)[i].Get())) enemies_->erase(enemies_->begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TargetFinder::UpdateTarget() {
  ITargetQuery* query = Query();
  if (enemies_ && !enemies_->empty() && query) {
    // A copy: the query may look at the finder's own list.
    const ActorList targets = *enemies_;
    currentTargetEnemy_ = query->GetTarget(targets);
  } else {
    // Also drops a target set from outside through SetCurrentTargetEnemy, because the target
    // follows the query and the list on each update.
    currentTargetEnemy_ = nullptr;
  }
}

void TargetFinder::ForceUpdateTarget() {
  if (ITargetQuery* query = Query()) query->ForceUpdateTarget();
}

void TargetFinder::ReadFields(TargetFinder& finder, engine::ComponentFields& fields) {
  fields.Read("scanEnemyInRangePeriod", finder.scanEnemyInRangePeriod_);
  fields.Read("isUpdatingTargetEnemy", finder.isUpdatingTargetEnemy_);
}

Actor* ClosestTargetQuery::GetTarget(const ActorList& targets) {
  // A target that becomes inactive is replaced at once, but the running timer is not restarted:
  // with a cooldown of 2 and a loss at 1.5, the replacement is held for only 0.5 seconds. With a
  // cooldown of 0 the next Tick already permits a new search.
  if (isCooldown_ && IsLive(target_.Get())) return target_.Get();
  isCooldown_ = true;
  target_ = FindClosestEnemy(targets);
  return target_.Get();
}

Actor* ClosestTargetQuery::FindClosestEnemy(const ActorList& targets) const {
  const Actor* self = actor_.Get();
  // Without an actor the distances are measured from x = 0.
  const float x = self ? self->GetTransform()->Position().x : 0;
  Actor* best = nullptr;
  float bestDistance = 0;
  for (const auto& entry : targets) {
    Actor* candidate = entry.Get();
    if (!IsLive(candidate) || candidate->Die) continue;
    if (UsingTagFilter && !candidate->Owner()->CompareTag(TagFilter)) continue;
    const float distance = std::fabs(candidate->GetTransform()->Position().x - x);
    // The test for no best yet lets the first candidate in at any distance, so bestDistance needs
    // no large starting value.
    if (!best || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

void ClosestTargetQuery::Tick() {
  if (!isCooldown_) return;
  timer_ += engine::Time::DeltaTime();
  if (timer_ >= Cooldown) {
    isCooldown_ = false;
    timer_ = 0;
  }
}

// All three are reset together: a leftover cooldown or timer would delay or shorten the hold on
// the next target.
void ClosestTargetQuery::ForceUpdateTarget() {
  target_ = nullptr;
  isCooldown_ = false;
  timer_ = 0;
}

void ClosestTargetQuery::ReadFields(ClosestTargetQuery& query, engine::ComponentFields& fields) {
  fields.Read("usingTagFilter", query.UsingTagFilter);
  fields.Read("tagFilter", query.TagFilter);
  fields.Read("cooldown", query.Cooldown);
}

// Ignores the list passed in, because QueryInRadius reads the enemies from the actor's own finder,
// which also lets ForceUpdateTarget search without a list.
Actor* LockedTargetQuery::GetTarget(const ActorList& /*targets*/) {
  Actor* current = currentTarget_.Get();
  if (!IsLive(current) || current->Die) currentTarget_ = QueryInRadius();
  return currentTarget_.Get();
}

Actor* LockedTargetQuery::QueryInRadius() const {
  const Actor* self = actor_.Get();
  if (!self) return nullptr;
  const engine::Vec3 p = self->GetTransform()->Position();
  const ActorList& enemies = self->TargetFinder().Enemies();
  for (const auto& entry : enemies) {
    Actor* enemy = entry.Get();
    if (!IsLive(enemy)) continue;
    const engine::Vec3 q = enemy->GetTransform()->Position();
    const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    // Compares squares, which avoids a root. With radius 20, an offset of 12 and 16 gives 144 +
    // 256 = 400 and is just inside. The first match in list order wins, not the nearest.
    if (dx * dx + dy * dy + dz * dz <= Radius * Radius) return enemy;
  }
  return nullptr;
}

void LockedTargetQuery::ReadFields(LockedTargetQuery& query, engine::ComponentFields& fields) {
  fields.Read("radius", query.Radius);
}

void RandomTargetQuery::Start() {
  // Lets the first GetTarget pick at once instead of waiting for a full cooldown.
  change_ = true;
  canChangeOnHit_ = true;
}

Actor* RandomTargetQuery::GetTarget(const ActorList& targets) {
  // Returns before change_ is cleared, so a pending change is kept until there is someone to pick.
  if (targets.empty()) return nullptr;
  if (change_) {
    change_ = false;
    // Relies on Range leaving out its upper bound: three targets must give an index from 0 to 2.
    currentTarget_ = targets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(targets.size())))];
  }
  return currentTarget_.Get();
}

void RandomTargetQuery::Tick() {
  const float deltaTime = engine::Time::DeltaTime();
  timer_ += deltaTime;
  // Runs regardless of hits, so a target taken from a hit can be short-lived: with a cooldown of 5
  // and a hit at 4, a new random pick is due one second later.
  if (timer_ >= ChangeTargetCooldown) {
    change_ = true;
    timer_ = 0;
  }
  if (!canChangeOnHit_) {
    hitTimer_ += deltaTime;
    if (hitTimer_ >= ChangeOnHitCooldown) {
      canChangeOnHit_ = true;
      hitTimer_ = 0;
    }
  }
}

void RandomTargetQuery::ForceUpdateTarget() {
  currentTarget_ = nullptr;
  timer_ = 0;
  hitTimer_ = 0;
  change_ = true;
  // Hits are ignored after a forced update until ChangeOnHitCooldown has passed, 3 seconds by
  // default.
  canChangeOnHit_ = false;
}

void RandomTargetQuery::OnHit(Actor* attacker, Actor* target, int /*skillId*/) {
  if (!target || !Owner()) {
    engine::Log::Error("Error remove OnHit event " + (Owner() ? Owner()->Name() : std::string()));
    return;
  }
  // The event can concern other actors, so only a hit on the actor of this very object counts, and
  // only while the query is enabled and active.
  if (!Enabled() || !Owner()->ActiveInHierarchy() || target->Owner() != Owner()) return;
  if (!canChangeOnHit_) return;
  currentTarget_ = attacker;
  canChangeOnHit_ = false;
}

void RandomTargetQuery::ReadFields(RandomTargetQuery& query, engine::ComponentFields& fields) {
  fields.Read("changeTargetCooldown", query.ChangeTargetCooldown);
  fields.Read("changeOnHitCooldown", query.ChangeOnHitCooldown);
}

void GlobalTargetFinder::Awake() {
  framework::SingletonComponent<GlobalTargetFinder>::Awake();
  collider_ = Owner()->GetComponent<engine::Collider2D>();
  // Indexing creates an empty list for each team id, so lookups succeed before any actor arrives.
  // The map keeps its values in place when it grows, so pointers handed out by GetTeamActors stay
  // valid while the entry exists.
  for (int team = 0; team < TeamNumber; ++team)
    teamDict_[team];
}

ActorList* GlobalTargetFinder::GetTeamActors(int teamId) {
  auto it = teamDict_.find(teamId);
  return it == teamDict_.end() ? nullptr : &it->second;
}

void GlobalTargetFinder::OnTriggerEnter2D(const engine::Contact2D& contact) {
  engine::GameObject* object = contact.gameObject;
  if (!object) return;
  const std::int64_t key = object->InstanceId();
  // The mask has one bit per layer: layer 3 needs bit 8. The second test keeps an object that is
  // already tracked, for instance one with several colliders, from being listed twice.
  if ((ActorMask & (1 << object->Layer())) == 0 || actorDict_.count(key)) return;
  Actor* actor = object->GetComponent<Actor>();
  if (!actor) return;
  ActorList* team = GetTeamActors(actor->TeamId());
  if (!team) return;
  // Recorded only after the checks have passed, so a refused object can be considered again at its
  // next contact.
  actorDict_[key] = actor;
  team->emplace_back(actor);
}

void GlobalTargetFinder::OnTriggerExit2D(const engine::Contact2D& contact) {
  engine::GameObject* object = contact.gameObject;
  if (!object) return;
  auto it = actorDict_.find(object->InstanceId());
  if (it == actorDict_.end() || !it->second) return;
  // The team list is left alone until LateUpdate, so it does not change here under code that is
  // walking it. Until then IsActorInSight says no while the list still holds the actor.
  removedActors_.push_back(it->second);
  actorDict_.erase(it);
}

void GlobalTargetFinder::LateUpdate() {
  while (!removedActors_.empty()) {
    engine::Ref<Actor> gone = removedActors_.back();
    removedActors_.pop_back();
    Actor* actor = gone.Get();
    if (!actor) continue;
    if (ActorList* team = GetTeamActors(actor->TeamId())) {
      auto it = std::find(team->begin(), team->end(), gone);
      // Removes one entry only. An actor that left and came back within the frame is listed twice
      // at this point and keeps the second entry.
      if (it != team->end()) team->erase(it);
    }
    // A copy: a forced update may change the table.
    std::vector<engine::Ref<Actor>> watchers;
    for (const auto& [id, other] : actorDict_)
      watchers.push_back(other);
    for (const auto& other : watchers) {
      // Only actors still tracked in the area are asked; each one aiming at the departed actor has
      // its query choose again.
      if (other && other->TargetFinder().CurrentTargetEnemy() == actor) other->TargetFinder().ForceUpdateTarget();
    }
  }
}

// Takes effect at once, unlike a trigger exit, and does not make other finders choose again. An
// unknown team id changes nothing, not even the sight table.
void GlobalTargetFinder::Remove(int teamId, Actor* actor) {
  ActorList* team = GetTeamActors(teamId);
  if (!team || !actor) return;
  auto it = std::find(team->begin(), team->end(), actor);
  if (it != team->end()) team->erase(it);
  actorDict_.erase(actor->Owner()->InstanceId());
}

void GlobalTargetFinder::Remove(Actor* actor) {
  if (!actor) return;
  // Searches every team, so it works when the actor's team id is not known or has changed. The
  // actor's object must still exist, as its id is read below.
  for (auto& [id, team] : teamDict_) {
    auto it = std::find(team.begin(), team.end(), actor);
    if (it != team.end()) team.erase(it);
  }
  actorDict_.erase(actor->Owner()->InstanceId());
}

void GlobalTargetFinder::SetActive(bool active) {
  if (engine::Collider2D* collider = collider_.Get()) collider->SetEnabled(active);
}

void GlobalTargetFinder::ReadFields(GlobalTargetFinder& finder, engine::ComponentFields& fields) {
  fields.Read("actorMask", finder.ActorMask);
  // Must be read before Awake, which creates the team lists from this number; a later change adds
  // none.
  fields.Read("teamNumber", finder.TeamNumber);
}

} // namespace actors
