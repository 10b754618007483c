#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// Waits, testing once a frame, until no other registered actor's graphic bounds meet the
// actor's (boxes that only touch meet). Every actor counts, shown or not, whatever its
// kind: one without a graphic has an empty box at the origin. Holds no flag: each run
// tests afresh.
class WaitReveal : public AutoCancelCommand {
  KELVRA_COMMAND(WaitReveal)

public:
  WaitReveal(level::WorldRef world, std::string actorId);
  void Cancel() noexcept override;

  const std::string& ActorId() const { return actorId_; }
  // The test itself, for the actor now registered under the id.
  bool Revealed() const;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  static bool Revealed(level::World& world, level::IActor& actor);

  level::WorldRef world_;
  std::string actorId_;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::mechanics
