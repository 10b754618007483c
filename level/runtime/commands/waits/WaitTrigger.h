#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/commands/waits/ITriggerWorld.h"

namespace level::commands {

// Waits until an actor touches an object of a given name. The contact recorders go on
// the actors when the script calls Add, and stay there; since they keep the latest
// names, a contact made before the run counts at its first test. Not auto-cancelling:
// it stops through its parent or a direct Cancel, and once cancelled every later run
// ends at once as cancelled.
class WaitTrigger : public level::commands::BaseCommand {
  KELVRA_COMMAND(WaitTrigger)

public:
  explicit WaitTrigger(std::shared_ptr<ITriggerWorld> world);
  // Pairs the actor's new recorder with `nameTarget`. An actor the world does not know
  // adds nothing, so the pairs stay aligned.
  std::shared_ptr<WaitTrigger> Add(const std::string& actorId, std::string nameTarget);
  void Cancel() noexcept override;

  // True when some recorder, in the order added, last touched its paired name.
  bool TriggerCondition() const;

  const std::vector<std::shared_ptr<const IContactRecord>>& ColliderChecks() const { return *colliderChecks_; }
  const std::vector<std::string>& NamesTarget() const { return *namesTarget_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  // Shared by clones, like every list a command refers to.
  std::shared_ptr<std::vector<std::shared_ptr<const IContactRecord>>> colliderChecks_;
  std::shared_ptr<std::vector<std::string>> namesTarget_;
  std::shared_ptr<ITriggerWorld> world_;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::commands
