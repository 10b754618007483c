/*
 * Runs levels one after another inside a single scene. Entering subscribes to the event bus, makes
 * a world, finds the level's row and runs its Lua script, with the command factory among the
 * script's globals. Bus events then drive play: a win waits briefly, may show an interstitial and
 * opens the completion screen, while next and restart both end in ResetGame, which stops the old
 * level's work before it clears the world and begins another. The longer steps are coroutines; the
 * scene can exit while they are suspended, so they test Live before they touch it again.
 */
#include "level/scene/GameplayScene.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/context/TransitionFxController.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/pool/IPoolService.h"
#include "framework/services/IAudioService.h"
#include "framework/transitions/BaseSceneTransition.h"
#include "framework/utils/StringNumber.h"
#include "framework/utils/TransformExtension.h"
#include "game/scenes/BootScene.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/RunScript.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/scene/GameplayPresenter.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/hint/HintPresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/skinreward/ClaimSkinPresenter.h"
#include "services/analytics/FeatureRecords.h"
#include "services/analytics/MilestoneRecords.h"

namespace level {

namespace {

using framework::Callback;
using framework::EventBus;
using framework::EventKey;
using framework::StringNumber;

// Looked up at each use and not cached. Callers test the result and skip their effect when there
// is no pool.
std::shared_ptr<framework::IPoolService> Pool() {
  return framework::ServiceLocator::GetService<framework::IPoolService>();
}

void PlaySound(std::string_view id) {
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>()) audio->PlaySound(id, 1.0f);
}

// The seconds part of the time played: 75 seconds reads "15".
std::string SecondsComponent(engine::UtcTime from, engine::UtcTime to) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
  // A negative span, as when the clock is set back between the two readings, counts as 0. Whole
  // minutes are dropped: 125 seconds gives 125 % 60 = 5.
  const long long seconds = elapsed < 0 ? 0 : elapsed % 60;
  return StringNumber::IntToText(static_cast<int>(seconds));
}

// Finishing one of these levels logs extra events. Level 16 looks up "kp3_level_up_16" and, in a
// player's first session, "kp3_level_up_16_s1" as well.
constexpr int kMilestoneLevels[] = {11, 16, 24, 28, 30};

} // namespace

// Covers a scene destroyed without Exit. The level's work ends before the Lua state it may use is
// disposed; after an Exit luaEnv_ is already null.
GameplayScene::~GameplayScene() {
  EndLevel();
  if (luaEnv_) luaEnv_->Dispose();
}

// Gives 0 without a context. The id comes from the level progression, whereas entering, winning
// and moving on read CurrentLevelId from the player data.
int GameplayScene::CurrentLevelId() const {
  game::GameContext* context = Context();
  return context ? context->LevelProgression().CurrentStageId() : 0;
}

// These two handlers set the flag that EnterSequence waits on, so they are registered apart from
// the play listeners, which EnterSequence adds itself.
void GameplayScene::RequestAssets() {
  EventBus::AddListener(EventKey::ShowDailyReward, Callback<>::Bind(this, &GameplayScene::ShowDailyRewardHandler));
  EventBus::AddListener(EventKey::HideDailyReward, Callback<>::Bind(this, &GameplayScene::HideDailyRewardHandler));
}

// True while the ref is set, Exit has not marked the scene and a context is there. A coroutine
// that finds it false after a wait must return without further work.
bool GameplayScene::Live(const engine::Ref<GameplayScene>& self) const {
  return self && !self->exited_ && self->Context() != nullptr;
}

// The handle from Start is dropped, so nothing here can cancel a routine later; each one has to
// notice by itself that the scene is gone.
void GameplayScene::StartRoutine(engine::Task<void> routine) {
  if (game::GameContext* context = Context()) {
    static_cast<void>(context->Routines().Start(std::move(routine)));
  } else {
    routine.Forget();
  }
}

// A null command is ignored, as is a call before the first level has begun, so callers can pass on
// what the factory returns without testing it.
void GameplayScene::RunDetached(const std::shared_ptr<level::commands::ICommand>& command) {
  if (!command || !levelScope_) return;
  // Fire-and-forget work of the level ends with the level.
  levelScope_->Run([&] { command->Execute().Forget(); });
}

// Needs worldView and actorFactory_ to be set, which both callers ensure. The previous scope ends
// before the new one replaces it. A command factory made earlier still refers to the old world, so
// callers make a new one once the level's row is found.
void GameplayScene::BeginLevel(int levelId) {
  EndLevel();
  levelScope_ =
      std::make_unique<engine::WorkScope>("Level " + StringNumber::IntToText(levelId), true, engine::ScopeRef());
  world_ = std::make_shared<World>(*worldView, actorFactory_, camera.Get());
}

// The scope object stays after it ends, so LevelScope() hands out the ended scope until BeginLevel
// replaces it. A reset comes here twice, once directly and once through BeginLevel, so ending a
// scope again must do no harm.
void GameplayScene::EndLevel() {
  if (levelScope_) levelScope_->End();
}

void GameplayScene::OnEnter() {
  // Live is false while this is set, so a scene entered again after Exit would otherwise stop at
  // its first wait.
  exited_ = false;
  StartRoutine(EnterSequence(engine::Ref<GameplayScene>(this)));
}

// Everything up to the popup wait is set up in one stretch; after it the script runs and the level
// is uncovered. hasLevel is settled before the wait and steers the rest: without a row the script
// is skipped and the end of levels is considered instead.
engine::Task<void> GameplayScene::EnterSequence(engine::Ref<GameplayScene> self) {
  game::GameContext* context = Context();
  services::IAdAdapter& ads = context->Ads();
  ads.Banner().Show();
  if (auto pool = Pool(); pool && enterTransition) pool->Preload(enterTransition, 1);

  // Both subscriptions live in members until Exit resets them. Their handlers act only while
  // showInterstitial_ is set, so an interstitial that this scene did not ask for changes nothing.
  interstitialClosed_ = ads.Interstitial().OnClosed.Subscribe([this] { InterstitialClosedHandler(); });
  interstitialShowFailed_ = ads.Interstitial().OnShowFailed.Subscribe(
      [this](const services::AdError& error) { InterstitialShowFailedHandler(error); });

  showInterstitial_ = false;
  startTime_ = engine::Clock::UtcNow();

  // The listeners are in place before the script runs, so an event raised while it runs is not
  // lost.
  EventBus::AddListener(EventKey::LevelComplete, Callback<>::Bind(this, &GameplayScene::LevelCompleteHandler));
  EventBus::AddListener(EventKey::StartPlaying, Callback<>::Bind(this, &GameplayScene::StartPlayingHandler));
  EventBus::AddListener(EventKey::StopPlaying, Callback<>::Bind(this, &GameplayScene::EndPlayingHandler));
  EventBus::AddListener(EventKey::ShowHint, Callback<>::Bind(this, &GameplayScene::ShowHintHandler));
  EventBus::AddListener(EventKey::NextLevel, Callback<>::Bind(this, &GameplayScene::NextLevelHandler));
  EventBus::AddListener(EventKey::Restart, Callback<>::Bind(this, &GameplayScene::RestartHandler));
  EventBus::AddListener(EventKey::UseHelp, Callback<>::Bind(this, &GameplayScene::UseHelpHandler));

  // Made once per entry and shared by every world that BeginLevel creates afterwards, so the
  // builders need no second registration at a reset.
  actorFactory_ = std::make_shared<ActorFactory>();
  RegisterLevelBuilders(*actorFactory_, camera.Get());

  if (worldView) {
    BeginLevel(context->PlayerData().CurrentLevelId);
  } else {
    engine::Log::Error("The gameplay scene has no world view: no level can be played");
  }
  // SelectLevel dereferences worldView, so the test has to come first.
  const bool hasLevel = worldView && SelectLevel(context->PlayerData().CurrentLevelId);
  if (hasLevel) {
    // The factory must exist before InitLuaEnv, which puts it among the script's globals.
    commandFactory_ = std::make_shared<CommandFactory>(context->Models(), world_, worldData_);
    InitLuaEnv();
  }
  // The cover stays up through the popup wait and the script, and comes down when the script has
  // returned or there is none to run.
  if (loadingCanvasGroup) loadingCanvasGroup->Owner()->SetActive(true);
  if (auto pool = Pool(); pool && winEffect) pool->Preload(winEffect, 1);

  // Yields here: the scene presenter is initialized before the level's script runs.
  auto waitPopup = engine::WaitUntil([self] { return !self || !self->WaitDailyReward; });
  co_await waitPopup;
  if (!Live(self)) co_return;

  if (hasLevel) {
    LogLevelStart(true);
    auto run = ExecuteLua(self);
    co_await run;
    if (!Live(self)) co_return;
  }
  if (loadingCanvasGroup) loadingCanvasGroup->Owner()->SetActive(false);

  framework::TransitionFxController* fx = framework::TransitionFxController::DoesInstanceExist();
  if (context->ShortTermMemory().CheckAndForget<game::BootSceneMem>()) {
    // Straight from boot: the start screen has just uncovered the game.
    if (fx) {
      fx->SetTransitioning(false);
      fx->SetTransitionProgress(0);
    }
  } else {
    if (fx) {
      fx->SetTransitioning(true);
      fx->SetTransitionProgress(1);
    }
    // Started outside the test for fx, so the enter transition is still tried when there is no
    // controller.
    StartRoutine(ShowEnterTransition(self));
  }
  if (GameplayPresenter* presenter = ScenePresenter()) {
    presenter->ShowLevelTextView();
    presenter->ShowResourceView();
    if (!hasLevel) ShowEndOfLevels();
  }
}

// The row is keyed by the id as text, so level 12 is row "12". On failure worldData_ is left null,
// which the event handlers test for. It runs before the command factory is made, because the
// factory takes the row.
bool GameplayScene::SelectLevel(int levelId) {
  game::GameContext* context = Context();
  worldData_ = context->Models().WorldRepo().Get(StringNumber::IntToText(levelId));
  if (!worldData_) {
    engine::Log::Error("No level row for level " + StringNumber::IntToText(levelId) +
                       (context->GameDataLoaded() ? ": showing the end of levels instead"
                                                  : ": the game data did not load, so there is no level to play"));
    return false;
  }
  worldView->SetWorldTemplatePath(worldData_->TemplatePath());
  return true;
}

// Does nothing without a presenter or a context. A row that could not be found has already been
// logged by SelectLevel, so nothing more is logged here.
void GameplayScene::ShowEndOfLevels() {
  GameplayPresenter* presenter = ScenePresenter();
  game::GameContext* context = Context();
  if (!presenter || !context) return;
  // Past the last level is the end of the game; without the game data there are no levels at
  // all, and the player has finished nothing.
  if (!context->GameDataLoaded()) return;
  if (auto endGame = screens::EndGamePresenter::GetOrCreate(*presenter, context->PlayerData(),
                                                            context->LevelProgression(), context->SaveManager())) {
    endGame->Show();
  }
}

void GameplayScene::LogLevelStart(bool onEnter) {
  game::GameContext* context = Context();
  const std::string level = StringNumber::IntToText(context->PlayerData().CurrentLevelId);
  engine::Log::Info("Level " + level + " starts");
  if (const auto& tracker = context->Tracker()) {
    // Whether help was used is not known at the start, hence NONE; the finish record says yes or
    // no.
    const auto started =
        services::Feature_LEVEL_STATUS(services::LevelStatusAction::start, services::YesNo::NONE, level);
    const auto reached = services::USER_PROPERTIES(services::USER_PROPERTIES_TYPE::unlock_level, level);
    // Entering the scene logs the start first; a reset sets the property first.
    if (onEnter) {
      tracker->LogEvent(started);
      tracker->SetUserProperties(reached);
    } else {
      tracker->SetUserProperties(reached);
      tracker->LogEvent(started);
    }
  }
}

// Each level gets a state of its own, so globals left by one script cannot reach the next. The old
// state is disposed first, and the new one is filled in a local before it becomes luaEnv_.
void GameplayScene::InitLuaEnv() {
  RegisterLevelLuaBindings();
  if (luaEnv_) luaEnv_->Dispose();
  auto env = std::make_unique<level::lua::adapters::LuaEnvAdapter>();
  env->AddLoader(std::make_shared<level::lua::adapters::LuaResourceLoader>());
  globalTable_ = env->Global();
  globalTable_->Set("cmdFactory", commandFactory_);
  game::GameContext* context = Context();
  const std::string& skinId = context->PlayerData().SelectedSkinId;
  // currentSkin is set in both branches, so a script finds a string there and not nil.
  if (auto skin = context->Models().SkinRepository().GetSkinRuntime(skinId)) {
    globalTable_->Set("currentSkin", skin->SkinName());
  } else {
    // The repository has said why; the hero keeps its default look.
    globalTable_->Set("currentSkin", std::string());
  }
  luaEnv_ = std::move(env);
}

// Needs worldData_. scriptDone_ is false from here until RunScript has returned, and stays false
// when the text cannot be loaded. The result of RunScript is not looked at, so the flag means that
// the script returned, not that it succeeded.
engine::Task<void> GameplayScene::ExecuteLua(engine::Ref<GameplayScene> self) {
  scriptDone_ = false;
  const std::string path = "Levels/" + worldData_->LuaFile();
  auto load = engine::Resources::LoadTextAsync(path);
  std::optional<std::string> text = co_await load;
  if (!Live(self)) co_return;
  if (!text) {
    engine::Log::Error("The level script " + path + " could not be loaded");
    // This is an ordinary return: the caller carries on and lifts the cover over a world in which
    // no script has run.
    co_return;
  }
  // Errors are logged with the script's trace; what the chunk built stays in place.
  // Everything the script starts belongs to the level.
  levelScope_->Run([&] { level::lua::RunScript(*luaEnv_, *text, "Level Script"); });
  scriptDone_ = true;
}

// The hint view and the mechanic's text are independent: a scene without the view still goes on to
// the row, and a level without a row still shows the view.
void GameplayScene::StartPlayingHandler() {
  GameplayPresenter* presenter = ScenePresenter();
  if (presenter && presenter->HasViewPresenter<screens::HintPresenter>()) {
    auto hint = presenter->GetViewPresenter<screens::HintPresenter>();
    hint->SetActiveHintButton(false);
    hint->Show();
  }
  if (!worldData_) return;
  auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>();
  if (!localization) return;
  const std::string text = localization->GetLocalizedString("Hint_" + worldData_->Mechanic());
  // Mechanic hints are not in the game yet: a level with a hint text shows nothing more.
  static_cast<void>(text);
}

// Hint actors are asked to go only if the world has them. RunDetached does not wait, so their
// removal may still be under way when the hint view hides and the win effect starts.
void GameplayScene::EndPlayingHandler() {
  if (world_ && commandFactory_) {
    if (world_->HasActor("Hint")) RunDetached(commandFactory_->RemoveActor("Hint"));
    if (world_->HasActor("MechanicHint")) RunDetached(commandFactory_->RemoveActor("MechanicHint"));
  }
  GameplayPresenter* presenter = ScenePresenter();
  if (presenter && presenter->HasViewPresenter<screens::HintPresenter>()) {
    presenter->GetViewPresenter<screens::HintPresenter>()->Hide();
  }
  PlayEffectWin();
}

// The sound plays even when there is no pool or no effect template to spawn.
void GameplayScene::PlayEffectWin() {
  PlaySound("Success");
  if (auto pool = Pool(); pool && winEffect) pool->Spawn(winEffect, engine::Vec3(0, 0, 0), engine::Quat());
}

void GameplayScene::ShowHintHandler() {
  if (commandFactory_) RunDetached(commandFactory_->ShowHandHint());
}

// Does the part of winning that needs no wait, then leaves the choice between ad and completion
// screen to LevelCompleteLater. The level is read once and handed on, so a change of the player's
// level during the delay does not alter the rating check.
void GameplayScene::LevelCompleteHandler() {
  game::GameContext* context = Context();
  if (!context) return;
  game::PlayerData& player = context->PlayerData();
  const int currentLevel = player.CurrentLevelId;
  const std::string level = StringNumber::IntToText(currentLevel);

  if (const auto& tracker = context->Tracker()) {
    // useHelp_ is yes when a UseHelp event has come since the last reset.
    tracker->LogEvent(services::Feature_LEVEL_STATUS(services::LevelStatusAction::finish,
                                                     useHelp_ ? services::YesNo::yes : services::YesNo::no, level,
                                                     SecondsComponent(startTime_, engine::Clock::UtcNow())));
    for (int milestone : kMilestoneLevels) {
      if (milestone != currentLevel) continue;
      services::ML_EVENT_TYPE type{};
      // A name that does not parse to an event type is skipped. In a first session both names are
      // tried, so one win can log two events.
      if (services::TryParseMilestone("kp3_level_up_" + level, type)) {
        tracker->LogMachineLearningEvent(services::ML_EVENT(type));
      }
      if (player.FirstSession() && services::TryParseMilestone("kp3_level_up_" + level + "_s1", type)) {
        tracker->LogMachineLearningEvent(services::ML_EVENT(type));
      }
    }
  }

  GameplayPresenter* presenter = ScenePresenter();
  if (presenter) {
    // The renter view needs both a level that calls for it and a free room. It and the skin reward
    // view are set up now, before the completion screen opens after the delay.
    if (player.ShowRenter(currentLevel) && context->RenterManager().HasAvailableRoom()) {
      presenter->InitializeRenterView();
    }
    // The presenter outlives a reset, so the view may remain from an earlier level; the test keeps
    // a second one from being set up.
    if (worldData_ && worldData_->HasSkinReward() && !presenter->HasViewPresenter<screens::ClaimSkinPresenter>()) {
      presenter->InitializeSkinRewardView();
    }
    if (presenter->HasViewPresenter<screens::ResourcePresenter>()) {
      presenter->GetViewPresenter<screens::ResourcePresenter>()->Hide();
    }
  }
  PlaySound("LevelComplete");
  StartRoutine(LevelCompleteLater(engine::Ref<GameplayScene>(this), currentLevel));
}

// Every path that outlives the wait leads to the completion screen, either directly or through the
// handler for the ad closing or failing. A rating level goes straight there while the player has
// not rated, so the ad conditions are not even asked.
engine::Task<void> GameplayScene::LevelCompleteLater(engine::Ref<GameplayScene> self, int currentLevel) {
  auto wait = engine::Delay(kLevelCompleteDelayMs);
  co_await wait;
  if (!Live(self)) co_return;
  game::GameContext* context = Context();
  game::PlayerData& player = context->PlayerData();
  GameplayPresenter* presenter = ScenePresenter();
  // The help asked for in this level is read and forgotten whatever is decided below, so
  // it never spares the next level its interstitial.
  bool askedForHelp = false;
  if (presenter && presenter->HasViewPresenter<screens::HintPresenter>()) {
    askedForHelp = presenter->GetViewPresenter<screens::HintPresenter>()->ConsumeHelpRequest();
  }
  if (!player.Rated && context->RateConfig().IsRateLevel(currentLevel)) {
    ShowLevelComplete();
    co_return;
  }
  services::IInterstitialAdapter& interstitial = context->Ads().Interstitial();
  // Any one of these rules the ad out: a ready interstitial is still skipped when the player asked
  // for help in this level.
  if (!player.CanShowForceAd || !player.ShowForceAds() || !interstitial.IsReady() || askedForHelp) {
    ShowLevelComplete();
    co_return;
  }
  // Set before Show, because a handler called from within Show would otherwise find it false and
  // return, and the completion screen would not open.
  showInterstitial_ = true;
  interstitial.Show(services::AdPlacement(kForcedPlacement));
}

void GameplayScene::InterstitialClosedHandler() {
  if (!showInterstitial_) return;
  // Cleared before the screen opens, so a close and a failure reported for the same ad open it
  // only once.
  showInterstitial_ = false;
  ShowLevelComplete();
}

void GameplayScene::InterstitialShowFailedHandler(const services::AdError& error) {
  if (!showInterstitial_) return;
  engine::Log::Error(error.Placement().location() + " " + std::string(services::AdErrorCodeName(error.ErrorCode())) +
                     " " + error.Message());
  showInterstitial_ = false;
  ShowLevelComplete();
}

void GameplayScene::ShowLevelComplete() {
  GameplayPresenter* presenter = ScenePresenter();
  if (!presenter || !presenter->HasViewPresenter<screens::LevelCompletePresenter>()) {
    engine::Log::Error("No level complete screen in the gameplay scene");
    return;
  }
  presenter->GetViewPresenter<screens::LevelCompletePresenter>()->Show();
  StartRoutine(ShakeLater(engine::Ref<GameplayScene>(this)));
}

// The presenter and its view are looked up again after the delay instead of being carried across
// it, since either may have changed meanwhile.
engine::Task<void> GameplayScene::ShakeLater(engine::Ref<GameplayScene> self) {
  auto wait = engine::Delay(kShakeDelayMs);
  co_await wait;
  if (!Live(self)) co_return;
  GameplayPresenter* presenter = ScenePresenter();
  if (!presenter || !presenter->HasViewPresenter<screens::LevelCompletePresenter>()) co_return;
  if (auto* view = presenter->GetViewPresenter<screens::LevelCompletePresenter>()->View()) view->ShakeAdButton();
}

void GameplayScene::NextLevelHandler() { StartRoutine(NextLevelSequence(engine::Ref<GameplayScene>(this))); }

// The old world stays untouched until the exit transition has had its time. The player's level is
// read after that wait, so it is the one current at the moment of the reset.
engine::Task<void> GameplayScene::NextLevelSequence(engine::Ref<GameplayScene> self) {
  auto exit = ShowExitTransition();
  co_await exit;
  if (!Live(self)) co_return;
  auto reset = ResetGame(self, Context()->PlayerData().CurrentLevelId);
  co_await reset;
}

// Unlike moving on, a restart skips the exit transition.
void GameplayScene::RestartHandler() { StartRoutine(ResetGame(engine::Ref<GameplayScene>(this), CurrentLevelId())); }

// Swaps the level in place: old work stops, the world and its view are emptied, then scope, world,
// row, command factory and Lua state are made anew in that order. It does nothing before a first
// level has begun, and awaits nothing until the new script loads.
engine::Task<void> GameplayScene::ResetGame(engine::Ref<GameplayScene> self, int levelId) {
  game::GameContext* context = Context();
  if (!worldView || !world_) co_return;
  // An ad still open for the old level no longer counts: when it closes, its handler returns and
  // no completion screen opens over the new level.
  showInterstitial_ = false;
  // The scene camera may sit under the old level's actors: take it out before they go.
  if (camera) {
    // Only the rig is detached and moved to the origin; the camera keeps its own offset beneath
    // it.
    if (engine::Transform* rig = camera->GetTransform()->Parent()) {
      rig->SetParent(nullptr, true);
      rig->SetPosition(engine::Vec3(0, 0, 0));
    }
  }
  // Sent while the old scope, world and actors still exist, so listeners can clean up against
  // them.
  EventBus::Broadcast(EventKey::CleanupTask);
  // Whatever the old level still has going (uncancellable waits, tweens, fire-and-forget
  // commands) never acts on the next one.
  EndLevel();
  // Time and help are counted per attempt. After a restart the finish record covers only the last
  // try.
  startTime_ = engine::Clock::UtcNow();
  if (GameplayPresenter* presenter = ScenePresenter()) presenter->UpdateLevelText(levelId);
  useHelp_ = false;
  // Both clearing steps must come before BeginLevel, which replaces world_; the same view then
  // serves the new world.
  world_->ClearActors();
  ReleaseLevel();
  BeginLevel(levelId);

  if (!SelectLevel(levelId)) {
    ShowEndOfLevels();
    co_return;
  }
  commandFactory_ = std::make_shared<CommandFactory>(context->Models(), world_, worldData_);
  LogLevelStart(false);
  InitLuaEnv();
  auto run = ExecuteLua(self);
  co_await run;
  if (!Live(self)) co_return;
  if (loadingCanvasGroup) loadingCanvasGroup->Owner()->SetActive(false);
  StartRoutine(ShowEnterTransition(self));
  // Brings back the resource view that LevelCompleteHandler hid.
  if (GameplayPresenter* presenter = ScenePresenter()) presenter->ShowResourceView();
}

void GameplayScene::ReleaseLevel() {
  // Pooled objects go back to the pool, the others are destroyed.
  framework::TransformExtension::DestroyChildren(*worldView->Root());
}

engine::Task<void> GameplayScene::ShowEnterTransition(engine::Ref<GameplayScene> self) {
  auto wait = engine::Delay(kEnterTransitionDelayMs);
  co_await wait;
  if (!Live(self)) co_return;
  auto pool = Pool();
  if (!pool || !enterTransition) co_return;
  if (auto* transition = pool->Spawn<framework::BaseSceneTransition>(enterTransition)) transition->StartTransition();
}

// Touches no member after the wait, so it takes no self; NextLevelSequence tests Live on its
// return. The wait runs even when no transition could be spawned, which keeps the timing of a
// level change the same.
engine::Task<void> GameplayScene::ShowExitTransition() {
  if (auto pool = Pool(); pool && exitTransition) {
    if (auto* transition = pool->Spawn<framework::BaseSceneTransition>(exitTransition)) transition->StartTransition();
  }
  auto wait = engine::Delay(kExitTransitionWaitMs);
  co_await wait;
}

void GameplayScene::Exit(bool reload) {
  // While every listener is still there, so the level's commands stop.
  EventBus::Broadcast(EventKey::ExitScene);
  // The level's work ends first, and exited_ is set before the base class exits, so a coroutine
  // that resumes from here on finds Live false. The Lua state goes only after the work that may
  // use it.
  EndLevel();
  exited_ = true;
  BaseSceneController::Exit(reload);
  if (luaEnv_) {
    luaEnv_->Dispose();
    luaEnv_.reset();
  }
  globalTable_.reset();
  interstitialClosed_.Reset();
  interstitialShowFailed_.Reset();
}

} // namespace level
