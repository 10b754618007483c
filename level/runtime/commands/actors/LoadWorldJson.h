#pragma once

#include <memory>
#include <string>

#include "game/repositories/Repositories.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Makes the level's world object under the view root, with an empty "Points", and fills it
// from the level row's layout. Fails (after the repository's log) when no row has the id.
class LoadWorldJson : public level::commands::BaseCommand {
  KELVRA_COMMAND(LoadWorldJson)

public:
  LoadWorldJson(level::WorldRef world, std::string worldId, const game::WorldRepository* worldRepo);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string worldId_;
  const game::WorldRepository* worldRepo_;
};

} // namespace level::commands
