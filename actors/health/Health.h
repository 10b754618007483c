#pragma once

#include "actors/health/BaseHealth.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// Continuous hit points.
class Health : public BaseHealth {
public:
  float CurrentHealth() const override { return currentHealth_; }
  // NaN is ignored; else clamped to [MinHp, maximum], announced, then snapped to exactly 0
  // or the maximum at the ends.
  void SetCurrentHealth(float value) override;
  float MaxHealth() const override { return maxHealth_; }
  // A raise lifts the current value by as much; a cut leaves it. NaN is ignored.
  void SetMaxHealth(float value) override;
  bool Invincible() const override { return invincible_; }
  void SetInvincible(bool value) override { invincible_ = value; }
  // 0 while the maximum is 0.
  float HealthPercentage() const override;
  // Nothing while invincible or at or below MinHealth; else the shield of the type takes
  // its part, the rest lowers the value no further than MinHealth, and the listeners hear
  // the damage as it came.
  void Damage(float damage, DamageType type) override;
  void Healing(float amount) override;
  // Clears the flags; the value stays.
  void Reset() override;
  void Kill();
  bool IsZero() const { return isZero_; }
  bool IsFull() const { return isFull_; }

  // The base's fields and "maxHealth", "currentHealth".
  static void ReadFields(Health& health, engine::ComponentFields& fields);

private:
  float maxHealth_ = 0;
  float currentHealth_ = 0;
};

} // namespace actors
