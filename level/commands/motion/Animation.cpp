/*
 * Plays animations in timed stages and changes skins. PlayAnim awaits delays computed from its
 * settings instead of listening for the animation's end. ChangeSkin alters an actor in the world,
 * while SetCurrentSkin writes only the selected id and touches no actor.
 */
#include "level/commands/motion/Animation.h"

#include <cmath>
#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::commands {

PlayAnim::PlayAnim(level::WorldRef world, std::string actorId, std::string animName, bool loop, std::int32_t countLoop,
                   std::int32_t waitStartMs, std::int32_t waitEndMs)
    : world_(std::move(world)), actorId_(std::move(actorId)), animName_(std::move(animName)), loop_(loop),
      countLoop_(countLoop), waitStartMs_(waitStartMs), waitEndMs_(waitEndMs) {}

engine::Task<void> PlayAnim::OnExecute() {
  auto startWait = engine::Delay(static_cast<double>(waitStartMs_), cancellationTokenSource_.Token());
  co_await startWait;

  // Looked up after the start delay, so the actor need not exist until then, and one removed
  // meanwhile fails the run.
  auto actor = RequireActor(world_, actorId_);
  level::IAnimator& animator = actor->Animator();
  animator.PlayAnimation(animName_, loop_);
  // Without looping the animation's length is not waited for, and the end delay starts right after
  // the play call.
  if (loop_) {
    // Whole milliseconds below the float product.
    const float loops = animator.GetDuration(animName_) * static_cast<float>(countLoop_) * 1000.0f;
    // Stops infinity and NaN before they reach the delay.
    if (!std::isfinite(loops)) throw std::out_of_range("Loop time of " + animName_ + " is not a number");
    // A length of 1.25 with 3 loops gives 1.25 * 3 * 1000 = 3750 ms; a product of 333.5 is cut to
    // 333.
    auto loopWait = engine::Delay(std::trunc(static_cast<double>(loops)), cancellationTokenSource_.Token());
    co_await loopWait;
  }

  auto endWait = engine::Delay(static_cast<double>(waitEndMs_), cancellationTokenSource_.Token());
  co_await endWait;
}

ChangeSkin::ChangeSkin(level::WorldRef world, std::string actorId, std::string skinName)
    : world_(std::move(world)), actorId_(std::move(actorId)), skinName_(std::move(skinName)) {}

engine::Task<void> ChangeSkin::OnExecute() {
  auto actor = RequireActor(world_, actorId_);
  actor->Graphic().ChangeSkin(skinName_);
  // The running animation is applied to the new skin now, not at the next update.
  actor->Animator().Refresh();
  co_return;
}

// Only the address is kept, so the player data must outlive the command.
SetCurrentSkin::SetCurrentSkin(game::PlayerData& playerData, std::string skinId)
    : playerData_(&playerData), skinId_(std::move(skinId)) {}

engine::Task<void> SetCurrentSkin::OnExecute() {
  playerData_->SelectedSkinId = skinId_;
  co_return;
}

} // namespace level::commands
