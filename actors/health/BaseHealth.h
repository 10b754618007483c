#pragma once

#include <array>
#include <memory>

#include "actors/core/ActorEngines.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// What the health components share: the value-changed event, the initialized flag, the
// floor at which damage stops (MinHealth), the lower clamp of every assignment (MinHp),
// shield points per damage type, and listeners for every damage taken.
class BaseHealth : public engine::Component, public IHealth {
public:
  BaseHealth();
  ~BaseHealth() override;

  engine::Subscription SubscribeValueChanged(ValueListener listener) override;
  bool Initialized() const override { return initialized_; }
  void SetInitialized(bool value) override { initialized_ = value; }
  float MinHealth() const override { return minHealthFloor_; }
  void SetMinHealth(float value) override { minHealthFloor_ = value; }
  // The lower clamp of the current value, as authored.
  float MinHp() const { return minHealth_; }
  void SetMinHp(float value) { minHealth_ = value; }

  // Every shield back to 0 and no damage listeners.
  void Initialize() override;
  engine::Subscription SubscribeRecieveDamageEvent(DamageListener listener) override;

  void AddShieldDamageType(DamageType type, float amount);
  void SetShieldDamageType(DamageType type, float amount);
  float GetShieldDamageType(DamageType type) const;
  // The shield of the type takes what it can; the damage left over is returned. An empty
  // shield passes the damage unchanged.
  float DamageShieldDamageType(DamageType type, float damage);

  // "minHealth" (the lower clamp), "invincible", and the derived kinds' own fields.
  static void ReadFields(BaseHealth& health, engine::ComponentFields& fields);

protected:
  void InvokeDamageEvent(float damage, DamageType type);
  void InvokeChangeValue();
  // A current value for the setters: NaN is refused, the rest clamped to
  // [MinHp, maximum]; then 0 and the maximum set the zero and full flags.
  bool Assign(float& current, float value, float max, bool raiseEvent);

  bool invincible_ = false;
  bool isZero_ = false;
  bool isFull_ = false;

private:
  static std::size_t Index(DamageType type);

  float minHealth_ = 0;
  engine::Event<IHealth&> onValueChanged_;
  bool initialized_ = false;
  float minHealthFloor_ = 0;
  std::array<float, 3> shieldDict_{};
  // Replaced by Initialize, which ends every earlier subscription.
  std::shared_ptr<engine::Event<float, DamageType>> onRecieveDamage_;
};

} // namespace actors
