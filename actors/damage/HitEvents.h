#pragma once

#include "engine/core/Event.h"

namespace actors {

class Actor;
class DamageSource;

// The two moments of a skill's hit, for the effects that work around a whole skill. They
// are the actor framework's own channel, not keys of the game's event bus, so nothing a
// level script can broadcast reaches them. A caller that deals a skill's hit raises
// BeforeHit before it and AfterHit after it.
struct HitEvents {
  // "begincal": attacker, defender, source, skill id.
  static engine::Event<Actor*, Actor*, DamageSource*, int>& BeforeHit();
  // "damresult": attacker, defender, damage, skill id.
  static engine::Event<Actor*, Actor*, float, int>& AfterHit();
};

} // namespace actors
