#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

class Actor;

enum class HitEffectApplyOrder : std::int32_t { Before = 0, After = 1 };

// Something a damage dealer runs around each hit: Before effects before the calculation,
// After effects after a successful one. The dealer does not roll the chance; the effects
// that use it roll it themselves.
class BaseDamageEffect : public engine::Component {
public:
  float Chance() const { return chance_; }
  void SetChance(float chance) { chance_ = chance; }

  virtual HitEffectApplyOrder ApplyOrder() const = 0;
  // Either actor may be missing (gone); effects that need both then do nothing.
  virtual void Apply(Actor* attacker, Actor* defender) = 0;

  // "chance" (1).
  static void ReadFields(BaseDamageEffect& effect, engine::ComponentFields& fields);

protected:
  // A roll of the chance on the shared generator.
  bool RollChance() const;

private:
  float chance_ = 1;
};

} // namespace actors
