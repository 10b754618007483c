#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "game/player/PlayerData.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Waits a start delay, plays an animation, then (when looping) waits `countLoop` of its
// lengths and an end delay. The animation is never stopped. It ignores cancellation: a
// playing animation runs its course even when the level ends.
class PlayAnim : public AutoCancelCommand {
  KELVRA_COMMAND(PlayAnim)

public:
  PlayAnim(level::WorldRef world, std::string actorId, std::string animName, bool loop, std::int32_t countLoop,
           std::int32_t waitStartMs, std::int32_t waitEndMs);

  const std::string& AnimName() const { return animName_; }

protected:
  void TakeOwnCancellation() override { cancellationTokenSource_ = OwnSource(cancellationTokenSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  std::string animName_;
  bool loop_;
  std::int32_t countLoop_;
  std::int32_t waitStartMs_;
  std::int32_t waitEndMs_;
  // Never cancelled: the delays always run to their end.
  engine::CancellationTokenSource cancellationTokenSource_;
};

// Swaps the skin of an actor's graphic and re-applies the running animation to it.
class ChangeSkin : public level::commands::BaseCommand {
  KELVRA_COMMAND(ChangeSkin)

public:
  ChangeSkin(level::WorldRef world, std::string actorId, std::string skinName);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  std::string skinName_;
};

// Changes the player's selected skin in memory only; the next save writes it.
class SetCurrentSkin : public level::commands::BaseCommand {
  KELVRA_COMMAND(SetCurrentSkin)

public:
  SetCurrentSkin(game::PlayerData& playerData, std::string skinId);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  game::PlayerData* playerData_;
  std::string skinId_;
};

} // namespace level::commands
