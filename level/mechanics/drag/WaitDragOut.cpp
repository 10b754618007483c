/*
 * Waits on a flag that finger updates set from whether a selected actor's position lies outside a
 * fixed box. OnExecute works out the box, subscribes and then awaits done_, while select and
 * deselect only start the templates. Both the normal end and Cancel take the handlers off.
 */
#include "level/mechanics/drag/WaitDragOut.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::mechanics {

WaitDragOut::WaitDragOut(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world,
                         std::string id, std::string triggerPointName, engine::Vec2 triggerSize,
                         engine::Vec2 offsetTrigger)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), id_(std::move(id)),
      triggerPointName_(std::move(triggerPointName)), triggerSize_(triggerSize), offsetTrigger_(offsetTrigger) {}

engine::Task<void> WaitDragOut::OnExecute() {
  // Cancelled for good: end at once, before anything is subscribed again.
  cancelSource_.Token().ThrowIfCancellationRequested();
  actor_ = RequireActor(world_, id_);
  // Set before the finger handler is added, because HandleFingerUpdate reads it.
  bounds_ = MakeZone(RequirePoint(*world_, triggerPointName_), offsetTrigger_, triggerSize_);

  auto self = SelfAs<WaitDragOut>();
  std::weak_ptr<WaitDragOut> weak = self;
  inputHandlers_.Make(self, &WaitDragOut::HandleSelected, &WaitDragOut::HandleDeselected);
  inputHandlers_.Add(actor_->Input());
  fingerHandlers_.OnUpdate([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUpdate();
  });

  auto wait = engine::WaitForFlag(FlagOf(done_), cancelSource_.Token());
  co_await wait;
  fingerHandlers_.Reset();
  inputHandlers_.Remove(actor_->Input());
}

void WaitDragOut::HandleSelected() { RunSelectTemplate(commandFactory_).Forget(); }

void WaitDragOut::HandleDeselected() { RunDeselectTemplate().Forget(); }

void WaitDragOut::HandleFingerUpdate() {
  // Updates of any finger arrive here, so those that come while the actor is not selected are
  // dropped.
  if (!actor_ || !actor_->Input().IsSelected()) return;
  const engine::Transform* transform = actor_->Transform();
  if (transform == nullptr) return;
  // Only the actor's position counts, not its extent. With a box centred on (0, 0) and sized (4,
  // 2), x = 2 is still inside and x = 2.1 is outside.
  done_ = !ZoneContains(bounds_, transform->Position());
}

void WaitDragOut::Cancel() noexcept {
  DragListener::Cancel();
  cancelSource_.Cancel();
  CancelTemplateCopies();
  fingerHandlers_.Reset();
  if (actor_) inputHandlers_.Remove(actor_->Input());
}

} // namespace level::mechanics
