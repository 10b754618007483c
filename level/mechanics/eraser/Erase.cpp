/*
 * Lets a finger rub a cover away, and judges progress by striking boxes off a grid rather than by
 * looking at what was drawn. OnExecute builds the eraser, splits the area, lays the cover and
 * subscribes to the finger events. Finger updates move the brush and remove the boxes it meets;
 * once none is left doneErase_ is set, and the next finger up turns that into complete_, which the
 * run awaits.
 */
#include "level/mechanics/eraser/Erase.h"

#include <algorithm>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level::mechanics {

namespace {

// The first renderer on an active object, the object itself first, then its descendants
// depth first; renderers are what draws (every draw source is one).
engine::Component* FirstRenderer(engine::GameObject& object) {
  // An inactive object ends the search for its whole branch, since its descendants cannot be
  // active in the hierarchy either.
  if (!object.ActiveInHierarchy()) return nullptr;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    engine::Component* component = object.ComponentAt(i);
    if (component && component->Enabled() && dynamic_cast<engine::IDrawSource*>(component)) return component;
  }
  engine::Transform* transform = object.GetTransform();
  for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
    if (engine::Component* found = FirstRenderer(*transform->GetChild(i)->Owner())) return found;
  }
  return nullptr;
}

} // namespace

Erase::Erase(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string actorId,
             float brushRadius, std::string triggerPointName, engine::Vec3 triggerSize, int numBoxX, int numBoxY)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), brushRadius_(brushRadius),
      triggerPointName_(std::move(triggerPointName)), triggerSize_(triggerSize), numBoxX_(numBoxX), numBoxY_(numBoxY),
      eraserData_(std::make_shared<const game::ActorData>(std::move(actorId), "Eraser", kTemplatePath,
                                                          std::vector<std::string>{})) {}

std::shared_ptr<Erase> Erase::AddBrushUI(const std::string& id, float brushOffsetX, float brushOffsetY) {
  brushUI_ = world_->FindActor(id); // logs an unknown id; no marker then
  brushOffsetX_ = brushOffsetX;
  brushOffsetY_ = brushOffsetY;
  // Has to agree with the hidden object below: ShowBrush does nothing when the flag already has
  // the wanted value.
  brushUIActive_ = false;
  if (brushUI_ && brushUI_->SceneObject()) brushUI_->SceneObject()->SetActive(false);
  return SelfAs<Erase>();
}

// Shifts the point that erases, apart from the marker's own offset. With the finger at (1, 1), a
// header offset of (0, 2) and a brush offset of (0, 3), the rubbing happens at (1, 3) and the
// marker heads for (1, 4).
std::shared_ptr<Erase> Erase::AddHeaderOffset(float headerOffsetX, float headerOffsetY) {
  headerOffsetX_ = headerOffsetX;
  headerOffsetY_ = headerOffsetY;
  return SelfAs<Erase>();
}

std::shared_ptr<Erase> Erase::Active4Trigger() {
  is4Trigger_ = true;
  return SelfAs<Erase>();
}

engine::Task<void> Erase::OnExecute() {
  // Checked before BuildActor, so a run that is already cancelled creates no eraser.
  cancelSource_.Token().ThrowIfCancellationRequested();
  eraserActor_ = world_->BuildActor(eraserData_->Id(), eraserData_);
  engine::Transform& root = RequireTransform(*eraserActor_);
  Eraser* eraser = root.Owner()->GetComponentInChildren<Eraser>(true);
  if (eraser == nullptr)
    throw std::runtime_error(std::string("Erase: the template ") + kTemplatePath + " has no Eraser");
  eraser_ = eraser;
  eraser->Init();
  eraser->SetBrushSize(brushRadius_);
  eraser->CopyCamera(world_->Camera());
  root.SetParent(world_->Root(), true);

  const engine::Vec3 p = RequirePoint(*world_, triggerPointName_);
  splitBounds_.clear();
  // A count of zero or less leaves the grid empty and avoids the division. The first finger update
  // that reaches the grid test then sets doneErase_ at once.
  if (numBoxX_ > 0 && numBoxY_ > 0) {
    splitBounds_.reserve(static_cast<std::size_t>(numBoxX_) * static_cast<std::size_t>(numBoxY_));
    const float w = triggerSize_.x / static_cast<float>(numBoxX_);
    const float h = triggerSize_.y / static_cast<float>(numBoxY_);
    for (int i = 0; i < numBoxX_; ++i) {
      for (int j = 0; j < numBoxY_; ++j) {
        // Centres sit half a box in from the edge: for p.x = 0, a width of 6 and 3 boxes, w is 2
        // and the centres are -2, 0 and 2. In depth a box runs from -triggerSize_.z to 0, so its
        // face lies at z = 0, where the flat brush box is tested.
        const engine::Vec3 centre(p.x - triggerSize_.x / 2 + w * (static_cast<float>(i) + 0.5f),
                                  p.y - triggerSize_.y / 2 + h * (static_cast<float>(j) + 0.5f), -triggerSize_.z / 2);
        splitBounds_.push_back(level::Bounds{centre, engine::Vec3(w, h, triggerSize_.z)});
      }
    }
  }
  // The cover lies over the area the rules split.
  eraser->CoverArea(p.xy(), triggerSize_.xy());

  auto self = SelfAs<Erase>();
  std::weak_ptr<Erase> weak = self;
  fingerHandlers_.OnDown([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerDown(finger);
  });
  fingerHandlers_.OnUp([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUp();
  });
  fingerHandlers_.OnUpdate([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerUpdate(finger);
  });
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  if (engine::GameObject* object = eraserActor_->SceneObject()) {
    if (engine::Component* renderer = FirstRenderer(*object)) renderer->SetEnabled(false);
  }
  fingerHandlers_.Reset();
}

// Without the eraser or its camera the finger's own world position is used. Only a finger down can
// need that, as HandleFingerUpdate returns earlier in that case.
engine::Vec3 Erase::DrawingPoint(const engine::Finger& finger) const {
  const Eraser* eraser = eraser_.Get();
  const engine::Camera* camera = eraser ? eraser->MaskCamera() : nullptr;
  const engine::Vec3 screen(finger.screenPosition.x, finger.screenPosition.y, 0.0f);
  return camera ? camera->ScreenToWorldPoint(screen) : finger.GetWorldPosition(0.0f);
}

void Erase::HandleFingerDown(const engine::Finger& finger) {
  const engine::Vec3 p = DrawingPoint(finger);
  if (brushUI_) {
    // Placed directly, without the trailing, so that a new stroke does not begin with the marker
    // travelling from where the last one ended.
    if (engine::Transform* marker = brushUI_->Transform()) marker->SetPosition(engine::Vec3(p.x, p.y, 0.0f));
  }
  if (Eraser* eraser = eraser_.Get()) eraser->SetActiveBrush(true);
  RemoveMechanicHint(*commandFactory_).Forget();
}

void Erase::HandleFingerUpdate(const engine::Finger& finger) {
  Eraser* eraser = eraser_.Get();
  if (eraser == nullptr || eraser->MaskCamera() == nullptr) return;
  const engine::Vec3 p = DrawingPoint(finger);
  const engine::Vec2 q(p.x + headerOffsetX_, p.y + headerOffsetY_);
  // One unit in front of the drawing camera, as a brush it draws would stand.
  eraser->SetBrushPosition(engine::Vec3(q.x, q.y, p.z + 1.0f));
  if (brushUI_) {
    ShowBrush(true);
    if (engine::Transform* marker = brushUI_->Transform()) {
      const engine::Vec3 target(p.x + brushOffsetX_, p.y + brushOffsetY_, 0.0f);
      const engine::Vec3 from = marker->Position();
      const float step = kBrushUISpeed * engine::Time::DeltaTime();
      const float distance = engine::Vec3::Distance(from, target);
      // Moves by at most one step and lands on the target when it is near enough. At a frame time
      // of 0.02 s the step is 1.2: from 3 units away it covers 0.4 of the way, from 1 unit away it
      // arrives. The division is not reached with a distance of zero.
      marker->SetPosition(distance <= step || distance <= 0.0f ? target : from + (target - from) * (step / distance));
    }
  }
  // A square with sides of twice the radius, so its corners reach further than a circle of that
  // radius would. It uses the point with the header offset, not the marker's position.
  const level::Bounds brush{engine::Vec3(q.x, q.y, 0.0f), engine::Vec3(2 * brushRadius_, 2 * brushRadius_, 0.0f)};
  // Runs from the back because erase shifts only the later boxes, which have been tested already.
  // The test before the decrement also keeps the unsigned index from wrapping below zero.
  for (std::size_t i = splitBounds_.size(); i-- > 0;) {
    if (splitBounds_[i].Intersects(brush)) splitBounds_.erase(splitBounds_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (splitBounds_.empty()) doneErase_ = true;
}

void Erase::HandleFingerUp() {
  if (Eraser* eraser = eraser_.Get()) {
    eraser->SetActiveBrush(false);
    eraser->CopyCamera(world_->Camera());
  }
  ShowBrush(false);
  // Completion waits for a release, so a stroke that clears the last box is not cut off while the
  // finger is still down. A release before that leaves the remaining boxes for the next stroke.
  if (doneErase_) complete_ = true;
}

void Erase::ShowBrush(bool show) {
  // Updates ask for the marker again and again; the object is switched only when the state
  // changes.
  if (!brushUI_ || brushUIActive_ == show) return;
  brushUIActive_ = show;
  if (engine::GameObject* object = brushUI_->SceneObject()) object->SetActive(show);
}

void Erase::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  // Ends the wait in OnExecute. The finger handlers then go at once, so later touches no longer
  // reach the grid.
  cancelSource_.Cancel();
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
