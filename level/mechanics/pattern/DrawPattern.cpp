/*
 * Lets the player draw a line through a set of marks and completes when a stroke has touched them
 * all. OnExecute builds the line actor and one check box per matching world point, then subscribes
 * to finger events and waits on a flag. Each finger update extends the line and ticks off marks;
 * lifting the finger either raises the flag or wipes the stroke for another try. Tutorial actors
 * and the optional brush marker are shown and hidden along the way, and the Add methods that
 * configure them are meant to be chained.
 */
#include "level/mechanics/pattern/DrawPattern.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/ServiceLocator.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/StrokeLine.h"
#include "level/runtime/factory/CommandFactory.h"
#include "services/vibration/IVibrationService.h"

namespace level::mechanics {

namespace {

// Inclusive on every axis: a mark's box has no depth, so only points at its depth count.
bool Holds(const level::Bounds& box, engine::Vec3 p) {
  const engine::Vec3 lo = box.Min(), hi = box.Max();
  return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

} // namespace

DrawPattern::DrawPattern(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world,
                         std::string id, float lineWidth, std::string pointNamePrefix, engine::Vec3 checkBoxSize,
                         engine::Color color)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), lineWidth_(lineWidth),
      pointNamePrefix_(std::move(pointNamePrefix)), checkBoxSize_(checkBoxSize), color_(color),
      lineData_(std::make_shared<const game::ActorData>(std::move(id), "Raw", "", std::vector<std::string>{})),
      vibrationService_(framework::ServiceLocator::GetService<services::IVibrationService>()) {
  // Only reserves room; a stroke may have more points than this.
  points_.reserve(20);
}

std::shared_ptr<DrawPattern> DrawPattern::AddBrushUI(const std::string& idBrush, float brushOffsetX,
                                                     float brushOffsetY) {
  actorBrushUI_ = world_->FindActor(idBrush); // logs an unknown id; no marker then
  brushUIOffsetX_ = brushOffsetX;
  brushUIOffsetY_ = brushOffsetY;
  // Kept in step with the object hidden below, because ShowBrush skips its work when this flag
  // already matches.
  brushUIActive_ = false;
  if (actorBrushUI_ && actorBrushUI_->SceneObject()) actorBrushUI_->SceneObject()->SetActive(false);
  return SelfAs<DrawPattern>();
}

// Shifts the drawn and tested point, not the brush marker. With an offset of (0, 0.5), a finger at
// (2, 1) draws and tests at (2, 1.5), while the marker uses (2, 1) plus its own offset.
std::shared_ptr<DrawPattern> DrawPattern::AddHeaderOffset(float headerOffsetX, float headerOffsetY) {
  headerOffsetX_ = headerOffsetX;
  headerOffsetY_ = headerOffsetY;
  return SelfAs<DrawPattern>();
}

// This one tutorial returns after a delay once the finger lifts; those given to AddIdTut return at
// once.
std::shared_ptr<DrawPattern> DrawPattern::AddTutorial(std::string idTut) {
  idTutorial_ = std::move(idTut);
  return SelfAs<DrawPattern>();
}

std::shared_ptr<DrawPattern> DrawPattern::AddIdTut(std::string idTut) {
  idsTut_.push_back(std::move(idTut));
  return SelfAs<DrawPattern>();
}

engine::Task<void> DrawPattern::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  points_.clear();
  lineActor_ = world_->BuildActor(lineData_->Id(), lineData_);
  engine::Transform& lineTransform = RequireTransform(*lineActor_);
  lineTransform.SetParent(world_->Root(), true);
  engine::LineRenderer* line = AddStrokeLine(*lineTransform.Owner(), lineWidth_, color_, true);
  if (line == nullptr) throw std::runtime_error("DrawPattern: no line on " + lineData_->Id());
  line->SetSortingLayerName("Line");
  line->SetSortingOrder(0);
  lineRenderer_ = line;

  // Rebuilt on each run, so every mark starts unticked.
  bounds_.clear();
  for (const level::WorldPoint& point : world_->FindPoints(pointNamePrefix_))
    bounds_.emplace_back(level::Bounds{point.Position(), checkBoxSize_});

  auto self = SelfAs<DrawPattern>();
  // The handlers are stored in this command, so a strong capture would make it own itself and
  // never be freed. The strong self above lives in the coroutine and keeps the command alive
  // during the wait.
  std::weak_ptr<DrawPattern> weak = self;
  fingerHandlers_.OnDown([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerDown();
  });
  fingerHandlers_.OnUpdate([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerUpdate(finger);
  });
  fingerHandlers_.OnUp([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUp();
  });
  auto wait = engine::WaitForFlag(FlagOf(completeAfterFingerUp_), cancelSource_.Token());
  co_await wait;
  StopVibration(vibrationService_.get());
  fingerHandlers_.Reset();
}

void DrawPattern::ScaleAtOnce(const std::string& id, bool show) {
  auto& commands = show ? showCommands_ : hideCommands_;
  // One command per id and direction is created on first use and run again afterwards. The
  // reference points into the map, so the assignment below fills the stored slot.
  auto& command = commands[id];
  const float scale = show ? 1.0f : 0.0f;
  if (!command) command = commandFactory_->ScaleTransform(id, scale, scale, 0.0f);
  command->Execute().Forget();
}

void DrawPattern::HandleFingerDown() {
  for (const std::string& id : idsTut_) {
    // Ids without an actor in the world are skipped, here and on the finger's lift.
    if (world_->HasActor(id)) ScaleAtOnce(id, false);
  }
  RemoveMechanicHint(*commandFactory_).Forget();
  if (!idTutorial_.empty() && world_->HasActor(idTutorial_)) ScaleAtOnce(idTutorial_, false);
}

void DrawPattern::HandleFingerUpdate(const engine::Finger& finger) {
  engine::LineRenderer* line = lineRenderer_.Get();
  if (line == nullptr) return;
  const engine::Vec3 p = FingerWorldPoint(*world_, finger);
  const engine::Vec2 q(p.x + headerOffsetX_, p.y + headerOffsetY_);
  points_.push_back(q);
  AppendStrokePoint(*line, q);
  if (actorBrushUI_) {
    ShowBrush(true);
    if (engine::Transform* brush = actorBrushUI_->Transform())
      brush->SetPosition(engine::Vec3(p.x + brushUIOffsetX_, p.y + brushUIOffsetY_, 0.0f));
  }
  // A ticked mark stays ticked for the rest of the stroke, so marks may be touched in any order
  // and the line may leave them again.
  for (CheckBoundState& mark : bounds_) {
    if (!mark.Done) mark.Done = Holds(mark.Bounds(), engine::Vec3(q.x, q.y, 0.0f));
  }
  if (vibrationService_) vibrationService_->PlayLoopWeak();
  if (!done_) {
    // With no marks at all this stays true, so the first update already counts the pattern as
    // done.
    bool all = true;
    for (const CheckBoundState& mark : bounds_)
      all = all && mark.Done;
    done_ = all;
  }
}

void DrawPattern::HandleFingerUp() {
  for (const std::string& id : idsTut_) {
    if (world_->HasActor(id)) ScaleAtOnce(id, true);
  }
  if (!idTutorial_.empty() && world_->HasActor(idTutorial_)) ReturnTutorialLater(idTutorial_).Forget();
  // Completion waits for the lift even when the last mark was touched earlier. After a stroke that
  // touched two of three marks, the line is emptied and all three must be touched again.
  if (done_) {
    completeAfterFingerUp_ = true;
  } else {
    if (engine::LineRenderer* line = lineRenderer_.Get()) line->SetPositionCount(0);
    points_.clear();
    for (CheckBoundState& mark : bounds_)
      mark.Done = false;
  }
  StopVibration(vibrationService_.get());
  ShowBrush(false);
}

// The id is taken by value because the coroutine goes on after its caller has returned; self keeps
// the command alive over the delay.
engine::Task<void> DrawPattern::ReturnTutorialLater(std::string id) {
  auto self = SelfAs<DrawPattern>();
  // No token: the return comes after a completion or a cancel too, but not after the level.
  auto wait = engine::Delay(kTutorialReturnMs);
  co_await wait;
  // Checked again because the actor may have been removed during the delay.
  if (!world_->HasActor(id)) co_return;
  auto& command = showCommands_[id];
  if (!command) command = commandFactory_->ScaleTransform(id, 1.0f, 1.0f, 0.0f);
  auto run = command->Execute();
  co_await run;
}

void DrawPattern::ShowBrush(bool show) {
  // Called on every finger update, so the object is switched only when the state changes.
  if (!actorBrushUI_ || brushUIActive_ == show) return;
  brushUIActive_ = show;
  if (engine::GameObject* object = actorBrushUI_->SceneObject()) object->SetActive(show);
}

void DrawPattern::Cancel() noexcept {
  DragListener::Cancel();
  cancelSource_.Cancel();
  // Drops the finger subscriptions here as well, so later touches no longer reach a cancelled
  // command.
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
