/*
 * Puts a sprite on an actor's overlay, then suspends until a finger-down event or a cancel ends
 * the wait. OnExecute checks the actor, overlay, repository and row before it touches the picture,
 * so a failed lookup leaves the old one showing. The finger handler and the wait share one flag,
 * while the subscription is held in a member so that Cancel can drop it too.
 */
#include "level/commands/look/ShowOverlayImage.h"

#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "engine/input/Fingers.h"
#include "engine/render/SpriteLoading.h"
#include "level/commands/look/LookSupport.h"
#include "level/commands/look/OverlayImage.h"

namespace level::commands {

void ShowOverlayImage::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  listening_->Reset();
}

engine::Task<void> ShowOverlayImage::OnExecute() {
  auto complete = std::make_shared<bool>(false);
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  OverlayImage* overlay = look::FirstInActor<OverlayImage>(*actor);
  if (overlay == nullptr) throw std::invalid_argument("ShowOverlayImage: actor " + actorId_ + " has no OverlayImage");
  if (imageResourceRepo_ == nullptr) throw std::invalid_argument("ShowOverlayImage: no image rows");
  std::shared_ptr<const game::ImageData> row = imageResourceRepo_->Get(imageId_); // logs an unknown id
  if (!row) throw std::invalid_argument("id not found " + imageId_);

  // Resource paths are confined to the shipped resources; a path naming no sprite shows none.
  std::vector<std::shared_ptr<engine::Sprite>> sprites = engine::LoadSpritesAt(row->ResourcePath());
  overlay->SetImage(sprites.empty() ? nullptr : sprites.front());

  if (engine::Fingers* fingers = engine::Fingers::Current())
    *listening_ = fingers->OnFingerDown.Subscribe([complete](engine::Finger&) { *complete = true; });
  look::CatchingFlagWait wait(complete, cancelSource_.Token());
  const std::exception_ptr unfinished = co_await wait;
  // The wait returns a cancel or fault instead of throwing it, so this line runs on either
  // outcome, before the rethrow.
  listening_->Reset();
  if (unfinished) std::rethrow_exception(unfinished);
}

} // namespace level::commands
