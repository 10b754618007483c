#pragma once

#include "actors/core/Actor.h"
#include "actors/stats/Stat.h"
#include "engine/core/Object.h"

namespace actors {

// Keeps an actor's health maximum equal to its "Hp" stat and its movement speed equal to
// its "MoveSpeed" stat for as long as it lives. Made once the actor's stats are filled; it
// fills the health from "Hp" at once (0 without that stat) and marks it initialized.
class ActorStatBridge {
public:
  explicit ActorStatBridge(Actor& actor);
  // Dispose.
  ~ActorStatBridge();
  ActorStatBridge(const ActorStatBridge&) = delete;
  ActorStatBridge& operator=(const ActorStatBridge&) = delete;

  // The health's reset, then maximum and current health back to "Hp".
  void Reset();
  // Stops following the stats; nothing once the actor is gone.
  void Dispose();

private:
  engine::Ref<Actor> actor_;
  Stat::ListenerId hp_ = 0;
  Stat::ListenerId moveSpeed_ = 0;
  Stat::ListenerId cooldown_ = 0;
};

} // namespace actors
