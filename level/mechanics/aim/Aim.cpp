/*
 * Runs the aim-and-fire mechanic from target registration to the end of the picked command. The
 * Add calls must come before the run, as they put a command and a contact record at the same index
 * of two lists. OnExecute starts the arrow's sweep, readies the bullet and waits on complete_. A
 * finger press goes through HandleFingerDown to Fire, which waits out the delay and starts a tween
 * that calls HitCheck on its updates. HitCheck picks a target and runs its command, whose end sets
 * complete_ and lets OnExecute finish.
 */
#include "level/mechanics/aim/Aim.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::mechanics {
namespace {

// The unsigned angle between two directions, in degrees, 0 to 180.
float UnsignedAngle(engine::Vec3 a, engine::Vec3 b) {
  const float lengths = a.Length() * b.Length();
  // A zero vector has no direction, so the angle counts as 0 and the division below is skipped.
  if (lengths <= 0.0f) return 0.0f;
  // Rounding can push the quotient just past 1, for which acos would give NaN.
  const float cosine = std::clamp(engine::Vec3::Dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

// Falls back to the actor's own transform when its graphic has no root.
engine::GameObject& GraphicObject(level::IActor& actor) {
  engine::Transform* root = actor.Graphic().GraphicRoot();
  if (root == nullptr) root = &RequireTransform(actor);
  return *root->Owner();
}

} // namespace

Aim::Aim(level::WorldRef world, std::string aimId, std::string bulletId, std::string arrowPointStart,
         std::string arrowPointEnd, float rotateDuration, float arrowDuration, float rotate, bool activePhysic)
    : world_(std::move(world)), aimId_(std::move(aimId)), bulletId_(std::move(bulletId)),
      arrowPointStart_(std::move(arrowPointStart)), arrowPointEnd_(std::move(arrowPointEnd)),
      rotateDuration_(rotateDuration), arrowDuration_(arrowDuration), rotate_(rotate), activePhysic_(activePhysic) {}

std::shared_ptr<Aim> Aim::AddTrigger(const std::string& actorId, std::shared_ptr<BaseCommand> command,
                                     const std::string& pointNamePrefix) {
  // The command's index here must match the index of the record pushed below, as HitCheck uses one
  // index for both lists.
  listCmd_.Add(*this, std::move(command));
  auto actor = RequireActor(world_, actorId);
  engine::GameObject& object = GraphicObject(*actor);
  const engine::Vec3 actorPosition = RequireTransform(*actor).Position();
  std::vector<engine::Vec2> path;
  for (const WorldPoint& point : world_->FindPoints(pointNamePrefix)) {
    // Corners are stored relative to the actor: a point at (5, 3) with the actor at (2, 1) becomes
    // (3, 2).
    path.push_back(point.LocalPosition().xy() - actorPosition.xy());
  }
  auto* polygon = object.AddComponent<engine::PolygonCollider2D>();
  // Going through zero drops the outlines already there, so path 0 is the only one.
  polygon->SetPathCount(0);
  polygon->SetPathCount(1);
  polygon->SetPath(0, std::move(path));
  listCollider_.push_back(object.AddComponent<ColliderCheck>()->SharedRecord());
  return SelfAs<Aim>();
}

std::shared_ptr<Aim> Aim::AddPlaneTriggerOutRange(const std::string& planeId, float checkboxSizeX, float checkboxSizeY,
                                                  bool isTrigger, std::shared_ptr<BaseCommand> command) {
  listCmd_.Add(*this, std::move(command));
  auto actor = RequireActor(world_, planeId);
  engine::GameObject* object = actor->SceneObject();
  if (object == nullptr) throw std::runtime_error("The catch area " + planeId + " has no object");
  object->SetName(planeId);
  // The box must already be on the object; unlike the bullet's, it is not added when absent.
  auto* box = object->GetComponent<engine::BoxCollider2D>();
  if (box == nullptr) throw std::runtime_error("The catch area " + planeId + " has no box collider");
  box->SetIsTrigger(isTrigger);
  box->SetSize({checkboxSizeX, checkboxSizeY});
  listCollider_.push_back(object->AddComponent<ColliderCheck>()->SharedRecord());
  return SelfAs<Aim>();
}

std::shared_ptr<Aim> Aim::AddAnim(std::shared_ptr<BaseCommand> command) {
  // The check comes before the store, so a command it refuses by throwing leaves animCommand_ as
  // it was. A second call replaces the first command.
  level::commands::CheckCanHold(*this, command.get());
  animCommand_ = std::move(command);
  return SelfAs<Aim>();
}

std::shared_ptr<Aim> Aim::AutoComplete() {
  // OnExecute reads this flag once, so it has to be set before the run reaches that point.
  isAutoComplete_ = true;
  return SelfAs<Aim>();
}

std::shared_ptr<Aim> Aim::SetTimeDelayFire(double milliseconds) {
  timeDelayStartFire_ = milliseconds;
  return SelfAs<Aim>();
}

engine::Task<void> Aim::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  auto aim = RequireActor(world_, aimId_);
  engine::Transform& aimTransform = RequireTransform(*aim);
  // The rotation must be set before Up() is read below, since both sweep angles are measured from
  // the turned up direction.
  aimTransform.SetRotation(engine::Quat::Euler(0, 0, rotate_));
  AimView* view = aim->SceneObject() ? aim->SceneObject()->GetComponentInChildren<AimView>() : nullptr;
  if (view == nullptr || view->GetOrigin() == nullptr) throw std::runtime_error("Aim " + aimId_ + " has no arrow");
  view_ = view;

  const engine::Vec3 position = aimTransform.Position();
  const engine::Vec3 up = aimTransform.Up();
  // The angles carry no sign; both are subtracted from rotate_. With rotate_ 0 and points 30 and
  // 60 degrees away from up, the arrow swings between -30 and -60.
  const float a1 = UnsignedAngle(up, RequirePoint(*world_, arrowPointStart_) - position);
  const float a2 = UnsignedAngle(up, RequirePoint(*world_, arrowPointEnd_) - position);

  engine::Transform* origin = view->GetOrigin();
  // A tween still running on the pivot or its object would fight the new sweep over the rotation,
  // so both are ended before the start angle is set.
  engine::TweenManager::Kill(engine::TweenTarget(origin));
  engine::TweenManager::Kill(engine::TweenTarget(origin->Owner()));
  origin->SetRotation(engine::Quat::Euler(0, 0, rotate_ - a1));
  // Loops without end, so it has to be killed; rotateDuration_ is the time for one way, not for
  // there and back.
  sweep_ = engine::DORotate(origin, {0, 0, rotate_ - a2}, rotateDuration_)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Yoyo);

  auto bullet = RequireActor(world_, bulletId_);
  engine::GameObject& bulletObject = GraphicObject(*bullet);
  // A collider the bullet already has keeps its shape; one is added only when there is none.
  if (bulletObject.GetComponent<engine::BoxCollider2D>() == nullptr) {
    bulletObject.AddComponent<engine::BoxCollider2D>();
  }
  engine::Rigidbody2D* body = engine::Rigidbody2D::Ensure(bulletObject);
  // Without this the bullet would fall while the player is still aiming. HitCheck may turn gravity
  // on again.
  body->SetGravityScale(0.0f);
  rg_ = body;

  auto self = SelfAs<Aim>();
  // The handler is kept in a member of this command, so a strong pointer in it would keep the
  // command alive through itself.
  std::weak_ptr<Aim> weak = self;
  fingerHandlers_.OnDown([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerDown();
  });
  // Fires as a tap would, which also sets fired_, so a later real tap does nothing.
  if (isAutoComplete_) HandleFingerDown();

  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  // Cancel does this same clean-up itself and does not rely on the coroutine getting here.
  fingerHandlers_.Reset();
  StopSweep();
}

void Aim::HandleFingerDown() {
  if (fired_) return;
  // Set before the delay starts, so a second tap during the delay finds it and returns.
  fired_ = true;
  // Not awaited: the animation and the fire delay run side by side.
  if (animCommand_) animCommand_->Execute().Forget();
  // The shared pointer passed in lives in the coroutine's frame and keeps this command alive
  // through the delay.
  Fire(SelfAs<Aim>()).Forget();
}

engine::Task<void> Aim::Fire(std::shared_ptr<Aim> self) {
  // No token, as a cancel leaves a shot under way alone; the level's scope ends this wait
  // when the level goes.
  co_await engine::Delay(timeDelayStartFire_);
  // World, bullet and arrow are looked up afresh because any of them may have gone during the
  // delay; if one has, no flight starts.
  auto world = world_.Lock();
  if (!world) co_return;
  auto bullet = world->FindActor(bulletId_);
  engine::Rigidbody2D* body =
      bullet && bullet->SceneObject() ? bullet->SceneObject()->GetComponentInChildren<engine::Rigidbody2D>() : nullptr;
  AimView* view = view_.Get();
  if (body == nullptr || view == nullptr || view->GetOrigin() == nullptr) co_return;
  // A fast bullet could skip a thin target between physics steps: 100 units in 0.5 s is 4 units a
  // step at 50 steps a second.
  body->SetCollisionDetection(engine::CollisionDetectionMode2D::Continuous);
  body->SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);

  const engine::Vec3 from = view->GetOrigin()->Position();
  const engine::Vec3 target = view->GetTargetPosition();
  const engine::Vec3 direction = engine::Vec3(target.x - from.x, target.y - from.y, target.z).Normalized();
  // With the pivot at (0, 0) and the aim point at (3, 4, 0), the direction is (0.6, 0.8) and the
  // flight ends at (60, 80).
  const engine::Vec2 end(from.x + kFlightDistance * direction.x, from.y + kFlightDistance * direction.y);
  // The tween's callbacks hold this reference instead of the raw pointer, so they do nothing
  // harmful once the body is destroyed.
  engine::Ref<engine::Rigidbody2D> ref(body);
  std::weak_ptr<Aim> weak = self;
  ++shots_;
  flight_ = engine::To<engine::Vec2>([ref] { return ref ? ref->Position() : engine::Vec2{}; },
                                     [ref](engine::Vec2 at) {
                                       if (ref) ref->MovePosition(at);
                                     },
                                     end, arrowDuration_)
                .SetEase(engine::Ease::Linear)
                .SetTarget(engine::TweenTarget(body))
                .OnUpdate([weak] {
                  if (auto command = weak.lock()) command->HitCheck();
                });
  // Hides the arrow for the flight. The sweep itself is stopped later, by OnExecute or Cancel.
  view->Owner()->SetActive(false);
  fingerHandlers_.Reset();
}

// Runs on the flight's updates until one target is picked; checkUpdate_ then shuts it off for
// good.
void Aim::HitCheck() {
  if (checkUpdate_) return;
  // The list's size stands for "none picked". If targets 1 and 2 both report a contact, the loop
  // stops at 1.
  std::size_t picked = listCollider_.size();
  for (std::size_t i = 0; i < listCollider_.size(); ++i) {
    if (listCollider_[i]->isCollisionEnter || listCollider_[i]->isTriggerEnter) {
      picked = i;
      break;
    }
  }
  if (picked == listCollider_.size()) return;
  // A trigger contact lets the bullet fly on, even with activePhysic_ set; a solid one ends the
  // tween, which would otherwise keep moving the body against physics.
  if (activePhysic_ && !listCollider_[picked]->isTriggerEnter) {
    // A real hit: physics takes the bullet over.
    if (auto* physics = engine::Physics2D::Current(); physics && rg_) {
      // The downward pull becomes the body's scale: a gravity y of -9.81 gives 9.81.
      rg_->SetGravityScale(-physics->Gravity3D().y);
    }
    flight_.Kill();
  }
  // Set before the command runs, so a further update cannot start a second one.
  checkUpdate_ = true;
  std::shared_ptr<BaseCommand> command = listCmd_.At(picked);
  // The picked command may outlive this one, so its end callback must not keep this one alive or
  // assume it still exists.
  std::weak_ptr<Aim> weak = SelfAs<Aim>();
  auto done = [weak] {
    if (auto self = weak.lock()) self->complete_ = true;
  };
  if (!command) {
    engine::Log::Error("Aim: the target hit has no command");
    // With nothing to run the mechanic still completes, so the level does not hang on it.
    done();
    return;
  }
  command->Execute().OnDone(done);
}

void Aim::StopSweep() noexcept { sweep_.Kill(); }

// The token ends the wait in OnExecute. The flight tween is left alone, so a bullet already shot
// keeps going.
void Aim::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  fingerHandlers_.Reset();
  StopSweep();
}

void Aim::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  listCmd_.Visit(visit);
  // The visitor gets null here when no animation was added, so it has to accept that.
  visit(animCommand_.get());
}

void Aim::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept { listCmd_.TakeAll(out); }

} // namespace level::mechanics
