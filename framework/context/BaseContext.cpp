/*
 * Carries the application from its first loaded scene through later scene changes. The
 * scene-loaded event starts the first-scene flow, which builds the lookup table, finds the
 * starting controller, waits for its assets and enters it. A later change checks the request,
 * exits the current controller and starts an engine load, then leaves the rest to a coroutine; the
 * same event clears isLoading_, which that coroutine polls to learn that the new scene is there.
 * Work is split over two runners: a scene exit stops the shared one, while the first-scene flow
 * and the deferred clean-up run on the context's own.
 */
#include "framework/context/BaseContext.h"

#include <algorithm>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/scenes/Application.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/assets/AssetLoaders.h"
#include "framework/context/TransitionFxController.h"
#include "framework/controllers/ISceneController.h"
#include "framework/controllers/NullSceneController.h"
#include "framework/pool/IPoolService.h"
#include "framework/state/TypeNames.h"
#include "framework/transitions/BaseLoadingScene.h"
#include "framework/transitions/BaseSceneTransition.h"
#include "framework/transitions/PoolAccess.h"

namespace framework {

BaseContext* BaseContext::instance_ = nullptr;

BaseContext::BaseContext() : BaseContext(std::make_shared<AssetLoaders>()) {}

BaseContext::BaseContext(std::shared_ptr<IAssetLoader> assetLoader)
    : assetPreloader_(std::make_shared<AssetPreloader>(std::move(assetLoader))),
      shortTermMemory_(std::make_unique<framework::ShortTermMemory>()) {}

BaseContext::~BaseContext() {
  // Compared first, so that destroying a duplicate leaves the survivor registered.
  if (instance_ == this) instance_ = nullptr;
}

BaseContext* BaseContext::Instance() { return instance_; }

void BaseContext::SetAssetLoader(std::shared_ptr<IAssetLoader> assetLoader) {
  // A running flow may still hold the old preloader through its own shared pointer, so it is
  // cleared as well as replaced. Requests made before this call do not carry over.
  assetPreloader_->Clear();
  assetPreloader_ = std::make_shared<AssetPreloader>(std::move(assetLoader));
}

// Awake runs after construction, so the derived PreInitialize is reachable here.
void BaseContext::Awake() {
  // A duplicate gives up its whole owning object and returns with isSurvivor_ still false, which
  // keeps OnEnable from subscribing it.
  if (instance_ && instance_ != this) {
    engine::Destroy(Owner());
    return;
  }
  instance_ = this;
  isSurvivor_ = true;
  engine::DontDestroyOnLoad(Owner());
  // Called after instance_ is set, so the derived hook can already use Instance().
  PreInitialize();
}

void BaseContext::OnEnable() {
  if (!isSurvivor_) return;
  if (engine::SceneLoader* loader = engine::SceneLoader::Current()) {
    // The handlers capture this, so their subscriptions are held in a member that OnDisable
    // empties; enabling again subscribes afresh.
    subscriptions_.push_back(loader->SceneLoaded().Subscribe([this](engine::Scene* scene) { OnSceneLoaded(scene); }));
  }
  if (engine::Application* app = engine::Application::Current()) {
    subscriptions_.push_back(app->FocusChanged().Subscribe([this](bool hasFocus) { HandleFocus(hasFocus); }));
    subscriptions_.push_back(app->PauseChanged().Subscribe([this](bool pause) { HandlePause(pause); }));
    subscriptions_.push_back(app->Quitting().Subscribe([this] { HandleQuit(); }));
  }
}

void BaseContext::OnDisable() { subscriptions_.clear(); }

void BaseContext::OnDestroy() {
  // Both runners hold coroutines that use this object's members, so they stop before it goes away.
  ownRoutines_.StopAll();
  routines_.StopAll();
  if (instance_ == this) instance_ = nullptr;
}

ISceneController& BaseContext::CurrentSceneController() const {
  // The raw pointer would dangle once its scene unloads, so the handle must be live too. Callers
  // get a reference in either case and need no null check.
  if (currentSceneController_ && currentControllerHandle_.Get()) return *currentSceneController_;
  return NullSceneController::Instance();
}

void BaseContext::SetCurrentController(ISceneController* controller) {
  currentSceneController_ = controller;
  // The interface is not itself a component, hence the cast across. Null clears both members, and
  // a controller that is not a component gets an empty handle and so reads as absent.
  currentControllerHandle_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(controller));
}

void BaseContext::Update() {
  if (!isInitialized_) return;
  ISceneController& controller = CurrentSceneController();
  // A controller that is initialized but still waiting for its assets has not been entered, so it
  // is not run yet.
  if (controller.IsEnter()) controller.Execute();
}

void BaseContext::HandleFocus(bool hasFocus) {
  if (!isInitialized_) return;
  OnFocus(hasFocus);
  if (hasFocus) {
    CurrentSceneController().Focus();
  } else {
    CurrentSceneController().Unfocus();
  }
}

void BaseContext::HandlePause(bool pause) {
  if (isInitialized_) OnPause(pause);
}

// Unlike focus and pause, quitting reaches the hook even before initialization has finished.
void BaseContext::HandleQuit() { OnQuit(); }

void BaseContext::OnSceneLoaded(engine::Scene*) {
  // The flag tells a requested change from the first load. It is cleared after the hook, so
  // OnLoadSceneComplete still sees IsLoading() as true, and clearing it releases the wait in
  // LoadingProgress.
  if (isLoading_) {
    OnLoadSceneComplete();
    isLoading_ = false;
    return;
  }
  // A later load before initialization has finished must not start a second flow.
  if (isInitialized_ || firstSceneStarted_) return;
  firstSceneStarted_ = true;
  (void)ownRoutines_.Start(EnterFirstScene());
}

engine::Task<void> BaseContext::Initialize() {
  sceneLookup_.clear();
  for (const auto& entry : sceneData_) {
    if (!entry) {
      engine::Log::Error("Scene mapping is misisng. Please check scene data");
      continue;
    }
    if (!entry->SceneType()) {
      engine::Log::Error("Scene Type is missing. Please check scene controller type of " + entry->SceneName());
      continue;
    }
    // emplace keeps the existing entry: if two entries name the same controller type, the first
    // one in sceneData_ stays in use and the second is just logged. In that case `at` points to
    // the first, which gives the message both names.
    auto [at, added] = sceneLookup_.emplace(*entry->SceneType(), entry);
    if (!added) {
      engine::Log::Error("Duplicate scene data type between " + at->second->SceneName() + " and " + entry->SceneName());
    }
  }
  // Makes the function a coroutine that finishes without waiting, so derived versions can await it
  // like their own steps.
  co_return;
}

engine::Task<void> BaseContext::EnterFirstScene() {
  engine::Task<void> initialization = Initialize();
  // Initialize is virtual, so derived start-up work completes here before the starting type is
  // looked up in the table.
  co_await initialization;

  if (!startingScene_) {
    engine::Log::Error("The starting scene type is not set");
    co_return;
  }
  currentSceneData_ = GetSceneTypeMapping(*startingScene_);
  // Without an entry there is no current scene, and LoadSceneAsync will refuse changes for that
  // reason.
  if (!currentSceneData_) co_return;
  SetCurrentController(GetSceneController(*currentSceneData_->SceneType()));
  BaseSceneTransition* enter = CreateSceneTransition(currentSceneData_->EnterTransitionPrefab());
  engine::Ref<BaseSceneTransition> enterTransition(enter);

  // The controller must receive the context before it requests assets, because its requests are
  // forwarded through that context.
  CurrentSceneController().Initialize(*this);
  CurrentSceneController().RequestAssets();

  // The local copy keeps this preloader alive and keeps the wait on the same one, even if
  // SetAssetLoader swaps the member meanwhile.
  std::shared_ptr<AssetPreloader> preloader = assetPreloader_;
  (void)routines_.Start(preloader->LoadingProcessSynchronous());
  engine::Task<void> oneFrame = engine::NextFrame();
  co_await oneFrame;
  while (!preloader->IsDone()) {
    engine::Task<void> frame = engine::NextFrame();
    co_await frame;
  }

  CurrentSceneController().Enter();
  if (BaseSceneTransition* transition = enterTransition.Get()) transition->StartTransition();
  OnLoadSceneComplete();
}

void BaseContext::LoadSceneTypeAsync(std::type_index type) {
  if (isLoading_) return;
  LoadSceneAsync(type);
}

void BaseContext::LoadSceneAsync(std::type_index type) {
  auto entry = sceneLookup_.find(type);
  if (entry == sceneLookup_.end()) {
    engine::Log::Error("Scene type does not exist");
    return;
  }
  // The loading screen and exit transition belong to the scene being left.
  if (!currentSceneData_) {
    engine::Log::Error("No scene has been entered yet to change from");
    return;
  }
  engine::SceneLoader* loader = engine::SceneLoader::Current();
  // Refused before the exit, so a bad name leaves the current scene running.
  if (!loader || !loader->Has(entry->second->SceneName())) {
    engine::Log::Error("Scene " + entry->second->SceneName() + " cannot be loaded");
    return;
  }

  if (TransitionFxController* fx = TransitionFxController::DoesInstanceExist()) {
    fx->SetTransitionProgress(1);
    fx->SetTransitioning(true);
  }
  // A time scale slowed or stopped by the scene being left must not carry over into the next one.
  engine::Time::SetTimeScale(1);

  ISceneController& current = CurrentSceneController();
  // Worked out before the exit, while the controller is still set. The null checks come first
  // because typeid on a null pointer's target throws, and the comparison is with the exact dynamic
  // type, so a derived controller does not count as a reload.
  const bool reload = currentSceneController_ && currentControllerHandle_.Get() &&
                      std::type_index(typeid(*currentSceneController_)) == type;
  current.Exit(reload);
  // The exited controller's scene is about to unload.
  SetCurrentController(nullptr);
  // Cleared after the exit, so the leaving controller can still read its assets while it exits.
  assetPreloader_->Clear();

  std::shared_ptr<engine::AsyncOperation> operation = loader->LoadSceneAsync(entry->second->SceneName());
  isLoading_ = true;
  // Started after the exit, whose stop-all spares it.
  (void)routines_.Start(LoadingProgress(std::move(operation), type));
}

engine::Task<void> BaseContext::LoadingProgress(std::shared_ptr<engine::AsyncOperation> operation,
                                                std::type_index type) {
  // Holds the loaded scene back so that it cannot replace the old one while the exit transition
  // plays.
  operation->allowSceneActivation = false;

  // A null transition hands itself back while starting: read its flag while it lives,
  // and count a vanished transition as done.
  engine::Ref<BaseSceneTransition> exitTransition(CreateSceneTransition(currentSceneData_->ExitTransitionPrefab()));
  if (BaseSceneTransition* transition = exitTransition.Get()) transition->StartTransition();
  auto exitDone = [&exitTransition] {
    BaseSceneTransition* transition = exitTransition.Get();
    return !transition || transition->IsDone();
  };
  while (!exitDone()) {
    engine::Task<void> frame = engine::NextFrame();
    co_await frame;
  }

  StartChangeScene();
  nextSceneData_ = GetSceneTypeMapping(type);
  // currentSceneData_ still describes the scene being left, which supplies the loading screen.
  engine::Ref<BaseLoadingScene> loadingScene(StartLoadingScene(currentSceneData_->LoadingScenePrefab()));
  auto report = [&loadingScene](float percentage) {
    if (BaseLoadingScene* screen = loadingScene.Get()) screen->LoadingProgress(percentage);
  };

  while (!operation->isDone) {
    // Maps the engine's 0 to 0.9 onto the first half of the bar: 0 gives 0.05, 0.4 gives 0.25 and
    // 0.9 gives 0.5.
    const float percentage = (operation->progress + 0.1f) * 0.5f;
    report(percentage);
    OnLoadSceneProgress(percentage);
    // With activation held back, 0.9 counts as loaded; waiting for isDone here could go on
    // forever. The value 0.5 has been reported by then.
    if (operation->progress >= 0.9f) break;
    engine::Task<void> frame = engine::NextFrame();
    co_await frame;
  }

  operation->allowSceneActivation = true;
  // Waits for OnSceneLoaded rather than for the operation, so the completion hook has run before
  // the new scene is searched for its controller.
  while (isLoading_) {
    engine::Task<void> frame = engine::NextFrame();
    co_await frame;
  }

  ISceneController* next = GetSceneController(type);
  if (!next) engine::Log::Error("No scene controller in scene " + nextSceneData_->SceneName());
  // A missing controller does not end the flow: the null controller stands in, and the loading
  // screen is still closed below.
  SetCurrentController(next);
  CurrentSceneController().Initialize(*this);
  CurrentSceneController().RequestAssets();

  std::shared_ptr<AssetPreloader> preloader = assetPreloader_;
  if (preloader->HasAnyRequest()) {
    (void)routines_.Start(preloader->LoadingProcessSynchronous());
    while (!preloader->IsDone()) {
      // Fills the second half of the bar, so a preloader at 0.5 shows 0.75.
      report(0.5f + 0.5f * preloader->Progress());
      engine::Task<void> frame = engine::NextFrame();
      co_await frame;
    }
  } else {
    // Nothing to preload: about a second of rising progress, so the screen reads.
    float t = 0;
    float progress = 0;
    do {
      t += engine::Time::DeltaTime();
      // After 0.4 seconds this gives 0.7. A long frame that takes t to 1.2 is clamped to exactly
      // 1, which is reported before the loop ends.
      progress = 0.5f + 0.5f * std::clamp(t, 0.0f, 1.0f);
      report(progress);
      engine::Task<void> frame = engine::NextFrame();
      co_await frame;
    } while (progress < 1);
  }

  engine::Task<void> oneFrame = engine::NextFrame();
  co_await oneFrame;

  // Switched over just before the enter transition, which belongs to the new scene. The controller
  // is entered last, after the loading screen has been told to end.
  currentSceneData_ = nextSceneData_;
  if (BaseSceneTransition* enter = CreateSceneTransition(currentSceneData_->EnterTransitionPrefab())) {
    enter->StartTransition();
  }
  if (BaseLoadingScene* screen = loadingScene.Get()) screen->EndLoading();
  CurrentSceneController().Enter();
}

std::string BaseContext::GetScenePath(std::type_index type) const {
  auto entry = sceneLookup_.find(type);
  if (entry == sceneLookup_.end()) {
    engine::Log::Error("Scene type not found " + ShortTypeName(type));
    return {};
  }
  return entry->second->SceneName();
}

ISceneController* BaseContext::GetSceneController(std::type_index type) const {
  // The type is checked against the table alone. The search then covers components directly on
  // root objects, in order, and not those of their children.
  if (!sceneLookup_.contains(type)) {
    engine::Log::Error("Scene type not found " + ShortTypeName(type));
    return nullptr;
  }
  engine::SceneManager* scenes = engine::SceneManager::Current();
  engine::Scene* active = scenes ? scenes->ActiveScene() : nullptr;
  if (!active) return nullptr;
  // The first controller on a root object; its type is not compared with the one asked for.
  for (engine::GameObject* root : active->RootObjects()) {
    for (std::size_t i = 0; i < root->ComponentCount(); ++i) {
      if (auto* controller = dynamic_cast<ISceneController*>(root->ComponentAt(i))) return controller;
    }
  }
  return nullptr;
}

std::shared_ptr<const SceneData> BaseContext::GetSceneTypeMapping(std::type_index type) const {
  auto entry = sceneLookup_.find(type);
  if (entry == sceneLookup_.end()) {
    engine::Log::Error("Null mapping at type " + ShortTypeName(type));
    return nullptr;
  }
  return entry->second;
}

BaseSceneTransition* BaseContext::CreateSceneTransition(const engine::TemplateRef& prefab) {
  if (!prefab) {
    engine::Log::Error("Loading transition prefab of scene " +
                       (currentSceneData_ ? currentSceneData_->SceneName() : std::string()) + " is missing");
    return nullptr;
  }
  engine::GameObject* object = SpawnFromPool(prefab);
  // Null also covers a failed spawn or an object without the component; callers then go on without
  // a transition.
  return object ? object->GetComponent<BaseSceneTransition>() : nullptr;
}

BaseLoadingScene* BaseContext::StartLoadingScene(const engine::TemplateRef& prefab) {
  if (!prefab) {
    engine::Log::Error("Loading scene prefab of scene " +
                       (currentSceneData_ ? currentSceneData_->SceneName() : std::string()) + " is missing");
    return nullptr;
  }
  engine::GameObject* object = SpawnFromPool(prefab);
  BaseLoadingScene* screen = object ? object->GetComponent<BaseLoadingScene>() : nullptr;
  // Started before it is returned, so progress reports reach a screen that is already running.
  if (screen) screen->StartLoading(*this);
  return screen;
}

void BaseContext::Reset() {
  // Stopped before the pool is reset, so no shared routine goes on using pooled objects.
  routines_.StopAll();
  if (auto pool = ServiceLocator::GetService<IPoolService>()) pool->Reset();
  isInitialized_ = false;
  // A second Reset in the same frame replaces the pending clean-up instead of adding another.
  if (cleanupRoutine_.IsValid()) ownRoutines_.Stop(cleanupRoutine_);
  cleanupRoutine_ = ownRoutines_.Start(DeferredCleanup());
}

engine::Task<void> BaseContext::DeferredCleanup() {
  engine::Task<void> endOfFrame = engine::EndOfFrame();
  // Listeners stay registered for the rest of the frame in which Reset was called.
  co_await endOfFrame;
  EventBus::Cleanup(true);
  cleanupRoutine_ = {};
}

} // namespace framework
