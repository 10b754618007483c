#pragma once

#include "actors/health/BaseHealth.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// A count of hits: every damage takes one, every healing gives one, whatever the amount.
class HealthHit : public BaseHealth {
public:
  float CurrentHealth() const override { return currentHealth_; }
  // As Health's, without the event.
  void SetCurrentHealth(float value) override;
  float MaxHealth() const override { return maxHealth_; }
  void SetMaxHealth(float value) override { maxHealth_ = value; }
  bool Invincible() const override { return invincible_; }
  void SetInvincible(bool value) override { invincible_ = value; }
  float HealthPercentage() const override;
  void Damage(float damage, DamageType type) override;
  void Healing(float amount) override;
  void Reset() override;

  // The base's fields and "maxHealth", "currentHealth".
  static void ReadFields(HealthHit& health, engine::ComponentFields& fields);

private:
  float maxHealth_ = 0;
  float currentHealth_ = 0;
};

} // namespace actors
