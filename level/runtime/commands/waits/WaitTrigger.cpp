/*
 * Waits until a contact recorder reports a wanted object name. Add fills two parallel lists,
 * recorders and names, which TriggerCondition walks by index. OnExecute hands that test to
 * WaitUntil, and Cancel signals the source whose token the wait holds.
 */
#include "level/runtime/commands/waits/WaitTrigger.h"

#include <algorithm>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"

namespace level::commands {

WaitTrigger::WaitTrigger(std::shared_ptr<ITriggerWorld> world)
    : colliderChecks_(std::make_shared<std::vector<std::shared_ptr<const IContactRecord>>>()),
      namesTarget_(std::make_shared<std::vector<std::string>>()), world_(std::move(world)) {}

std::shared_ptr<WaitTrigger> WaitTrigger::Add(const std::string& actorId, std::string nameTarget) {
  std::shared_ptr<const IContactRecord> check;
  if (world_) {
    check = world_->AddColliderCheck(actorId);
  } else {
    // No world to look in: the same outcome as an unknown actor.
    engine::Log::Error("Actor id not found: " + actorId);
  }
  if (check) {
    colliderChecks_->push_back(std::move(check));
    namesTarget_->push_back(std::move(nameTarget));
  }
  return SelfAs<WaitTrigger>();
}

void WaitTrigger::Cancel() noexcept {
  BaseCommand::Cancel();
  cancelSource_.Cancel();
}

bool WaitTrigger::TriggerCondition() const {
  const auto& checks = *colliderChecks_;
  const auto& names = *namesTarget_;
  // The shorter list bounds the loop: with 3 recorders and 2 names, only indexes 0 and 1 are read.
  const std::size_t count = std::min(checks.size(), names.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Either kind of contact is enough, and the names must match exactly, case included.
    if (checks[i]->NameCollision() == names[i] || checks[i]->NameTrigger() == names[i]) return true;
  }
  return false;
}

engine::Task<void> WaitTrigger::OnExecute() {
  std::weak_ptr<WaitTrigger> weak = SelfAs<WaitTrigger>();
  auto wait = engine::WaitUntil(
      [weak] {
        // The lock holds the command for the length of one test; once the command is gone, the
        // test answers false.
        auto self = weak.lock();
        return self && self->TriggerCondition();
      },
      cancelSource_.Token());
  co_await wait;
}

engine::Task<void> WaitTrigger::OnUndo() { co_return; }

} // namespace level::commands
