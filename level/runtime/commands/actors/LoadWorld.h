#pragma once

#include <string>

#include "game/repositories/Repositories.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// The level's world from an object template rather than a layout: an instance of the template
// at the level row's template path, from the pool, at the origin, named by the world id and
// made the view root's first child. Fails (after the repository's log) when no row has the id,
// and when the template does not load. Scripts get LoadWorldJson under the name LoadWorld.
class LoadWorld : public level::commands::BaseCommand {
  KELVRA_COMMAND(LoadWorld)

public:
  LoadWorld(level::WorldRef world, std::string worldId, const game::WorldRepository* worldRepo);

  // An empty world `id` under the view root, with its "Points", both at local zero.
  void CreateTemplatePrefab(const std::string& id, const std::string& resourcePath);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string worldId_;
  const game::WorldRepository* worldRepo_;
};

} // namespace level::commands
