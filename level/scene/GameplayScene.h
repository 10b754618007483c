#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/async/WorkScope.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/templates/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/controllers/BaseSceneController.h"
#include "game/context/GameContext.h"
#include "game/data/SheetRecords.h"
#include "level/runtime/actors/ActorFactory.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/lua/ILuaEnv.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"
#include "services/ads/AdValues.h"

namespace level {

class GameplayPresenter;

// Level play: sets a level up, runs its script, reacts to its signals, shows what follows
// a win, and plays any number of levels in a row without being reloaded ("nextLevel" and
// "restart" reset the world in place and run the next script in a fresh Lua state).
class GameplayScene : public framework::BaseSceneController<game::GameContext, GameplayPresenter> {
public:
  static constexpr const char* kForcedPlacement = "ForceLevelComplete";
  static constexpr double kLevelCompleteDelayMs = 250;
  static constexpr double kShakeDelayMs = 500;
  static constexpr double kEnterTransitionDelayMs = 200;
  static constexpr double kExitTransitionWaitMs = 500;

  // Content set when the scene is put together.
  engine::Ref<BaseWorldView> worldView;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::ui::CanvasGroup> loadingCanvasGroup;
  engine::TemplateRef winEffect;
  engine::TemplateRef enterTransition;
  engine::TemplateRef exitTransition;

  // True while a daily-rewards popup is up; entering waits on it.
  bool WaitDailyReward = false;

  ~GameplayScene() override;

  int CurrentLevelId() const;
  void RequestAssets() override;
  void Exit(bool reload) override;

  // For tests and tools.
  const std::shared_ptr<World>& GetWorld() const { return world_; }
  // What the level now running has started belongs to this scope; it ends at every reset
  // and at the scene's exit. Root (never ending) while no level runs.
  engine::ScopeRef LevelScope() const { return levelScope_ ? levelScope_->Ref() : engine::ScopeRef(); }
  const std::shared_ptr<CommandFactory>& GetCommandFactory() const { return commandFactory_; }
  const std::shared_ptr<const game::WorldData>& GetWorldData() const { return worldData_; }
  bool UseHelp() const { return useHelp_; }
  bool ShowingInterstitial() const { return showInterstitial_; }
  // Steps of the level now running: its script has run and returned.
  bool LevelScriptDone() const { return scriptDone_; }

protected:
  void OnEnter() override;

private:
  void ShowDailyRewardHandler() { WaitDailyReward = true; }
  void HideDailyRewardHandler() { WaitDailyReward = false; }
  void LevelCompleteHandler();
  void StartPlayingHandler();
  void EndPlayingHandler();
  void ShowHintHandler();
  void NextLevelHandler();
  void RestartHandler();
  void UseHelpHandler() { useHelp_ = true; }
  void InterstitialClosedHandler();
  void InterstitialShowFailedHandler(const services::AdError& error);

  void InitLuaEnv();
  // A fresh world and work scope for the level about to run; the old ones go.
  void BeginLevel(int levelId);
  void EndLevel();
  engine::Task<void> ExecuteLua(engine::Ref<GameplayScene> self);
  engine::Task<void> EnterSequence(engine::Ref<GameplayScene> self);
  engine::Task<void> ResetGame(engine::Ref<GameplayScene> self, int levelId);
  engine::Task<void> NextLevelSequence(engine::Ref<GameplayScene> self);
  engine::Task<void> LevelCompleteLater(engine::Ref<GameplayScene> self, int currentLevel);
  engine::Task<void> ShakeLater(engine::Ref<GameplayScene> self);
  engine::Task<void> ShowEnterTransition(engine::Ref<GameplayScene> self);
  engine::Task<void> ShowExitTransition();
  void ReleaseLevel();
  void ShowLevelComplete();
  void PlayEffectWin();
  // The row of `levelId`; without one (past the last level) the end-of-levels screen.
  bool SelectLevel(int levelId);
  void ShowEndOfLevels();
  void LogLevelStart(bool onEnter);
  void StartRoutine(engine::Task<void> routine);
  void RunDetached(const std::shared_ptr<level::commands::ICommand>& command);
  bool Live(const engine::Ref<GameplayScene>& self) const;

  std::unique_ptr<level::lua::ILuaEnv> luaEnv_;
  std::unique_ptr<engine::WorkScope> levelScope_;
  // The scene owns the level's world; commands hold it weakly (WorldRef).
  std::shared_ptr<World> world_;
  std::shared_ptr<CommandFactory> commandFactory_;
  std::shared_ptr<ActorFactory> actorFactory_;
  std::shared_ptr<const game::WorldData> worldData_;
  bool useHelp_ = false;
  engine::UtcTime startTime_{};
  std::shared_ptr<level::lua::ILuaTable> globalTable_;
  bool showInterstitial_ = false;
  bool exited_ = false;
  bool scriptDone_ = false;
  engine::Subscription interstitialClosed_;
  engine::Subscription interstitialShowFailed_;
};

} // namespace level
