#pragma once

#include <string>

#include "actors/core/ActorEngines.h"

namespace actors {

// The outcome of one hit, read-only once made.
struct HitResult {
  bool Success = false;
  bool Immune = false;
  bool Critical = false;
  bool LastHit = false;
  bool Hurt = false;
  bool Evade = false;
  bool Block = false;
  float Damage = 0;
  actors::DamageType DamageType = actors::DamageType::Physical;

  static const HitResult FailedResult;
  static const HitResult InvincibleHitResult;

  std::string ToString() const;
};

} // namespace actors
