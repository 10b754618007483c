#pragma once

// The four states of a resident. Each draws how long it lasts when it is entered, a
// uniform random float in [minDuration, maxDuration] on the engine's shared generator, and
// counts it down by the scaled frame time; a stay ends at the first step whose counter is
// at or below 0. Idle goes on to a walk (a unit draw at most moveChance) or a sleep, a
// sleep to a walk, a walk to idle; paying rent never ends by itself.

#include <string>

#include "actors/core/Actor.h"
#include "engine/core/Math.h"
#include "engine/path/WaypointMover.h"
#include "engine/templates/AuthoredComponent.h"
#include "framework/state/State.h"

namespace engine {
class ComponentFields;
}

namespace mansion {

using ResidentState = framework::TypedState<actors::Actor>;

// Stands still playing idleAnim.
class IdleState : public ResidentState {
public:
  std::string idleAnim;
  float minDuration = 0;
  float maxDuration = 0;
  float moveChance = 0;

  float MinDuration() const { return minDuration; }
  void SetMinDuration(float seconds) { minDuration = seconds; }
  float MaxDuration() const { return maxDuration; }
  void SetMaxDuration(float seconds) { maxDuration = seconds; }
  float Counter() const { return counter_; }

  void Enter() override;
  void Execute() override;

  // "idleAnim", "minDuration", "maxDuration", "moveChance".
  static void ReadFields(IdleState& state, engine::ComponentFields& fields);

private:
  float counter_ = 0;
};

// Plays sleepAnim.
class SleepState : public ResidentState {
public:
  std::string sleepAnim;
  float minDuration = 0;
  float maxDuration = 0;

  float Counter() const { return counter_; }

  void Enter() override;
  void Execute() override;

  // "sleepAnim", "minDuration", "maxDuration".
  static void ReadFields(SleepState& state, engine::ComponentFields& fields);

private:
  float counter_ = 0;
};

// Lets the mover walk the path while playing walkAnim, turning the picture to the side it
// moves to: 0 degrees about y while the position's x fell since the last step, else 180
// (standing still included). The mover is paused again on leaving.
class MoveWaypointState : public ResidentState {
public:
  std::string walkAnim;
  float minDuration = 0;
  float maxDuration = 0;

  // The template's mover; else the one on the resident's object.
  engine::path::WaypointMover* Mover();
  void SetMover(engine::path::WaypointMover* mover) { mover_.Set(mover); }
  float Counter() const { return counter_; }
  engine::Vec3 LastPosition() const { return lastPos_; }

  void Enter() override;
  void Execute() override;
  void Exit() override;

  // "walkAnim", "mover" (object path), "minDuration", "maxDuration".
  static void ReadFields(MoveWaypointState& state, engine::ComponentFields& fields);

private:
  engine::AuthoredComponent<engine::path::WaypointMover> mover_;
  float counter_ = 0;
  engine::Vec3 lastPos_{};
};

// Plays anim (the rent-paying renter) until something else changes the state.
class PayRentDueState : public ResidentState {
public:
  std::string anim;

  void Enter() override;

  // "anim".
  static void ReadFields(PayRentDueState& state, engine::ComponentFields& fields);
};

} // namespace mansion
