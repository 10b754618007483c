#pragma once

#include <memory>
#include <string>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// Waits until a finger goes down on the actor (its input must be on), then takes the actor
// off the screen: its object goes back to the pool while the world keeps it under its id.
// A plain command whose wait takes no token: a cancel does not stop it. It ends with its
// level all the same, and a tap that comes after the actor was released disposes nothing.
// `complete` stays set: a second run disposes again at its first check.
class Touch : public BaseCommand {
  KELVRA_COMMAND(Touch)

public:
  Touch(level::WorldRef world, std::string touchId);

  const std::string& TouchId() const { return touchId_; }
  bool Complete() const { return complete_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleSelected() { complete_ = true; }
  void HandleDeselected() {}

  std::string touchId_;
  level::WorldRef world_;
  bool complete_ = false;
  InputHandlers inputHandlers_;
};

} // namespace level::mechanics
