#pragma once

#include <memory>
#include <string>

#include "game/repositories/SheetRepository.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace game {
class ActorData;
}

namespace level::mechanics {

// Shows a mechanic's hint: builds an actor from the actor-sheet row "Hint" under the world
// root and gives the first text in it the localized text "Hint_" + the hint type. Completes
// at once; a plain command, not cancelled by the level's clean-up.
class ShowMechanicHint : public BaseCommand {
  KELVRA_COMMAND(ShowMechanicHint)

public:
  static constexpr const char* kHintRow = "Hint";

  ShowMechanicHint(level::WorldRef world, const game::SheetRepository<game::ActorData>* actorRepo, std::string actorId,
                   std::string hintType, std::string luaFile);

  const std::string& ActorId() const { return actorId_; }
  const std::string& HintType() const { return hintType_; }
  const std::string& LuaFile() const { return luaFile_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  const game::SheetRepository<game::ActorData>* actorRepo_;
  std::string actorId_;
  std::string hintType_;
  std::string luaFile_; // kept, never read
};

// Restyles and moves the hint that is shown ("MechanicHint"): text and background colours
// (HTML colour texts, "#" and 3, 4, 6 or 8 digits; the background takes `alphaBackground`
// as its alpha), the font size with margins of the same size, the scale, and, unless the
// point name is empty, the screen position over that point. Completes at once.
class EditMechanicHint : public BaseCommand {
  KELVRA_COMMAND(EditMechanicHint)

public:
  EditMechanicHint(level::WorldRef world, float fontSize, float scale, std::string pointName, std::string colorTextHex,
                   std::string colorBackgroundHex, float alphaBackground);

  float FontSize() const { return fontSize_; }
  float Scale() const { return scale_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  float fontSize_;
  float scale_;
  std::string pointName_;
  std::string colorTextHex_;
  std::string colorBackgroundHex_;
  float alphaBackground_;
};

} // namespace level::mechanics
