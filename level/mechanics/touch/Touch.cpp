#include "level/mechanics/touch/Touch.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/ActorLife.h"

namespace level::mechanics {

Touch::Touch(level::WorldRef world, std::string touchId) : touchId_(std::move(touchId)), world_(std::move(world)) {}

engine::Task<void> Touch::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, touchId_);
  auto self = SelfAs<Touch>();
  inputHandlers_.Make(self, &Touch::HandleSelected, &Touch::HandleDeselected);
  inputHandlers_.Add(actor->Input());
  // Without a token, as the mechanic is made: only its level's end stops it.
  auto wait = engine::WaitForFlag(FlagOf(complete_), engine::CancellationToken());
  co_await wait;
  inputHandlers_.Remove(actor->Input());
  if (StillInLevel(world_, actor)) actor->Dispose();
}

} // namespace level::mechanics
