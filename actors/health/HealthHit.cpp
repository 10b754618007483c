/*
 * Counts health in whole hits, through the same clamping as the base but without announcing
 * changes. Reset clears the flags and leaves the count.
 */
#include "actors/health/HealthHit.h"

#include <cmath>

#include "engine/templates/ComponentFields.h"

namespace actors {

void HealthHit::SetCurrentHealth(float value) { (void)Assign(currentHealth_, value, maxHealth_, false); }

float HealthHit::HealthPercentage() const { return maxHealth_ != 0 ? currentHealth_ / maxHealth_ : 0.0f; }

// The amount and type are ignored, so shields, MinHealth and the damage listeners play no part: a
// count of 3 goes to 2 whether the damage is 1 or 50.
void HealthHit::Damage(float /*damage*/, DamageType /*type*/) {
  if (invincible_ || currentHealth_ <= 0) return;
  SetCurrentHealth(currentHealth_ - 1);
}

void HealthHit::Healing(float /*amount*/) { SetCurrentHealth(currentHealth_ + 1); }

void HealthHit::Reset() {
  SetInitialized(false);
  isZero_ = false;
  isFull_ = false;
}

void HealthHit::ReadFields(HealthHit& health, engine::ComponentFields& fields) {
  BaseHealth::ReadFields(health, fields);
  fields.Read("maxHealth", health.maxHealth_);
  fields.Read("currentHealth", health.currentHealth_);
}

} // namespace actors
