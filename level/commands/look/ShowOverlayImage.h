#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/core/Event.h"
#include "game/data/SheetRecords.h"
#include "game/repositories/SheetRepository.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Shows the image row's sprite on the overlay actor's OverlayImage and waits for the next
// finger that touches down anywhere (the touch is not consumed). A finger already down
// when the wait starts does not count. The picture stays after the tap. Cancel ends the
// wait at its next test and stops listening at once; the picture stays. An unknown actor,
// an actor without OverlayImage or an unknown image row fails the run. Undo does nothing.
class ShowOverlayImage : public AutoCancelCommand {
  KELVRA_COMMAND(ShowOverlayImage)

public:
  ShowOverlayImage(level::WorldRef world, std::string actorId, std::string imageId,
                   const game::SheetRepository<game::ImageData>* imageResourceRepo)
      : world_(std::move(world)), actorId_(std::move(actorId)), imageId_(std::move(imageId)),
        imageResourceRepo_(imageResourceRepo), listening_(std::make_shared<engine::Subscription>()) {}
  void Cancel() noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  std::string imageId_;
  const game::SheetRepository<game::ImageData>* imageResourceRepo_;
  engine::CancellationTokenSource cancelSource_;
  // The finger-down handler while a run waits.
  std::shared_ptr<engine::Subscription> listening_;
};

} // namespace level::commands
