/*
 * Turns one hit into a HitResult: invincibility and immunity are tested first, then the formula
 * for the source's type gives a number, which is taken from the defender's health. Temporary
 * modifiers are queued beforehand, applied to the actors' stats inside the physical and magic
 * formulas, and cleared before the damage lands. A physical hit can start a second one through the
 * reflect dealer, which may destroy either actor, so handles are checked after it. Immunities read
 * from the template count only once Initialize has run.
 */
#include "actors/damage/DamageCalculator.h"

#include <string>

#include "actors/core/Actor.h"
#include "actors/core/TemplateRecords.h"
#include "actors/null/NullEngines.h"
#include "actors/stats/StatKey.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/templates/ComponentFields.h"
#include "framework/utils/MathUtils.h"

namespace actors {
namespace {

bool Roll(float chance) { return framework::MathUtils::RandomBoolean(chance); }

// Adds up to a tenth to a hit: a source value of 50 becomes something from 50 to 55.
float Spread() { return engine::Random::Range(1.0f, 1.1f); }

} // namespace

DamageCalculator::DamageCalculator() = default;

void DamageCalculator::Initialize(Actor& /*actor*/) {
  // The Reflect method makes a calculator of this class treat the returned hit as second-hand, so
  // it is not reflected again and two reflecting actors do not bounce one hit forever.
  reflectDamageDealer_.DamageSource().SetMethod(MethodType::Reflect);
  immuneDict_.clear();
  immuneMethodDict_.clear();
  for (DamageType type : authoredTypes_)
    immuneDict_[type] = true;
  for (MethodType method : authoredMethods_)
    immuneMethodDict_[method] = true;
}

// The lookup inserts false for a missing type, which is why this cannot be const.
bool DamageCalculator::IsImmuneDamageType(DamageType type) { return immuneDict_[type]; }

bool DamageCalculator::IsImmuneDamageMethod(MethodType method) { return immuneMethodDict_[method]; }

void DamageCalculator::AddAttackerTemporaryModifier(const std::string& statName, const ModifierPtr& mod) {
  attackerTempMods_.Add(statName, mod);
}

void DamageCalculator::AddDefenderTemporaryModifier(const std::string& statName, const ModifierPtr& mod) {
  defenderTempMods_.Add(statName, mod);
}

HitResult DamageCalculator::CalculateDamage(Actor& defender, Actor& attacker, DamageSource& source,
                                            ITagger& /*tagger*/) {
  if (defender.Health().Invincible()) return HitResult::InvincibleHitResult;
  if (IsImmuneDamageType(source.Type()) || IsImmuneDamageMethod(source.Method())) {
    return HitResult::InvincibleHitResult;
  }
  // The actors are held by handle across the reflected hit, which may end either.
  engine::Ref<Actor> defenderRef(&defender);
  engine::Ref<Actor> attackerRef(&attacker);
  // Only the physical formula is given the flags; the other types keep these starting values in
  // their result.
  Flags flags;
  float damage = 0;
  switch (source.Type()) {
  case DamageType::Raw: damage = CalculateRawDamage(defender, source); break;
  case DamageType::Magic: damage = CalculateMagicDamage(defender, attacker, source); break;
  case DamageType::Physical: damage = CalculatePhysicalDamage(defender, attacker, source, flags); break;
  // A type outside the three above costs one hundredth of the maximum health, 2 points out of 200.
  default: damage = defender.Health().MaxHealth() * 0.01f; break;
  }
  // An actor already gone took its stats with it; its queue is emptied all the same.
  attackerTempMods_.Clear(attackerRef ? attacker.Stats() : NullStatGroup::Shared());
  defenderTempMods_.Clear(defenderRef ? defender.Stats() : NullStatGroup::Shared());
  // Checked after both queues are emptied, so nothing queued for this hit carries over to the
  // next.
  if (!defenderRef) return HitResult::FailedResult;

  bool lastHit = false;
  if (damage > 0) {
    defender.Health().Damage(damage, source.Type());
    // Raising Die here keeps later hits from claiming the same death; DealDamage also turns away a
    // defender that has it set.
    if (!defender.Die && defender.Health().CurrentHealth() <= 0) {
      defender.Die = true;
      lastHit = true;
    }
  }
  return HitResult{flags.success, false,       flags.critical, lastHit,      flags.hurt,
                   flags.evade,   flags.block, damage,         source.Type()};
}

float DamageCalculator::CalculateRawDamage(Actor& defender, DamageSource& source) {
  // The percentage is a fraction: a value of 20 and 0.1 of 300 maximum health give 20 + 30 = 50.
  return source.Value() + defender.Health().MaxHealth() * source.DamageHealthPercentage();
}

float DamageCalculator::CalculatePhysicalDamage(Actor& defender, Actor& attacker, DamageSource& source, Flags& flags) {
  IStatGroup& defence = defender.Stats();
  // Both queues go in before the first stat is read, so that even the evasion roll sees the
  // modifiers.
  defenderTempMods_.Apply(defence);
  attackerTempMods_.Apply(attacker.Stats());
  const MethodType method = source.Method();
  const bool overtime = method == MethodType::Overtime;
  // Second-hand hits cannot be evaded, reflected or critical. Overtime hits also pass block,
  // armour and general reduction, and give no life steal.
  const bool secondHand = overtime || method == MethodType::Reflect;

  if (!source.CannotEvade()) {
    if (Roll(secondHand ? 0.0f : defence.GetValue(StatKey::Evasion, 0))) {
      flags.success = false;
      flags.evade = true;
      return 0;
    }
  }

  const float v = source.Value() * Spread();

  if (!secondHand) {
    // Taken from the spread value before block, criticals and armour: v = 50 with a multiplier of
    // 0.2 sends 10 back.
    const float reflected = v * defence.GetValue(StatKey::ReflectDamageMul, 0);
    if (reflected > 0) {
      reflectDamageDealer_.DamageSource().SetValue(reflected);
      engine::Ref<Actor> attackerRef(&attacker);
      engine::Ref<Actor> defenderRef(&defender);
      (void)reflectDamageDealer_.DealDamage(&defender, &attacker); // its outcome is the attacker's
      // The references would dangle from here on. The zero is not applied to a lost defender,
      // because CalculateDamage checks its own handle.
      if (!attackerRef || !defenderRef) return 0;
    }
  }
  // Read after the reflection, which may change the attacker's stats.
  IStatGroup& attack = attacker.Stats();

  float blocked = 0;
  // Piercing is rolled first, and when it succeeds the block chance is not rolled at all.
  if (!Roll(overtime ? 1.0f : attack.GetValue(StatKey::PiercingArmorChance, 0)) &&
      Roll(defence.GetValue(StatKey::BlockChance, 0))) {
    flags.success = false;
    flags.block = true;
    blocked = v * defence.GetValue(StatKey::BlockReduction, 0);
  }

  flags.critical = Roll(secondHand ? 0.0f : attack.GetValue(StatKey::CritChance, 0));

  const float armour = overtime ? 0.0f : defence.GetValue(StatKey::Armor, 0);
  // ArmorPen 0.25 against 40 armour leaves 30. The clamp keeps penetration above 1 from making
  // armour negative, and negative penetration from raising it.
  const float effectiveArmour = engine::math::Clamp((1 - attack.GetValue(StatKey::ArmorPen, 0)) * armour, 0.0f, armour);

  float x = flags.critical
                ? v * attack.GetValue(StatKey::CritMul, 1.5f) * (1 - defence.GetValue(StatKey::CritDamageReduction, 0))
                : v;
  // Blocked damage comes off after the critical, which therefore multiplies the full value: v =
  // 50, a critical of 1.5 and 20 blocked give 75 - 20 = 55.
  x -= blocked;
  // Armour weighs less the bigger the hit: 100 armour halves a hit of 10 to 5, but takes only a
  // tenth of a hit of 90, leaving 81.
  x = x * (1 - effectiveArmour / (effectiveArmour + 10 * x));

  if (method == MethodType::Range) {
    x = x * (1 - defence.GetValue(StatKey::RangeDamageReduction, 0));
  } else if (method == MethodType::Melee) {
    x = x * (1 - defence.GetValue(StatKey::MeleeDamageReduction, 0));
  }

  // PhysicalDamageReduction is read from the attacker and used as a plain factor, so 1.2 raises
  // the hit by a fifth and the default of 1 changes nothing.
  float e = (overtime ? 1.0f : 1 - defence.GetValue(StatKey::DamageReduction, 0)) *
            attack.GetValue(StatKey::PhysicalDamageReduction, 1) * x;

  // Heals from the hit as it stands here, so neither the health share nor the minimum added below
  // feeds life steal.
  attacker.Health().Healing(overtime ? 0.0f : attack.GetValue(StatKey::LifeStealPercentage, 0) * e);

  // A defender already hurt is not rolled again, otherwise a failed roll would clear the state.
  if (!defender.IsHurt && !source.CannotHurt()) {
    flags.hurt = true;
    defender.IsHurt = Roll(attack.GetValue(StatKey::HurtChance, 0));
  }

  // Added after armour and reductions, so the share of maximum health arrives in full.
  e = e + defender.Health().MaxHealth() * source.DamageHealthPercentage();
  // Below the minimum (NaN too) the hit still counts for one point.
  if (e >= MinDamage) return e;
  return MinDamage;
}

float DamageCalculator::CalculateMagicDamage(Actor& defender, Actor& attacker, DamageSource& source) {
  IStatGroup& defence = defender.Stats();
  defenderTempMods_.Apply(defence);
  const float antimagic = defence.GetValue(StatKey::MagicArmor, 0);
  const float k = 1 - defence.GetValue(StatKey::DamageReduction, 0);
  // A DamageReduction of 1 or more ends the hit at 0, below the floor of 2 that applies at the
  // end.
  if (k <= 0) return 0;

  IStatGroup& attack = attacker.Stats();
  attackerTempMods_.Apply(attack);
  const float hurtChance = attack.GetValue(StatKey::HurtChance, 0);
  const float magicPen = attack.GetValue(StatKey::MagicPen, 0);
  const float magicMul = attack.GetValue(StatKey::MagicalDmgMul, 1);
  const float bossReduction = defence.GetValue(StatKey::BossDamageReduction, 1);

  float x = source.Value() * Spread() * engine::math::Clamp01(1 - magicPen * antimagic) * magicMul;
  // With a HurtChance of 0.3 the two calls together hurt in 1 - 0.7 * 0.7 = 0.51 of hits.
  auto hurtRoll = [&] {
    if (!defender.IsHurt && !source.CannotHurt()) defender.IsHurt = Roll(hurtChance);
  };
  hurtRoll();
  // Both are factors of what remains: 0.5 for bossReduction and a DamageReduction of 0.2 turn 100
  // into 40.
  x = x * bossReduction * k;
  // A defender still not hurt gets a second roll.
  hurtRoll();
  x = x + defender.Health().MaxHealth() * source.DamageHealthPercentage();
  return x > 2 ? x : 2;
}

// Fills only the authored lists; a name given twice does no harm, as Initialize writes them into
// maps.
void DamageCalculator::ReadFields(DamageCalculator& calculator, engine::ComponentFields& fields) {
  std::vector<std::string> names;
  if (ReadTexts(fields, "immuneTypes", names)) {
    for (const std::string& name : names) {
      if (name == "Physical") {
        calculator.authoredTypes_.push_back(DamageType::Physical);
      } else if (name == "Magic") {
        calculator.authoredTypes_.push_back(DamageType::Magic);
      } else if (name == "Raw") {
        calculator.authoredTypes_.push_back(DamageType::Raw);
      } else {
        fields.Warn("damage type '" + name + "' is unknown; it is skipped");
      }
    }
  }
  // The list is reused without mixing: ReadTexts clears it before filling, and on false the loop
  // is not entered.
  if (ReadTexts(fields, "immuneMethods", names)) {
    const std::pair<const char*, MethodType> methods[] = {
        {"None", MethodType::None}, {"Melee", MethodType::Melee},       {"Range", MethodType::Range},
        {"Aoe", MethodType::Aoe},   {"Overtime", MethodType::Overtime}, {"Reflect", MethodType::Reflect}};
    for (const std::string& name : names) {
      bool found = false;
      for (const auto& [text, method] : methods) {
        if (name == text) {
          calculator.authoredMethods_.push_back(method);
          found = true;
        }
      }
      if (!found) fields.Warn("damage method '" + name + "' is unknown; it is skipped");
    }
  }
}

} // namespace actors
