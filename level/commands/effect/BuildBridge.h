#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/data/SheetRecords.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Spans a rope bridge between two actors: builds the actor `id` from the "RopeBridge"
// template through the "Bridge" builder, pins its rope to both actors and moves the rope
// under the world root where it lives on by itself; the actor's object goes under the root
// as well, so both leave with the level. Both ends are looked up first, so an unknown one
// fails the run with nothing built. Ends at once; undo does nothing.
class BuildBridge : public level::commands::BaseCommand {
  KELVRA_COMMAND(BuildBridge)

public:
  static constexpr const char* kBuilderType = "Bridge";
  static constexpr const char* kTemplatePath = "RopeBridge";

  // A colour text the parser refuses gives transparent black.
  BuildBridge(level::WorldRef world, const std::string& id, std::string start, std::string end,
              const std::string& colorHex, std::int32_t segmentLength);

  const std::shared_ptr<const game::ActorData>& ActorData() const { return actorData_; }
  engine::Color Color() const { return color_; }
  const std::string& Start() const { return start_; }
  const std::string& End() const { return end_; }
  std::int32_t SegmentLength() const { return segmentLength_; }
  const std::shared_ptr<level::IActor>& Actor() const { return actor_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::shared_ptr<const game::ActorData> actorData_;
  engine::Color color_;
  std::string start_;
  std::string end_;
  std::int32_t segmentLength_;
  std::shared_ptr<level::IActor> actor_;
  std::shared_ptr<level::IActor> startPoint_;
  std::shared_ptr<level::IActor> endPoint_;
};

} // namespace level::commands
