/*
 * Turns each finger stroke into a line with an edge collider and decides when the command is over.
 * The Add and Limit calls set flags and conditions first; OnExecute then builds the container
 * actor, subscribes to the fingers and sleeps until complete_ is set. A finger down creates a
 * stroke object, each update adds a point to its line and collider, and a release may ask for game
 * over or finish the run. The abComplete_ flag chooses who may set complete_: the release, or the
 * conditions.
 */
#include "level/mechanics/physicsdraw/DrawPhysics.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/ServiceLocator.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/StrokeLine.h"
#include "level/runtime/commands/CommandNesting.h"
#include "level/runtime/factory/CommandFactory.h"
#include "services/vibration/IVibrationService.h"

namespace level::mechanics {

DrawPhysics::DrawPhysics(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world,
                         std::string id, float lineWidth, engine::Color color)
    : world_(std::move(world)), lineWidth_(lineWidth), color_(color),
      lineData_(std::make_shared<const game::ActorData>(std::move(id), "Raw", "", std::vector<std::string>{})),
      vibrationService_(framework::ServiceLocator::GetService<services::IVibrationService>()),
      commandFactory_(std::move(commandFactory)) {
  points_.reserve(20);
}

std::shared_ptr<DrawPhysics> DrawPhysics::AddWaitComplete(std::shared_ptr<BaseCommand> condition,
                                                          std::shared_ptr<BaseCommand> cmdCompleted) {
  return AddCondition(std::move(condition), std::move(cmdCompleted));
}

std::shared_ptr<DrawPhysics> DrawPhysics::AddWaitFailed(std::shared_ptr<BaseCommand> condition,
                                                        std::shared_ptr<BaseCommand> cmdFailed) {
  return AddCondition(std::move(condition), std::move(cmdFailed));
}

std::shared_ptr<DrawPhysics> DrawPhysics::AddCondition(std::shared_ptr<BaseCommand> condition,
                                                       std::shared_ptr<BaseCommand> command) {
  // A null condition is refused because nothing could ever complete it; the hook and the start
  // below both dereference it.
  if (!condition) throw std::invalid_argument("DrawPhysics: a condition must be a command");
  // Both checked before either is kept.
  level::commands::CheckCanHold(*this, condition.get());
  level::commands::CheckCanHold(*this, command.get());
  // The hook finds the command at `at + 1`, so these two Adds must stay next to each other and in
  // this order.
  const std::size_t at = held_.Add(*this, condition);
  held_.Add(*this, command);
  // From here on a release no longer finishes the run; HandleFingerUp leaves that to
  // ConditionCompleted.
  abComplete_ = true;
  // A strong pointer in the hook would close a ring: this mechanic holds the condition, and the
  // condition holds its hook.
  std::weak_ptr<DrawPhysics> weak = SelfAs<DrawPhysics>();
  // Hooked before the start, so a condition that completes at once is seen. The command is
  // reached through this mechanic, which holds it: the hook keeps nothing alive.
  condition->OnComplete([weak, at] {
    if (auto self = weak.lock()) self->ConditionCompleted(self->held_.Get(at + 1));
  });
  // This may finish before the mechanic itself runs. OnExecute does not clear complete_, so the
  // result is kept for its wait.
  condition->Execute().Forget();
  return SelfAs<DrawPhysics>();
}

void DrawPhysics::ConditionCompleted(const std::shared_ptr<BaseCommand>& command) {
  // The first condition wins: once a win has been recorded, a failure condition that completes
  // later runs nothing.
  if (complete_) return;
  // The command is started, not awaited, so the mechanic can finish while it still runs. With a
  // null command the mechanic just completes.
  if (command) command->Execute().Forget();
  complete_ = true;
}

std::shared_ptr<DrawPhysics> DrawPhysics::LimitedLine(int count) {
  // With LimitedLine(3) the third finger down brings the count to 0 and the third release asks for
  // game over.
  limitedLineCount_ = count;
  hasLimitedLineCount_ = true;
  return SelfAs<DrawPhysics>();
}

std::shared_ptr<DrawPhysics> DrawPhysics::AddRigidbody2D(bool kinematic) {
  // Read at each finger down, so it shapes only strokes begun after this call.
  kinemetic_ = kinematic;
  hasRigidbody_ = true;
  return SelfAs<DrawPhysics>();
}

// The held conditions and commands have to be passed on both here and in TakeChildren, or a walk
// over the children would miss them.
void DrawPhysics::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  DragListener::VisitChildren(visit);
  held_.Visit(visit);
}

void DrawPhysics::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  DragListener::TakeChildren(out);
  held_.TakeAll(out);
}

engine::Task<void> DrawPhysics::OnExecute() {
  // Checked before the build, so a run already cancelled leaves no container behind.
  cancelSource_.Token().ThrowIfCancellationRequested();
  lineActor_ = world_->BuildActor(lineData_->Id(), lineData_);
  RequireTransform(*lineActor_).SetParent(world_->Root(), true);
  fingersDown_.clear();

  auto self = SelfAs<DrawPhysics>();
  // The handlers are stored in a member, so they capture a weak pointer; `self` keeps the command
  // alive while the coroutine is suspended.
  std::weak_ptr<DrawPhysics> weak = self;
  fingerHandlers_.OnDown([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerDown(finger);
  });
  fingerHandlers_.OnUpdate([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerUpdate(finger);
  });
  fingerHandlers_.OnUp([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerUp(finger);
  });
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  fingerHandlers_.Reset();
}

void DrawPhysics::HandleFingerDown(const engine::Finger& finger) {
  // Noted before the early return below, so the release counts even when no stroke could be made.
  fingersDown_.insert(finger.index);
  RemoveMechanicHint(*commandFactory_).Forget();
  engine::Transform* container = lineActor_ ? lineActor_->Transform() : nullptr;
  if (container == nullptr) return;
  engine::GameObject* stroke = container->Owner()->GetScene()->CreateGameObject(lineData_->Id() + "Child");
  stroke->GetTransform()->SetParent(container, true);
  // With a rigid body the line must follow its object; a world-space line would stay where it was
  // drawn while the body moved.
  lineRenderer_ = AddStrokeLine(*stroke, lineWidth_, color_, !hasRigidbody_);
  if (hasRigidbody_) {
    if (auto* body = stroke->AddComponent<engine::Rigidbody2D>()) {
      body->SetIsKinematic(kinemetic_);
      body->SetSharedMaterial(engine::PhysicsMaterial2D::Create(kMaterialName, 0.0f, 0.0f));
    }
  }
  // Off until the stroke has two points: its default edge would stand in the way.
  auto* collider = stroke->AddComponent<engine::EdgeCollider2D>();
  if (collider) collider->SetEnabled(false);
  edgeCollider2D_ = collider;
  // Points() therefore shows the latest stroke only; earlier ones live on in their own lines and
  // colliders.
  points_ = std::vector<engine::Vec2>();
  points_.reserve(20);
  if (hasLimitedLineCount_) --limitedLineCount_;
}

void DrawPhysics::HandleFingerUpdate(const engine::Finger& finger) {
  engine::LineRenderer* line = lineRenderer_.Get();
  if (line == nullptr) return; // no stroke begun yet
  const engine::Vec3 p = FingerWorldPoint(*world_, finger);
  const engine::Vec2 point(p.x, p.y);
  // The collider takes the whole list each time, while the line is given just the newest point.
  points_.push_back(point);
  AppendStrokePoint(*line, point);
  if (points_.size() > 1) {
    if (engine::EdgeCollider2D* collider = edgeCollider2D_.Get()) {
      // Near points are merged where the shapes are built.
      if (collider->SetPoints(points_)) collider->SetEnabled(true);
    }
  }
  if (vibrationService_) vibrationService_->PlayLoopWeak();
}

void DrawPhysics::HandleFingerUp(const engine::Finger& finger) {
  // A finger already down when the run began drew nothing: its release is not a stroke.
  if (fingersDown_.erase(finger.index) == 0) return;
  StopVibration(vibrationService_.get());
  // The flag keeps later releases from asking again while the count stays at or below 0.
  if (hasLimitedLineCount_ && limitedLineCount_ <= 0 && !askedForGameOver_) {
    askedForGameOver_ = true;
    commandFactory_->GameOver()->Execute().Forget();
  }
  if (!abComplete_) complete_ = true;
}

// Cancelling the source ends the wait in OnExecute; the handlers are dropped here too, so no
// further finger begins a stroke.
void DrawPhysics::Cancel() noexcept {
  DragListener::Cancel();
  cancelSource_.Cancel();
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
