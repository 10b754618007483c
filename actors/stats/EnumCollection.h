#pragma once

#include <array>

#include "actors/core/ActorEngines.h"

namespace actors {

struct EnumCollection {
  // Every damage type, in value order.
  static constexpr std::array<DamageType, 3> DamageTypes = {DamageType::Physical, DamageType::Magic, DamageType::Raw};
};

} // namespace actors
