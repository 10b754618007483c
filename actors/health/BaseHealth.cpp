/*
 * Keeps the state that the health components share and the one path by which they assign a value.
 * Derived setters pass their own current value to Assign, which clamps it, may announce it, and
 * updates the zero and full flags. Shields are held per damage type and are spent only when a
 * derived class calls DamageShieldDamageType.
 */
#include "actors/health/BaseHealth.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/templates/ComponentFields.h"

namespace actors {

// The event exists from construction, so subscribing before Initialize works, though Initialize
// then ends that subscription.
BaseHealth::BaseHealth() : onRecieveDamage_(std::make_shared<engine::Event<float, DamageType>>()) {}

BaseHealth::~BaseHealth() = default;

// A value outside the three slots falls back to slot 0, so for example 7 shares the shield of type
// 0 instead of reading past the array.
std::size_t BaseHealth::Index(DamageType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < 3 ? index : 0;
}

engine::Subscription BaseHealth::SubscribeValueChanged(ValueListener listener) {
  return onValueChanged_.Subscribe(std::move(listener));
}

// Listeners for value changes are left in place; only the damage listeners and shields start over.
void BaseHealth::Initialize() {
  shieldDict_.fill(0);
  onRecieveDamage_ = std::make_shared<engine::Event<float, DamageType>>();
}

engine::Subscription BaseHealth::SubscribeRecieveDamageEvent(DamageListener listener) {
  return onRecieveDamage_->Subscribe(std::move(listener));
}

void BaseHealth::AddShieldDamageType(DamageType type, float amount) { shieldDict_[Index(type)] += amount; }

void BaseHealth::SetShieldDamageType(DamageType type, float amount) { shieldDict_[Index(type)] = amount; }

float BaseHealth::GetShieldDamageType(DamageType type) const { return shieldDict_[Index(type)]; }

// A shield of 30 hit by 20 keeps 10 and returns 0. A shield of 10 hit by 25 is emptied and returns
// 15. Damage equal to the shield empties it and returns 0.
float BaseHealth::DamageShieldDamageType(DamageType type, float damage) {
  float& shield = shieldDict_[Index(type)];
  if (shield <= 0) return damage;
  if (damage < shield) {
    shield -= damage;
    return 0;
  }
  const float left = damage - shield;
  shield = 0;
  return left;
}

void BaseHealth::InvokeDamageEvent(float damage, DamageType type) {
  // A listener may start the list over; the one running stays alive until it returns.
  const auto listeners = onRecieveDamage_;
  listeners->Invoke(damage, type);
}

void BaseHealth::InvokeChangeValue() { onValueChanged_.Invoke(*this); }

bool BaseHealth::Assign(float& current, float value, float max, bool raiseEvent) {
  if (std::isnan(value)) return false;
  current = engine::math::Clamp(value, minHealth_, max);
  // Listeners run before the flags are updated and the ends are snapped. With a lower clamp of -5,
  // a value of -3 is announced as -3 and then stored as 0.
  if (raiseEvent) InvokeChangeValue();
  if (current <= 0) {
    current = 0;
    isZero_ = true;
  } else if (current >= max) {
    current = max;
    isFull_ = true;
  } else {
    isZero_ = false;
    isFull_ = false;
  }
  return true;
}

void BaseHealth::ReadFields(BaseHealth& health, engine::ComponentFields& fields) {
  fields.Read("minHealth", health.minHealth_);
  fields.Read("invincible", health.invincible_);
}

} // namespace actors
