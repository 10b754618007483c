/*
 * Builds the zone, subscribes to finger-down events and suspends the run until the handler raises
 * `complete_`. The handler does the conversion from screen to world at the moment of the tap, so
 * it uses the camera as it stands then, while the zone stays as the start of the run made it.
 */
#include "level/mechanics/touch/TouchArea.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"

namespace level::mechanics {

TouchArea::TouchArea(level::WorldRef world, std::string triggerPointName, engine::Vec2 triggerSize,
                     engine::Vec2 offsetTrigger)
    : world_(std::move(world)), triggerPointName_(std::move(triggerPointName)), triggerSize_(triggerSize),
      offsetTrigger_(offsetTrigger) {}

engine::Task<void> TouchArea::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  // Cleared before the handler is subscribed; otherwise the tap that ended an earlier run would
  // end this one too.
  complete_ = false;
  bounds_ = MakeZone(RequirePoint(*world_, triggerPointName_), offsetTrigger_, triggerSize_);
  auto self = SelfAs<TouchArea>();
  std::weak_ptr<TouchArea> weak = self;
  fingerHandlers_.OnDown([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerDown(finger);
  });
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  fingerHandlers_.Reset();
}

void TouchArea::HandleFingerDown(const engine::Finger& finger) {
  const engine::Vec3 screen(finger.screenPosition.x, finger.screenPosition.y, 0.0f);
  const engine::Camera* camera = world_->Camera();
  // Without a camera the fingers' own conversion is the best there is.
  const engine::Vec3 world = camera ? camera->ScreenToWorldPoint(screen) : finger.GetWorldPosition(0.0f);
  // Raised but not lowered here: a tap outside that follows a hit before the wait wakes does not
  // undo it.
  if (ZoneContains(bounds_, world)) complete_ = true;
}

void TouchArea::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
