/*
 * Moves a resident between idling, sleeping and walking, with each of these states choosing its
 * successor in its own Execute. Enter starts the animation and draws a fresh counter, and Execute
 * uses the counter up and then asks the actor for the next state. Walking also runs the waypoint
 * mover, which Enter resumes and Exit pauses.
 */
#include "mansion/residents/ResidentStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"

namespace mansion {
namespace {

// Residents loop every animation and never restart one that already plays.
void Play(actors::Actor* actor, const std::string& animation) {
  if (actor) actor->AnimationEngine().ChangeAnimation(animation, true, false);
}

// With both limits at their default of 0 the draw is 0, so the state asks to leave at its first
// Execute.
float Draw(float min, float max) { return engine::Random::Range(min, max); }

void ReadDurations(engine::ComponentFields& f, float& min, float& max) {
  (void)f.Read("minDuration", min);
  (void)f.Read("maxDuration", max);
}

} // namespace

void IdleState::Enter() {
  ResidentState::Enter();
  Play(Machine(), idleAnim);
  counter_ = Draw(minDuration, maxDuration);
}

void IdleState::Execute() {
  ResidentState::Execute();
  counter_ -= engine::Time::DeltaTime();
  // With 0.02 left and a frame of 0.03 the counter falls to -0.01 and the stay ends here. The
  // overshoot is not carried over, as the next state draws its own time.
  if (counter_ > 0) return;
  actors::Actor* actor = Machine();
  if (!actor) return;
  // A moveChance of 0.7 gives a walk for draws up to and including 0.7, and a sleep above it.
  if (engine::Random::Value() <= moveChance) {
    actor->ChangeState<MoveWaypointState>();
  } else {
    actor->ChangeState<SleepState>();
  }
}

void IdleState::ReadFields(IdleState& state, engine::ComponentFields& f) {
  (void)f.Read("idleAnim", state.idleAnim);
  ReadDurations(f, state.minDuration, state.maxDuration);
  (void)f.Read("moveChance", state.moveChance);
}

void SleepState::Enter() {
  ResidentState::Enter();
  Play(Machine(), sleepAnim);
  counter_ = Draw(minDuration, maxDuration);
}

void SleepState::Execute() {
  ResidentState::Execute();
  counter_ -= engine::Time::DeltaTime();
  if (counter_ > 0) return;
  if (actors::Actor* actor = Machine()) actor->ChangeState<MoveWaypointState>();
}

void SleepState::ReadFields(SleepState& state, engine::ComponentFields& f) {
  (void)f.Read("sleepAnim", state.sleepAnim);
  ReadDurations(f, state.minDuration, state.maxDuration);
}

// The mover found on the object is kept for later calls; while none is found, the search is
// repeated.
engine::path::WaypointMover* MoveWaypointState::Mover() {
  if (!mover_.Get()) mover_.Set(Owner()->GetComponent<engine::path::WaypointMover>());
  return mover_.Get();
}

void MoveWaypointState::Enter() {
  ResidentState::Enter();
  counter_ = Draw(minDuration, maxDuration);
  if (engine::path::WaypointMover* mover = Mover()) mover->Resume();
  Play(Machine(), walkAnim);
}

void MoveWaypointState::Execute() {
  ResidentState::Execute();
  counter_ -= engine::Time::DeltaTime();
  actors::Actor* actor = Machine();
  if (!actor) return;
  const engine::Vec3 position = actor->GetTransform()->Position();
  // Going from x 3 to x 2.9 makes direction.x negative and turns the picture to 0 degrees; going
  // to 3.1 turns it to 180.
  const engine::Vec3 direction = (position - lastPos_).Normalized();
  if (engine::Transform* graphic = actor->GraphicTransform()) {
    graphic->SetLocalEulerAngles({0, direction.x < 0 ? 0.0f : 180.0f, 0});
  }
  if (counter_ <= 0) actor->ChangeState<IdleState>();
  lastPos_ = position;
}

void MoveWaypointState::Exit() {
  ResidentState::Exit();
  // The pause has no end of its own, so the resident stays put until the next Enter resumes the
  // mover.
  if (engine::path::WaypointMover* mover = Mover()) mover->Pause(engine::path::WaypointMover::Forever);
}

void MoveWaypointState::ReadFields(MoveWaypointState& state, engine::ComponentFields& f) {
  (void)f.Read("walkAnim", state.walkAnim);
  (void)state.mover_.Read(f, "mover");
  ReadDurations(f, state.minDuration, state.maxDuration);
}

void PayRentDueState::Enter() {
  ResidentState::Enter();
  Play(Machine(), anim);
}

void PayRentDueState::ReadFields(PayRentDueState& state, engine::ComponentFields& f) {
  (void)f.Read("anim", state.anim);
}

} // namespace mansion
