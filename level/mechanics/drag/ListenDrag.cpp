/*
 * Runs the script's templates whenever an actor is selected or deselected, without taking part in
 * the drag. OnExecute subscribes to the actor's input and finishes at once; the handlers stay
 * subscribed after that and do their work until Cancel removes them.
 */
#include "level/mechanics/drag/ListenDrag.h"

#include <utility>

#include "level/commands/motion/MotionSupport.h"

namespace level::mechanics {

ListenDrag::ListenDrag(level::WorldRef world, std::string actorId)
    : world_(std::move(world)), actorId_(std::move(actorId)) {}

std::shared_ptr<level::commands::ICommand> ListenDrag::OnSelect(std::shared_ptr<BaseCommand> command) {
  templates_.SetSelect(*this, std::move(command));
  return shared_from_this();
}

std::shared_ptr<level::commands::ICommand> ListenDrag::OnDeselect(std::shared_ptr<BaseCommand> command) {
  templates_.SetDeselect(*this, std::move(command));
  return shared_from_this();
}

engine::Task<void> ListenDrag::OnExecute() {
  actor_ = RequireActor(world_, actorId_);
  inputHandlers_.Make(SelfAs<ListenDrag>(), &ListenDrag::HandleSelected, &ListenDrag::HandleDeselected);
  inputHandlers_.Add(actor_->Input());
  co_return;
}

// The copy runs detached, since an input handler cannot await it. Unlike
// DragListener::RunSelectTemplate, this removes no hint actor first.
void ListenDrag::HandleSelected() { templates_.SelectCopy().RunFresh(templates_.Select()).Forget(); }

void ListenDrag::HandleDeselected() { templates_.DeselectCopy().RunFresh(templates_.Deselect()).Forget(); }

void ListenDrag::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  // Before the first run there is no actor, so there is nothing to unsubscribe from.
  if (actor_) inputHandlers_.Remove(actor_->Input());
}

} // namespace level::mechanics
