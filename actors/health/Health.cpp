/*
 * Hit points that change by amounts. Damage, healing, killing and raises of the maximum all go
 * through SetCurrentHealth, so each assignment is clamped and announced in the same way.
 */
#include "actors/health/Health.h"

#include <cmath>

#include "engine/templates/ComponentFields.h"

namespace actors {

void Health::SetCurrentHealth(float value) { (void)Assign(currentHealth_, value, maxHealth_, true); }

void Health::SetMaxHealth(float value) {
  if (std::isnan(value)) return;
  const float previous = maxHealth_;
  maxHealth_ = value;
  // The new maximum must be stored first, since the assignment clamps to it. Raising 100 to 150
  // takes a current value of 40 to 90.
  if (value > previous) SetCurrentHealth(currentHealth_ + (value - previous));
}

float Health::HealthPercentage() const { return maxHealth_ != 0 ? currentHealth_ / maxHealth_ : 0.0f; }

void Health::Damage(float damage, DamageType type) {
  if (invincible_) return;
  if (currentHealth_ <= MinHealth()) return;
  const float left = DamageShieldDamageType(type, damage);
  // With 50 points and a shield of 20, damage of 30 leaves 40, while the damage listeners are told
  // 30. The value is assigned and announced even when the shield took everything.
  SetCurrentHealth(std::fmax(currentHealth_ - left, MinHealth()));
  InvokeDamageEvent(damage, type);
}

void Health::Healing(float amount) { SetCurrentHealth(currentHealth_ + amount); }

void Health::Reset() {
  SetInitialized(false);
  isZero_ = false;
  isFull_ = false;
}

// Ignores invincibility, shields and MinHealth, but the lower clamp MinHp still applies.
void Health::Kill() { SetCurrentHealth(0); }

void Health::ReadFields(Health& health, engine::ComponentFields& fields) {
  BaseHealth::ReadFields(health, fields);
  fields.Read("maxHealth", health.maxHealth_);
  fields.Read("currentHealth", health.currentHealth_);
}

} // namespace actors
