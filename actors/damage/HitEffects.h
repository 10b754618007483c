#pragma once

#include <memory>
#include <vector>

#include "actors/damage/BaseDamageEffect.h"
#include "actors/damage/DamageDealer.h"
#include "actors/damage/HitEvents.h"
#include "actors/stats/ModifierData.h"
#include "actors/status/StatusTemplate.h"
#include "actors/status/Statuses.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// Queues modifiers on the defender's calculator for the coming calculation: the attacker's
// list on the attacker's side, then the defender's on the defender's.
class TemporaryAttributeEffect : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  void Apply(Actor* attacker, Actor* defender) override;

  std::vector<ModifierData> AttackerTemp;
  std::vector<ModifierData> DefenderTemp;

  // "chance", "attackerTemp", "defenderTemp" (lists of modifier records).
  static void ReadFields(TemporaryAttributeEffect& effect, engine::ComponentFields& fields);

protected:
  void Queue(Actor& defender) const;
};

// The same, only against a defender at or below a share of its health.
class TempAttributeHealthThreshold : public TemporaryAttributeEffect {
public:
  void Apply(Actor* attacker, Actor* defender) override;
  float HealthPercentageThreshold = 0;
  // TemporaryAttributeEffect's fields and "healthPercentageThreshold".
  static void ReadFields(TempAttributeHealthThreshold& effect, engine::ComponentFields& fields);
};

// The same for the first `MaxUse` hits, until Reset.
class LimitUseTempAttribute : public TemporaryAttributeEffect {
public:
  void Apply(Actor* attacker, Actor* defender) override;
  void Reset() { count_ = 0; }
  int Count() const { return count_; }
  int MaxUse = 1;
  // TemporaryAttributeEffect's fields and "maxUse".
  static void ReadFields(LimitUseTempAttribute& effect, engine::ComponentFields& fields);

private:
  int count_ = 0;
};

// Raises the attacker's "Damage" for the hit by a share of itself.
class BuffDamageByHealth : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  void Apply(Actor* attacker, Actor* defender) override;
  float HealthPercentToDamage = 0;
  static void ReadFields(BuffDamageByHealth& effect, engine::ComponentFields& fields);

protected:
  void Start() override;

private:
  ModifierPtr mod_;
};

// A fixed "Damage" modifier for the attacker on every hit.
class DamageOnDebuffTarget : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  void Apply(Actor* attacker, Actor* defender) override;
  ModifierPtr Mod;
  // "chance", "mod" (a modifier record without an attribute).
  static void ReadFields(DamageOnDebuffTarget& effect, engine::ComponentFields& fields);
};

// On a roll of its chance, a sure hurt roll for the hit (when the attacker has
// "HurtChance").
class DamageHurtEffect : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  void Apply(Actor* attacker, Actor* defender) override;
  static void ReadFields(DamageHurtEffect& effect, engine::ComponentFields& fields);

protected:
  void Awake() override;

private:
  ModifierPtr mod_;
};

// On a roll of its chance, a status on the defender, applied by the attacker; it lands
// even when the hit then misses.
class StatusDamageEffect : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  void Apply(Actor* attacker, Actor* defender) override;
  StatusTemplate StatusPrefab;
  bool Forced = false;
  // "chance", "statusPrefab" (template path), "forced".
  static void ReadFields(StatusDamageEffect& effect, engine::ComponentFields& fields);
};

// On a roll of its chance, a damage-over-time status on the defender, raised by this
// dealer's numbers. A status only refreshed is not raised.
class DamageOvertimeEffect : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  void Apply(Actor* attacker, Actor* defender) override;
  DamageDealer& Dealer() { return damageDealer_; }
  StatusTemplate DotEffect;
  // "chance", "damageDealer" (a dealer record), "dotEffect" (template path).
  static void ReadFields(DamageOvertimeEffect& effect, engine::ComponentFields& fields);

private:
  DamageDealer damageDealer_;
};

// Sets a damage-over-time status's damage per second to a dealer's current value.
class SetDamageOvertimeValue : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  // Nothing until a status is given.
  void Apply(Actor* attacker, Actor* defender) override;
  DamageDealer& SourceDealer() { return sourceDamageDealer_; }
  engine::Ref<DamageOvertime> Status;
  // "chance", "sourceDamageDealer" (a dealer record).
  static void ReadFields(SetDamageOvertimeValue& effect, engine::ComponentFields& fields);

private:
  DamageDealer sourceDamageDealer_;
};

// After a successful hit, on a roll of its chance: the attacker hits itself through this
// dealer with a share of its own "Damage".
class ReflectDamageToSelf : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::After; }
  void Apply(Actor* attacker, Actor* defender) override;
  DamageDealer& Dealer() { return damageDealer_; }
  float DamagePercentage = 0;
  // "chance", "damagePercentage", "damageDealer" (a dealer record).
  static void ReadFields(ReflectDamageToSelf& effect, engine::ComponentFields& fields);

private:
  DamageDealer damageDealer_;
};

// While enabled, gives the defender of its attacker's skill a modifier from BeforeHit to
// AfterHit (HitEvents). Apply does nothing.
class AttributeDamageEffect : public BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return HitEffectApplyOrder::Before; }
  void Apply(Actor* /*attacker*/, Actor* /*defender*/) override {}
  const ModifierData& ModData() const { return defenderModData_; }
  void SetModData(ModifierData data) { defenderModData_ = std::move(data); }
  engine::Ref<Actor> Attacker;
  int SkillId = 0;
  // "defenderModData" (a modifier record).
  static void ReadFields(AttributeDamageEffect& effect, engine::ComponentFields& fields);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  ModifierData defenderModData_;
  engine::Subscription before_;
  engine::Subscription after_;
};

} // namespace actors
