#pragma once

#include "actors/core/ActorEngines.h"
#include "actors/stats/Stat.h"

namespace actors {

// What one damage dealer sends with every hit: a damage value (a stat, so modifiers can
// raise it), a share of the defender's maximum health, the type and the method, and
// whether the hit can be evaded and can hurt.
class DamageSource {
public:
  DamageSource() = default;
  DamageSource(const DamageSource&) = delete;
  DamageSource& operator=(const DamageSource&) = delete;

  // The stat's current value; setting writes its base.
  float Value() const { return damage_.Value(); }
  void SetValue(float value) { damage_.SetBaseValue(value); }
  void AddModifier(const ModifierPtr& mod) { damage_.AddModifier(mod); }
  void RemoveModifier(const ModifierPtr& mod) { (void)damage_.RemoveModifier(mod); } // absent is fine
  actors::Stat& DamageStat() { return damage_; }

  float DamageHealthPercentage() const { return damageHealthPercentage_; }
  void SetDamageHealthPercentage(float value) { damageHealthPercentage_ = value; }
  DamageType Type() const { return type_; }
  void SetType(DamageType type) { type_ = type; }
  MethodType Method() const { return method_; }
  void SetMethod(MethodType method) { method_ = method; }
  bool CannotEvade() const { return cannotEvade_; }
  void SetCannotEvade(bool value) { cannotEvade_ = value; }
  bool CannotHurt() const { return cannotHurt_; }
  void SetCannotHurt(bool value) { cannotHurt_ = value; }

private:
  actors::Stat damage_;
  float damageHealthPercentage_ = 0;
  DamageType type_ = DamageType::Physical;
  MethodType method_ = MethodType::Melee;
  bool cannotEvade_ = false;
  bool cannotHurt_ = false;
};

} // namespace actors
