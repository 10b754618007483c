/*
 * Defines the two fixed outcomes and writes a hit result as one line of text.
 */
#include "actors/damage/HitResult.h"

#include "framework/utils/InvariantNumber.h"

namespace actors {
namespace {

// There is no default case, so a value outside the three enumerators ends at the last return, as
// "Physical".
std::string_view DamageTypeName(actors::DamageType type) {
  switch (type) {
  case actors::DamageType::Physical: return "Physical";
  case actors::DamageType::Magic: return "Magic";
  case actors::DamageType::Raw: return "Raw";
  }
  return "Physical";
}

} // namespace

const HitResult HitResult::FailedResult{};
// The values follow the field order, Success then Immune, so reordering those fields would change
// this result.
const HitResult HitResult::InvincibleHitResult{false, true};

std::string HitResult::ToString() const {
  using framework::InvariantNumber;
  return "Success: " + InvariantNumber::ToText(Success) + ", Immune: " + InvariantNumber::ToText(Immune) +
         ", Critical: " + InvariantNumber::ToText(Critical) + ", LastHit: " + InvariantNumber::ToText(LastHit) +
         ", Hurt: " + InvariantNumber::ToText(Hurt) + ", Evade: " + InvariantNumber::ToText(Evade) +
         ", Block: " + InvariantNumber::ToText(Block) + ", Damage: " + InvariantNumber::ToText(Damage) +
         ", DamageType: " + std::string(DamageTypeName(DamageType));
}

} // namespace actors
