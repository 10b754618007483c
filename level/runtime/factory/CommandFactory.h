#pragma once

#include "game/context/GameModels.h"
#include "game/data/SheetRecords.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/actors/CreateActor.h"
#include "level/runtime/commands/actors/RemoveActor.h"
#include "level/runtime/commands/flow/Repeat.h"
#include "level/runtime/commands/signals/LevelSignals.h"
#include "level/runtime/commands/waits/WaitAll.h"
#include "level/runtime/commands/waits/WaitAny.h"
#include "level/runtime/commands/waits/WaitMillis.h"
#include "level/runtime/commands/waits/WaitOne.h"
#include "level/runtime/commands/waits/WaitSecs.h"
#include "level/runtime/commands/waits/WaitTrigger.h"
#include "level/runtime/world/LoadWorldJson.h"
#include "level/runtime/world/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace level {

// The whole interface between a level script and the program: one method per command.
// It turns the script's plain arguments into what the commands take and hands them what
// scripts cannot reach (the world, the game's rows). Every method returns a new command,
// neither run nor remembered. Scripts see it as "cmdFactory" (see LevelLuaBindings.h).
//
// Adding a command: declare and define its method here and in CommandFactory.cpp, then
// add one line for the method, and one block for the command class and its chain
// methods, to LevelLuaBindings.cpp. Nothing else is visible to scripts.
class CommandFactory {
public:
  // `context` and `world` outlive the factory; `worldData` is the row of the level the
  // script belongs to (the gameplay scene makes a new factory for every level).
  CommandFactory(game::GameModels& context, std::shared_ptr<World> world,
                 std::shared_ptr<const game::WorldData> worldData);

  game::GameModels& Context() const { return context_; }
  const std::shared_ptr<World>& GetWorld() const { return world_; }
  const std::shared_ptr<const game::WorldData>& WorldData() const { return worldData_; }

  // ---- Flow and timing
  // A self-cancelling sequence.
  std::shared_ptr<quillora::commands::Sequence> Sequence() const;
  std::shared_ptr<quillora::commands::WaitAll> WaitAll() const;
  std::shared_ptr<quillora::commands::WaitAny> WaitAny() const;
  std::shared_ptr<quillora::commands::WaitOne> WaitOne(std::shared_ptr<kelvra::commands::BaseCommand> command) const;
  std::shared_ptr<quillora::commands::WaitSecs> WaitSecs(std::int32_t secs) const;
  std::shared_ptr<quillora::commands::WaitMillis> WaitMillis(std::int32_t ms) const;
  std::shared_ptr<quillora::commands::WaitTrigger> WaitTrigger() const;
  std::shared_ptr<quillora::commands::Repeat> Repeat() const;
  std::shared_ptr<quillora::commands::Run> Run(std::function<void()> action) const;

  // ---- Level signals
  std::shared_ptr<kelvra::commands::StartPlaying> StartPlaying() const;
  std::shared_ptr<kelvra::commands::StopPlaying> StopPlaying() const;
  std::shared_ptr<kelvra::commands::CompleteLevel> CompleteLevel() const;
  std::shared_ptr<kelvra::commands::GameOver> GameOver() const;

  // ---- World and actors
  std::shared_ptr<quillora::commands::LoadWorldJson> LoadWorld(const std::string& worldId) const;
  // The actor `id` from the row `id`.
  std::shared_ptr<quillora::commands::CreateActor> CreateActor(const std::string& id) const;
  // The actor `id` from the row `templateId`; an empty or absent one means the row `id`.
  std::shared_ptr<quillora::commands::CreateActor> CreateActor(const std::string& id,
                                                               const std::optional<std::string>& templateId) const;
  std::shared_ptr<quillora::commands::RemoveActor> RemoveActor(const std::string& actorId) const;

  // ---- Placement, movement, rotation, scale, animation and skins (CommandFactoryMotion.cpp)
  // ---- end of motion

  // ---- Colour, alpha, render order, overlay image, camera, screen fades (CommandFactoryLook.cpp)
  // ---- end of look

  // ---- Sound, vibration, physics, input, rope bridge (CommandFactoryEffect.cpp)
  // ---- end of effect

private:
  game::GameModels& context_;
  std::shared_ptr<World> world_;
  std::shared_ptr<const game::WorldData> worldData_;
};

} // namespace level
