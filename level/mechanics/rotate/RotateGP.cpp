/*
 * Turns an actor as a finger circles it and finishes when a registered part touches its partner.
 * AddTrigger must come before the run: it sizes the colliders and stores each pair with its
 * recorder. OnExecute mounts the parts on the actor, hooks the finger handlers and waits on
 * complete_. Physics callbacks fill the records, and the finger updates both turn the actor and
 * read those records, which is how the flag gets set.
 */
#include "level/mechanics/rotate/RotateGP.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level::mechanics {
namespace {

engine::BoxCollider2D& RequireBox(level::IActor& actor) {
  engine::GameObject* object = actor.SceneObject();
  auto* box = object ? object->GetComponent<engine::BoxCollider2D>() : nullptr;
  if (box == nullptr) throw std::runtime_error("Actor " + actor.Id() + " has no box collider");
  return *box;
}

// The signed angle from straight up to `direction`, counter-clockwise positive, -180 to 180.
float AngleFromUp(engine::Vec2 direction) {
  // Straight right (1, 0) gives atan2(-1, 0), which is -90; straight left (-1, 0) gives 90.
  return std::atan2(-direction.x, direction.y) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

RotateGP::RotateGP(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string id,
                   float speed)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), id_(std::move(id)), speed_(speed) {}

std::shared_ptr<RotateGP> RotateGP::AddTrigger(const std::string& idRotate, const std::string& idTrigger,
                                               std::shared_ptr<BaseCommand> cmd, float rotSizeX, float rotSizeY,
                                               float triggerSizeX, float triggerSizeY) {
  auto part = RequireActor(world_, idRotate);
  auto partner = RequireActor(world_, idTrigger);
  // The lookups of both actors and both boxes can throw, so they come before the first change: a
  // failed lookup leaves the lists and colliders as they were.
  engine::BoxCollider2D& partBox = RequireBox(*part);
  engine::BoxCollider2D& partnerBox = RequireBox(*partner);
  commands_.Add(*this, std::move(cmd));
  partBox.SetIsTrigger(true);
  partBox.SetSize({rotSizeX, rotSizeY});
  partnerBox.SetIsTrigger(true);
  partnerBox.SetSize({triggerSizeX, triggerSizeY});
  auto* recorder = part->SceneObject()->AddComponent<ColliderCheckCouple>();
  // The pair shares ownership of the record, so CheckComplete can read it even after the recorder
  // component is gone.
  triggers_.push_back({recorder, recorder->SharedRecord(), part->Transform(), partner});
  return SelfAs<RotateGP>();
}

engine::Task<void> RotateGP::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  actorRotate_ = RequireActor(world_, id_);
  engine::Transform& turned = RequireTransform(*actorRotate_);
  for (TriggerPoint& pair : triggers_) {
    engine::Transform* part = pair.part.Get();
    // A part destroyed since AddTrigger is skipped but keeps its entry, so the indices still match
    // commands_.
    if (part == nullptr) continue;
    part->SetParent(&turned, true);
    engine::Rigidbody2D* body = engine::Rigidbody2D::Ensure(*part->Owner());
    // Dynamic with every motion frozen: two bodies that are not dynamic make no contact.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
    body->SetCollisionDetection(engine::CollisionDetectionMode2D::Continuous);
    body->SetGravityScale(0.0f);
    body->SetLinearDrag(25.0f);
    // The recorder gets its partner only here, so overlaps before the first run are not recorded.
    if (ColliderCheckCouple* handler = pair.handler.Get()) handler->SetCouple(pair.trigger->SceneObject());
  }

  auto self = SelfAs<RotateGP>();
  // The handlers hold a weak pointer so that they don't keep the command alive; `self` does that
  // while the coroutine waits.
  std::weak_ptr<RotateGP> weak = self;
  fingerHandlers_.OnUpdate([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerUpdate(finger);
  });
  fingerHandlers_.OnUp([weak](engine::Finger&) {
    // Forgetting the angle keeps the next touch, which may land anywhere, from turning the actor
    // by the jump between the two places.
    if (auto command = weak.lock()) command->zLast_.reset();
  });
  fingerHandlers_.OnDown([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerDown();
  });

  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  fingerHandlers_.Reset();
  // Left set, the flag would end the next run's wait at once and make HandleFingerUpdate ignore
  // the finger.
  complete_ = false;
}

engine::Task<void> RotateGP::OnUndo() {
  complete_ = false;
  co_return;
}

void RotateGP::HandleFingerDown() {
  if (commandFactory_) RemoveMechanicHint(*commandFactory_).Forget();
}

void RotateGP::HandleFingerUpdate(engine::Finger& finger) {
  if (complete_ || !actorRotate_) return;
  engine::Transform* transform = actorRotate_->Transform();
  if (transform == nullptr) return;
  const engine::Vec3 centre = transform->Position();
  const engine::Vec3 at = finger.GetWorldPosition(centre.z);
  const engine::Vec2 direction = (at.xy() - centre.xy()).Normalized();
  // Scaling by 5 leaves the angle unchanged.
  const float angle = AngleFromUp(direction * 5.0f);
  if (!zLast_) zLast_ = angle; // the first update of a drag does not turn
  // With speed 2 and a local angle of 40, a finger moving from 10 to 25 degrees gives 40 + 15 * 2
  // = 70.
  const float z = transform->LocalEulerAngles().z + (angle - *zLast_) * speed_;
  transform->SetLocalRotation(engine::Quat::Euler(0, 0, z));
  zLast_ = angle;
  CheckComplete();
}

void RotateGP::CheckComplete() {
  if (complete_) return;
  for (std::size_t i = 0; i < triggers_.size(); ++i) {
    if (!triggers_[i].record->isTriggerEnter) continue;
    // Set before the command starts, so any further check returns early and no second pair can
    // fire. The command runs detached; a pair without one still completes the mechanic.
    complete_ = true;
    if (auto command = commands_.At(i)) command->Execute().Forget();
    return;
  }
}

void RotateGP::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  // Dropped here as well as after the wait, so a cancelled run stops following the finger even if
  // OnExecute never gets past that wait.
  fingerHandlers_.Reset();
  complete_ = false;
}

void RotateGP::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  commands_.Visit(visit);
}

void RotateGP::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  commands_.TakeAll(out);
}

} // namespace level::mechanics
