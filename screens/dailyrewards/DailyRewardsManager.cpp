/*
 * Keeps the timing of the daily rewards around one flag in the player data, IsShowDailyRewards.
 * ShowUI sets it, UpdateTimeDailyRewardsClaim clears it after a long enough break, and the
 * countdown shows the screen only while it is clear. The countdown runs as a routine that does not
 * touch the manager: it works on references it checks again after its wait, and on a token that
 * CancleCountDown and the destructor cancel.
 */
#include "screens/dailyrewards/DailyRewardsManager.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "game/config/SheetConfig.h"
#include "screens/common/Routines.h"
#include "screens/dailyrewards/DailyRewardsPresenter.h"

namespace screens {
namespace {

// A key without a value reads as 0, which makes either time limit below zero seconds long.
float ConfigFloat(const game::GameContext& context, const char* key) {
  auto value = context.ConfigRepository().GetValue(key);
  return value ? value->Float() : 0;
}

std::int64_t SecondsSince(engine::UtcTime start) {
  return std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::UtcNow() - start).count();
}

framework::BaseScenePresenter<>* AsScenePresenter(engine::Component* component) {
  return dynamic_cast<framework::BaseScenePresenter<>*>(component);
}

} // namespace

// The token source exists from the start because CancleCountDown, which the destructor also calls,
// uses it without a null check.
DailyRewardsManager::DailyRewardsManager(game::GameContext& context, framework::BaseScenePresenter<>& scenePresenter)
    : context_(context), scenePresenter_(&scenePresenter),
      cancellationTokenSource_(std::make_unique<engine::CancellationTokenSource>()) {}

DailyRewardsManager::~DailyRewardsManager() { CancleCountDown(); }

bool DailyRewardsManager::HasScreen() const {
  framework::BaseScenePresenter<>* scenePresenter = AsScenePresenter(scenePresenter_.Get());
  return scenePresenter && scenePresenter->HasViewPresenter<DailyRewardsPresenter>();
}

void DailyRewardsManager::ShowUI() {
  game::PlayerData& player = context_.PlayerData();
  if (player.IsShowDailyRewards || !HasScreen()) return;
  player.IsShowDailyRewards = true;
  static_cast<void>(context_.SaveManager().Save()); // the manager logs a failure and keeps the last save
}

void DailyRewardsManager::CancleCountDown() { cancellationTokenSource_->Cancel(); }

void DailyRewardsManager::ShowDailyRewardsFirstTime() {
  // A new source per start, so an earlier CancleCountDown does not end this countdown.
  cancellationTokenSource_ = std::make_unique<engine::CancellationTokenSource>();
  StartRoutine(
      CountDown(scenePresenter_, engine::Ref<game::GameContext>(&context_), cancellationTokenSource_->Token()));
}

engine::Task<void> DailyRewardsManager::CountDown(engine::Ref<engine::Component> scenePresenter,
                                                  engine::Ref<game::GameContext> context,
                                                  engine::CancellationToken token) {
  if (!context) co_return;
  const double minutes = ConfigFloat(*context, game::ConfigKey::TimeFirstClaimDailyRewards);
  const std::int64_t countdown = engine::math::ToIntClamped(minutes * 60.0);
  // A lost context ends the wait too, or the check would read through a null reference. With 1.5
  // minutes in the sheet the wait lasts until 90 whole seconds have passed.
  co_await engine::WaitUntil(
      [context, countdown] { return !context || SecondsSince(context->timeStartForDailyFirstRewards) >= countdown; },
      token);
  if (token.IsCancellationRequested() || !context) co_return;
  framework::BaseScenePresenter<>* presenter = AsScenePresenter(scenePresenter.Get());
  if (!presenter || !presenter->HasViewPresenter<DailyRewardsPresenter>()) co_return;
  // Looked at only after the wait, since ShowUI may have set the flag in the meantime.
  if (context->PlayerData().IsShowDailyRewards) co_return;
  presenter->GetViewPresenter<DailyRewardsPresenter>()->Show();
}

void DailyRewardsManager::UpdateTimeDailyRewardsClaim() {
  game::PlayerData& player = context_.PlayerData();
  if (!player.IsShowDailyRewards) return;
  const double hours = ConfigFloat(context_, game::ConfigKey::DailyLoginElapsedTime);
  const std::int64_t limit = engine::math::ToIntClamped(std::trunc(hours * 3600.0));
  // Strictly more: 0.5 hours give a limit of 1800, so 1800 whole seconds leave the flag set and
  // 1801 clear it.
  if (SecondsSince(player.LastTimePlayGame) > limit) player.IsShowDailyRewards = false;
}

} // namespace screens
