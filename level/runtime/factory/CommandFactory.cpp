/*
 * Builds the commands for flow, timing, level signals, world loading and actors. Each method
 * passes its arguments, and where needed the world reference or a repository from the game
 * context, to MakeCommand and returns the result without keeping it. The waits and signals mostly
 * need no world, so they depend only on their arguments. All methods are const, so building one
 * command leaves the factory unchanged for the next.
 */
#include "level/runtime/factory/CommandFactory.h"

#include "level/mechanics/WorldTriggers.h"

namespace level {

using level::commands::MakeCommand;
namespace cmd = level::commands;
namespace mech = level::mechanics;
namespace signals = level::commands;

// The context is kept as a reference, so copies of the factory share the same GameModels; world
// and worldData are taken by value and moved into place.
CommandFactory::CommandFactory(game::GameModels& context, WorldRef world,
                               std::shared_ptr<const game::WorldData> worldData)
    : context_(context), world_(std::move(world)), worldData_(std::move(worldData)) {}

// ---- Flow and timing

std::shared_ptr<cmd::Sequence> CommandFactory::Sequence() const { return MakeCommand<cmd::AutoCancelSequence>(); }

std::shared_ptr<cmd::WaitAll> CommandFactory::WaitAll() const { return MakeCommand<cmd::WaitAll>(1); }

std::shared_ptr<cmd::WaitAny> CommandFactory::WaitAny() const { return MakeCommand<cmd::WaitAny>(); }

std::shared_ptr<cmd::WaitOne> CommandFactory::WaitOne(std::shared_ptr<level::commands::BaseCommand> command) const {
  return MakeCommand<cmd::WaitOne>(std::move(command));
}

std::shared_ptr<cmd::WaitSecs> CommandFactory::WaitSecs(std::int32_t secs) const {
  return MakeCommand<cmd::WaitSecs>(secs);
}

std::shared_ptr<cmd::WaitMillis> CommandFactory::WaitMillis(std::int32_t ms) const {
  return MakeCommand<cmd::WaitMillis>(ms);
}

std::shared_ptr<cmd::WaitTrigger> CommandFactory::WaitTrigger() const {
  // Every call makes a fresh WorldTriggers over the same world reference, so no two WaitTrigger
  // commands share one through this method.
  return MakeCommand<cmd::WaitTrigger>(std::make_shared<mech::WorldTriggers>(world_));
}

std::shared_ptr<cmd::Repeat> CommandFactory::Repeat() const { return MakeCommand<cmd::Repeat>(); }

std::shared_ptr<cmd::Run> CommandFactory::Run(std::function<void()> action) const {
  return MakeCommand<cmd::Run>(std::move(action));
}

// ---- Level signals

std::shared_ptr<signals::StartPlaying> CommandFactory::StartPlaying() const {
  return MakeCommand<signals::StartPlaying>();
}

std::shared_ptr<signals::StopPlaying> CommandFactory::StopPlaying() const {
  return MakeCommand<signals::StopPlaying>();
}

std::shared_ptr<signals::CompleteLevel> CommandFactory::CompleteLevel() const {
  return MakeCommand<signals::CompleteLevel>();
}

std::shared_ptr<signals::GameOver> CommandFactory::GameOver() const { return MakeCommand<signals::GameOver>(); }

// ---- World and actors

std::shared_ptr<cmd::LoadWorldJson> CommandFactory::LoadWorld(const std::string& worldId) const {
  // The repository goes in as a plain pointer with no ownership, so it must stay alive for as long
  // as the command may use it.
  return MakeCommand<cmd::LoadWorldJson>(world_, worldId, &context_.WorldRepo());
}

std::shared_ptr<cmd::CreateActor> CommandFactory::CreateActor(const std::string& id) const {
  return MakeCommand<cmd::CreateActor>(id, &context_.ActorRepo(), world_);
}

std::shared_ptr<cmd::CreateActor> CommandFactory::CreateActor(const std::string& id,
                                                              const std::optional<std::string>& templateId) const {
  // Tests for a value before reading it, since dereferencing an empty optional is undefined. With
  // id "Box", a templateId of "Crate" gives row "Crate", while "" or none gives row "Box". Both
  // branches are const strings that outlive the call, so the reference binds without a copy.
  const std::string& row = templateId && !templateId->empty() ? *templateId : id;
  return MakeCommand<cmd::CreateActor>(id, row, &context_.ActorRepo(), world_);
}

std::shared_ptr<cmd::RemoveActor> CommandFactory::RemoveActor(const std::string& actorId) const {
  return MakeCommand<cmd::RemoveActor>(world_, actorId);
}

} // namespace level
