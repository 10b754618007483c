/*
 * Carries out the effects a DamageDealer runs around a hit and holds the two hit events. Several
 * effects act before the hit by queueing temporary modifiers on the defender's calculator; others
 * put a status on the defender, set the damage of a running status or deal a second hit back.
 * AttributeDamageEffect stays outside that path and reacts to HitEvents instead. Each ReadFields
 * first lets its base class read its own fields, then reads what the effect adds.
 */
#include "actors/damage/HitEffects.h"

#include "actors/core/Actor.h"
#include "actors/core/TemplateRecords.h"
#include "actors/stats/StatKey.h"
#include "actors/status/Statuses.h"
#include "engine/templates/ComponentFields.h"

namespace actors {
namespace {

std::vector<ModifierData> ReadModifierList(engine::ComponentFields& fields, std::string_view key) {
  std::vector<ModifierData> list;
  (void)ReadRecords(fields, key, [&](engine::ComponentFields& record) { list.push_back(ModifierData::Read(record)); });
  return list;
}

// With no record under the key the callback does not run and a default ModifierData comes back,
// which is why the effects test the modifier pointer before using it.
ModifierData ReadModifierRecord(engine::ComponentFields& fields, std::string_view key) {
  ModifierData data;
  (void)ReadRecord(fields, key, [&](engine::ComponentFields& record) { data = ModifierData::Read(record); });
  return data;
}

} // namespace

// The local static is built on the first call, so subscribers and raisers share one event whatever
// order the program's files are initialised in.
engine::Event<Actor*, Actor*, DamageSource*, int>& HitEvents::BeforeHit() {
  static engine::Event<Actor*, Actor*, DamageSource*, int> event;
  return event;
}

engine::Event<Actor*, Actor*, float, int>& HitEvents::AfterHit() {
  static engine::Event<Actor*, Actor*, float, int> event;
  return event;
}

// The attacker's modifiers go to the defender's calculator too, because that is the one that works
// out this hit.
void TemporaryAttributeEffect::Queue(Actor& defender) const {
  IDamageCalculator& calculator = defender.DamageCalculator();
  for (const ModifierData& data : AttackerTemp)
    calculator.AddAttackerTemporaryModifier(data.AttributeName(), data.Modifier());
  for (const ModifierData& data : DefenderTemp)
    calculator.AddDefenderTemporaryModifier(data.AttributeName(), data.Modifier());
}

void TemporaryAttributeEffect::Apply(Actor* /*attacker*/, Actor* defender) {
  if (defender) Queue(*defender);
}

void TemporaryAttributeEffect::ReadFields(TemporaryAttributeEffect& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  effect.AttackerTemp = ReadModifierList(fields, "attackerTemp");
  effect.DefenderTemp = ReadModifierList(fields, "defenderTemp");
}

// Health is read before the hit's damage lands, and a defender exactly at the threshold qualifies.
void TempAttributeHealthThreshold::Apply(Actor* /*attacker*/, Actor* defender) {
  if (defender && defender->Health().HealthPercentage() <= HealthPercentageThreshold) Queue(*defender);
}

void TempAttributeHealthThreshold::ReadFields(TempAttributeHealthThreshold& effect, engine::ComponentFields& fields) {
  TemporaryAttributeEffect::ReadFields(effect, fields);
  fields.Read("healthPercentageThreshold", effect.HealthPercentageThreshold);
}

// A use is counted when the modifiers are queued, so a hit that then misses still spends one. With
// MaxUse 2, the first two hits take count_ from 0 to 2 and the third returns early.
void LimitUseTempAttribute::Apply(Actor* /*attacker*/, Actor* defender) {
  if (!defender || count_ >= MaxUse) return;
  ++count_;
  Queue(*defender);
}

void LimitUseTempAttribute::ReadFields(LimitUseTempAttribute& effect, engine::ComponentFields& fields) {
  TemporaryAttributeEffect::ReadFields(effect, fields);
  fields.Read("maxUse", effect.MaxUse);
}

// One modifier is made here and reused by every hit; until Start has run, Apply finds mod_ null
// and does nothing.
void BuffDamageByHealth::Start() { mod_ = std::make_shared<StatModifier>(0.0f, StatModType::Flat, this); }

void BuffDamageByHealth::Apply(Actor* attacker, Actor* defender) {
  if (!attacker || !defender || !mod_) return;
  // Worked out afresh for each hit, and before queueing, from the attacker's current Damage: 200
  // with a share of 0.25 gives a flat 50.
  mod_->SetValue(attacker->Stats().GetValue(StatKey::Damage) * HealthPercentToDamage);
  defender->DamageCalculator().AddAttackerTemporaryModifier(StatKey::Damage, mod_);
}

void BuffDamageByHealth::ReadFields(BuffDamageByHealth& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  fields.Read("healthPercentToDamage", effect.HealthPercentToDamage);
}

void DamageOnDebuffTarget::Apply(Actor* /*attacker*/, Actor* defender) {
  if (defender && Mod) defender->DamageCalculator().AddAttackerTemporaryModifier(StatKey::Damage, Mod);
}

void DamageOnDebuffTarget::ReadFields(DamageOnDebuffTarget& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  effect.Mod = ReadModifierRecord(fields, "mod").Modifier();
}

// A flat 1 lifts even a HurtChance of 0 to 1, which makes the hurt roll certain.
void DamageHurtEffect::Awake() { mod_ = std::make_shared<StatModifier>(1.0f, StatModType::Flat, this); }

void DamageHurtEffect::Apply(Actor* /*attacker*/, Actor* defender) {
  if (!defender || !mod_) return;
  if (RollChance()) defender->DamageCalculator().AddAttackerTemporaryModifier(StatKey::HurtChance, mod_);
}

void DamageHurtEffect::ReadFields(DamageHurtEffect& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
}

void StatusDamageEffect::Apply(Actor* attacker, Actor* defender) {
  if (!attacker || !defender || !RollChance()) return;
  (void)defender->StatusEngine().AddStatus(attacker, StatusPrefab, Forced); // a refusal is an answer
}

void StatusDamageEffect::ReadFields(StatusDamageEffect& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  effect.StatusPrefab = StatusTemplate::Read(fields, "statusPrefab");
  fields.Read("forced", effect.Forced);
}

// The status is added from its template first, then raised. Value reads the current value and
// SetValue writes the base, so with no modifiers a status at 10 and a dealer at 5 end at 15; the
// health shares add up the same way.
void DamageOvertimeEffect::Apply(Actor* attacker, Actor* defender) {
  if (!attacker || !defender || !RollChance()) return;
  BaseStatus* status = defender->StatusEngine().AddStatus(attacker, DotEffect, false);
  auto* dot = dynamic_cast<DamageOvertime*>(status);
  // The cast also accepts classes derived from DamageOvertime; the name check turns away those
  // that report another name.
  if (!dot || dot->ClassName() != DamageOvertime::kName) return;
  DamageSource& theirs = dot->Dealer().DamageSource();
  const DamageSource& mine = damageDealer_.DamageSource();
  theirs.SetValue(theirs.Value() + mine.Value());
  theirs.SetDamageHealthPercentage(theirs.DamageHealthPercentage() + mine.DamageHealthPercentage());
}

void DamageOvertimeEffect::ReadFields(DamageOvertimeEffect& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  DamageDealer::ReadFields(effect.damageDealer_, fields, "damageDealer", "damageEffects");
  effect.DotEffect = StatusTemplate::Read(fields, "dotEffect");
}

// Both actors are ignored and no chance is rolled: the target is the Status handed over
// beforehand. The value replaces that status's damage, where DamageOvertimeEffect adds to it.
void SetDamageOvertimeValue::Apply(Actor* /*attacker*/, Actor* /*defender*/) {
  if (DamageOvertime* status = Status.Get()) status->SetDamage(sourceDamageDealer_.DamageSource().Value());
}

void SetDamageOvertimeValue::ReadFields(SetDamageOvertimeValue& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  DamageDealer::ReadFields(effect.sourceDamageDealer_, fields, "sourceDamageDealer", "sourceDamageEffects");
}

// The roles are swapped: the defender is passed as the attacker and the attacker as the target. A
// null defender needs no check, since DealDamage returns FailedResult for a missing attacker. The
// dealer's base is rewritten before each hit, so Damage 200 with a DamagePercentage of 0.1 sends
// 20, whatever "damage" the record held.
void ReflectDamageToSelf::Apply(Actor* attacker, Actor* defender) {
  if (!attacker || !RollChance()) return;
  damageDealer_.DamageSource().SetValue(attacker->Stats().GetValue(StatKey::Damage) * DamagePercentage);
  (void)damageDealer_.DealDamage(defender, attacker); // the attacker's health tells the outcome
}

void ReflectDamageToSelf::ReadFields(ReflectDamageToSelf& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  fields.Read("damagePercentage", effect.DamagePercentage);
  DamageDealer::ReadFields(effect.damageDealer_, fields, "damageDealer", "damageEffects");
}

// A caller that raises BeforeHit must raise AfterHit with the same attacker, defender and skill
// id, because the modifier is taken off only there. The mod data must not change in between, as
// the removal looks it up by the same name and pointer.
void AttributeDamageEffect::OnEnable() {
  before_ = HitEvents::BeforeHit().Subscribe([this](Actor* attacker, Actor* defender, DamageSource*, int skillId) {
    if (!attacker || attacker != Attacker.Get() || skillId != SkillId || !defender) return;
    if (defenderModData_.Modifier()) {
      defender->Stats().AddModifier(defenderModData_.AttributeName(), defenderModData_.Modifier(), this);
    }
  });
  after_ = HitEvents::AfterHit().Subscribe([this](Actor* attacker, Actor* defender, float, int skillId) {
    if (!attacker || attacker != Attacker.Get() || skillId != SkillId || !defender) return;
    if (defenderModData_.Modifier()) {
      defender->Stats().RemoveModifier(defenderModData_.AttributeName(), defenderModData_.Modifier());
    }
  });
}

// The callbacks capture this, so they are dropped here by assigning empty subscriptions.
void AttributeDamageEffect::OnDisable() {
  before_ = {};
  after_ = {};
}

// Attacker and SkillId are not read from the record and must be set by code; until Attacker is
// set, no event matches.
void AttributeDamageEffect::ReadFields(AttributeDamageEffect& effect, engine::ComponentFields& fields) {
  BaseDamageEffect::ReadFields(effect, fields);
  effect.defenderModData_ = ReadModifierRecord(fields, "defenderModData");
}

} // namespace actors
