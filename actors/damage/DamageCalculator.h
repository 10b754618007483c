#pragma once

#include <map>

#include "actors/core/ActorEngines.h"
#include "actors/damage/DamageDealer.h"
#include "actors/damage/HitResult.h"
#include "actors/damage/TemporaryModifier.h"
#include "engine/core/Component.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// The defender's side of a hit: turns a damage source into a result from the two actors'
// stats. Physical hits go through evasion, reflection, block and piercing, criticals,
// armour, melee and range reduction, general reduction, life steal and the hurt roll;
// magic hits use anti-magic and magic penetration; raw hits bypass all of it. Every chance
// is rolled on the shared generator, so a seeded run repeats itself.
class DamageCalculator : public engine::Component, public IDamageCalculator {
public:
  static constexpr float MinDamage = 1;

  DamageCalculator();

  // Immunities set before are lost.
  void Initialize(Actor& actor) override;
  void SetImmuneDamageType(DamageType type, bool immune) override { immuneDict_[type] = immune; }
  void SetImmuneDamageMethod(MethodType method, bool immune) override { immuneMethodDict_[method] = immune; }
  // One never set reads as not immune and is recorded so.
  bool IsImmuneDamageType(DamageType type);
  bool IsImmuneDamageMethod(MethodType method);
  // The tagger is not consulted. A reflected part runs at once through the attacker's own
  // calculator, before this hit's damage is applied.
  HitResult CalculateDamage(Actor& defender, Actor& attacker, DamageSource& source, ITagger& tagger) override;
  void AddAttackerTemporaryModifier(const std::string& statName, const ModifierPtr& mod) override;
  void AddDefenderTemporaryModifier(const std::string& statName, const ModifierPtr& mod) override;

  const TemporaryModifier& AttackerTemporaryModifiers() const { return attackerTempMods_; }
  const TemporaryModifier& DefenderTemporaryModifiers() const { return defenderTempMods_; }
  DamageDealer& ReflectDamageDealer() { return reflectDamageDealer_; }

  // "immuneTypes" and "immuneMethods": lists of names, applied when the actor initializes.
  static void ReadFields(DamageCalculator& calculator, engine::ComponentFields& fields);

private:
  struct Flags {
    bool success = true;
    bool critical = false;
    bool hurt = false;
    bool evade = false;
    bool block = false;
  };

  float CalculatePhysicalDamage(Actor& defender, Actor& attacker, DamageSource& source, Flags& flags);
  float CalculateMagicDamage(Actor& defender, Actor& attacker, DamageSource& source);
  static float CalculateRawDamage(Actor& defender, DamageSource& source);

  std::map<DamageType, bool> immuneDict_;
  std::map<MethodType, bool> immuneMethodDict_;
  TemporaryModifier attackerTempMods_;
  TemporaryModifier defenderTempMods_;
  DamageDealer reflectDamageDealer_;
  std::vector<DamageType> authoredTypes_;
  std::vector<MethodType> authoredMethods_;
};

} // namespace actors
