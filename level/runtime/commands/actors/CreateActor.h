#pragma once

#include <memory>
#include <string>

#include "game/data/SheetRecords.h"
#include "game/repositories/SheetRepository.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Builds an actor from an actor row, registers it in the world and puts it at the origin
// of the world view's root. Fails, after the repository's or the actor factory's error,
// when the row or its builder is missing. Every run builds another actor; a second one
// under a registered id stays in the scene unregistered. Undo does nothing.
class CreateActor : public level::commands::BaseCommand {
  KELVRA_COMMAND(CreateActor)

public:
  // The row that has the actor's own id.
  CreateActor(std::string templateId, const game::SheetRepository<game::ActorData>* actorRepo, level::WorldRef world);
  CreateActor(std::string id, std::string templateId, const game::SheetRepository<game::ActorData>* actorRepo,
              level::WorldRef world);

  // The actor's scene object takes `name`; its id stays.
  std::shared_ptr<CreateActor> SetName(std::string name);
  // Builds a coloured placeholder from the row "Mock", w by h, with an id label.
  std::shared_ptr<CreateActor> Demo(float w, float h);

  const std::string& TemplateId() const { return templateId_; }
  const std::string& Id() const { return id_; }
  const std::string& Name() const { return name_; }
  bool Mock() const { return mock_; }
  float Width() const { return width_; }
  float Height() const { return height_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void DecorateMock(level::IActor& actor, const std::shared_ptr<level::IActor>& shared) const;

  std::string templateId_;
  std::string id_;
  const game::SheetRepository<game::ActorData>* actorRepo_;
  level::WorldRef world_;
  bool mock_ = false;
  float width_ = 0;
  float height_ = 0;
  std::string name_;
};

} // namespace level::commands
