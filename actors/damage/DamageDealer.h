#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "actors/core/Actor.h"
#include "actors/core/ActorEngines.h"
#include "actors/damage/BaseDamageEffect.h"
#include "actors/damage/DamageSource.h"
#include "actors/damage/HitResult.h"
#include "actors/tags/Tagger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// What an attack hits one defender with.
class BaseDamageDealer {
public:
  virtual ~BaseDamageDealer() = default;
  virtual void Initialize(IStatGroup& stat) = 0;
  virtual void Release(IStatGroup& stat) = 0;
  virtual HitResult DealDamage(Actor* attacker, Actor* defender) = 0;
};

// A dealer held by a component: its source follows the "Damage" stat of the group it was
// initialized with, its hit effects run around each hit, and the defender's calculator
// gives the result. A dealer made in code has no effect list and deals plain hits.
class DamageDealer : public BaseDamageDealer {
public:
  // Hits inside hits (reflections, effects that hit back) nest at most this deep; a deeper
  // one is logged and fails, so that no authored loop of dealers runs for ever.
  static constexpr int MaxNesting = 8;

  DamageDealer();
  ~DamageDealer() override;
  DamageDealer(const DamageDealer&) = delete;
  DamageDealer& operator=(const DamageDealer&) = delete;

  // From then on every change of the group's "Damage" stat becomes the source's base
  // (nothing when the group has no such stat).
  void Initialize(IStatGroup& stat) override;
  void Release(IStatGroup& stat) override;
  // FailedResult, with no effect run, for a missing or dead defender or a missing attacker.
  HitResult DealDamage(Actor* attacker, Actor* defender) override;

  actors::DamageSource& DamageSource() { return *source_; }
  const actors::DamageSource& DamageSource() const { return *source_; }
  ITagger& Tagger() { return tagger_; }
  bool ApplyEffect() const { return applyEffect_; }
  void SetApplyEffect(bool apply) { applyEffect_ = apply; }
  Actor* Owner() const { return owner_.Get(); }
  void SetOwner(Actor* owner) { owner_ = owner; }

  // Null for a dealer made in code that was given no effect.
  const std::vector<engine::Ref<BaseDamageEffect>>* DamageEffects() const;
  // Appends unless listed (the list is made on first use).
  void AddEffect(BaseDamageEffect* effect);
  void RemoveEffect(BaseDamageEffect* effect);
  // The other's current value as this base, its type, method, health share and flags, its
  // owner, and each of its effects this one lacks, in their order.
  void CopyData(const DamageDealer& other);
  // The effects are every BaseDamageEffect on this object, in component order, taken at
  // first use (a template's objects get their components after the owner's fields).
  void SetEffectsObject(engine::GameObject* object);

  // Fields of a dealer record: "damage" (the base), "type" ("Physical", "Magic", "Raw"),
  // "method" ("None", "Melee", "Range", "Aoe", "Overtime", "Reflect"), "healthPercentage",
  // "cannotEvade", "cannotHurt", "applyEffect", "tags".
  static void ReadRecord(DamageDealer& dealer, engine::ComponentFields& record);
  // The record under `key` and the effects object under `effectsKey` (an object path).
  static void ReadFields(DamageDealer& dealer, engine::ComponentFields& fields, std::string_view key,
                         std::string_view effectsKey);

private:
  void ResolveEffects() const;
  void RunEffects(HitEffectApplyOrder order, Actor* attacker, Actor* defender);

  // Shared with the stat listener, which must not outlive the dealer's source.
  std::shared_ptr<actors::DamageSource> source_;
  bool applyEffect_ = true;
  mutable std::optional<std::vector<engine::Ref<BaseDamageEffect>>> damageEffects_;
  mutable engine::Ref<engine::GameObject> effectsObject_;
  actors::Tagger tagger_;
  engine::Ref<Actor> owner_;
  Stat::ListenerId damageListener_ = 0;
};

} // namespace actors
