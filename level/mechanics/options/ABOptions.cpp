/*
 * Runs a choice between options by wiring commands to the buttons of a panel actor. Add collects
 * the button ids and commands beforehand; OnExecute clears any hint, finds the panel, unlocks it,
 * binds the pairs and then waits on a cancellation token. From there the button views drive
 * everything, calling back only to lock the panel.
 */
#include "level/mechanics/options/ABOptions.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GraphicRaycaster.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/mechanics/options/ABOptionsView.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level::mechanics {

ABOptions::ABOptions(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string id)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), id_(std::move(id)) {}

// Ids and commands sit in two lists matched by index, so both must grow together. Returning the
// command itself lets a script chain its Add calls.
std::shared_ptr<ABOptions> ABOptions::Add(const std::string& idButton, std::shared_ptr<BaseCommand> baseCommand) {
  cmds_.Add(*this, std::move(baseCommand));
  idsButton_.push_back(idButton);
  return SelfAs<ABOptions>();
}

engine::Task<void> ABOptions::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  if (commandFactory_) {
    auto removal = RemoveMechanicHint(*commandFactory_);
    co_await removal;
  }
  auto actor = RequireActor(world_, id_);
  engine::Transform& transform = RequireTransform(*actor);
  if (engine::Transform* root = world_->Root()) transform.SetParent(root, true);
  engine::GameObject* object = transform.Owner();
  auto* view = object->GetComponentInChildren<ABOptionsView>(true);
  if (view == nullptr) throw std::runtime_error("ABOptions: " + id_ + " has no option panel");
  engine::Ref<engine::ui::GraphicRaycaster> raycaster(
      object->GetComponentInChildren<engine::ui::GraphicRaycaster>(true));
  // A panel locked by an earlier round takes touches again.
  if (raycaster) raycaster->SetEnabled(true);
  // The view keeps this function after the binding is done, so it holds a Ref and checks it at
  // each press instead of keeping a raw pointer to the raycaster.
  auto lock = [raycaster] {
    if (engine::ui::GraphicRaycaster* live = raycaster.Get()) live->SetEnabled(false);
  };
  for (std::size_t i = 0; i < cmds_.Size(); ++i)
    view->AddButton(idsButton_[i], cmds_.At(i), lock);
  // Held across the wait so that the command, whose flag and token source the wait uses, stays
  // alive until it ends.
  auto self = SelfAs<ABOptions>();
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
}

void ABOptions::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  // Cancels the token that OnExecute waits on.
  cancelSource_.Cancel();
}

void ABOptions::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  cmds_.Visit(visit);
}

void ABOptions::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  cmds_.TakeAll(out);
}

} // namespace level::mechanics
