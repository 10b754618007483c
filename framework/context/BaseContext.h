#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/async/RoutineRunner.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/templates/Template.h"
#include "framework/assets/AssetPreloader.h"
#include "framework/assets/IAssetLoader.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/ShortTermMemory.h"

namespace engine {
class Scene;
}

namespace framework {

class ISceneController;
class BaseLoadingScene;
class BaseSceneTransition;

// The application's root component: one instance lives through every scene change,
// starts the application once the first scene has loaded, owns the scene table, the
// current scene controller, the asset preloader and the short-term memory, runs the
// current controller each frame and performs scene changes with an exit transition, a
// loading screen with progress, the engine's asynchronous load and an enter transition.
// Scenes are named by the type of their scene controller.
class BaseContext : public engine::Component {
public:
  ~BaseContext() override;

  // The surviving instance, or null.
  static BaseContext* Instance();

  // A change to the scene whose controller type is T; ignored while a change is loading.
  template <class T> void LoadSceneAsync() { LoadSceneTypeAsync(std::type_index(typeid(T))); }
  void LoadSceneTypeAsync(std::type_index type);
  bool IsLoading() const { return isLoading_; }

  // Nothing here calls it: stops the shared routines, resets the pool service, turns
  // IsInitialized off and empties both event-bus tables at the end of this frame.
  virtual void Reset();

  framework::ShortTermMemory& ShortTermMemory() { return *shortTermMemory_; }
  const framework::ShortTermMemory& ShortTermMemory() const { return *shortTermMemory_; }

  // Forwarded to the asset preloader.
  template <class T> void AddAsset(const std::string& id, std::shared_ptr<T> asset) {
    assetPreloader_->AddAsset<T>(id, std::move(asset));
  }
  template <class T> void RequestAsset(const std::string& id, const std::string& path) {
    assetPreloader_->Request<T>(id, path);
  }
  template <class T> std::shared_ptr<T> GetRequestedAsset(const std::string& id) const {
    return assetPreloader_->GetAsset<T>(id);
  }
  template <class T> bool HasRequestedAsset(const std::string& id) const { return assetPreloader_->HasRequest<T>(id); }
  AssetPreloader& GetAssetPreloader() { return *assetPreloader_; }

  // The shared frame-routine scheduler: scene loading, preloading and level work. Every
  // scene exit stops all of its routines.
  engine::RoutineRunner& Routines() { return routines_; }

  // The current scene controller; the null controller between an exit and the next
  // scene's controller, and when the scene has none.
  ISceneController& CurrentSceneController() const;
  const SceneData* CurrentSceneData() const { return currentSceneData_.get(); }
  bool IsInitialized() const { return isInitialized_; }

  // The authored fields: the first scene's controller type and the scene table's source
  // (a null entry stands for a missing one). Read when the first scene has loaded.
  template <class T> void SetStartingScene() { startingScene_ = std::type_index(typeid(T)); }
  void SetStartingSceneType(std::type_index type) { startingScene_ = type; }
  void SetSceneData(std::vector<std::shared_ptr<const SceneData>> sceneData) { sceneData_ = std::move(sceneData); }

protected:
  // The preloader starts with a loader that knows no asset type; the derived context
  // gives it the real one before any scene asks for assets.
  BaseContext();
  explicit BaseContext(std::shared_ptr<IAssetLoader> assetLoader);

  // A fresh, empty preloader over `assetLoader`. The short-term memory is kept.
  void SetAssetLoader(std::shared_ptr<IAssetLoader> assetLoader);

  // The per-frame step: the current controller's Execute, once initialized and entered.
  void Update() override;
  // Once, when the surviving instance is made.
  virtual void PreInitialize() {}
  virtual void OnQuit() {}
  virtual void OnPause(bool /*pause*/) {}
  virtual void OnFocus(bool /*hasFocus*/) {}
  // During a change, once the exit transition is done and before the loading screen.
  virtual void StartChangeScene() {}
  // Across frames, first in the first-scene flow. The base builds the scene table in
  // its first step; derived contexts await it, go on, and set IsInitialized at the end.
  virtual engine::Task<void> Initialize();
  // Each value of the engine-load phase, 0.05 to 0.5.
  virtual void OnLoadSceneProgress(float /*percentage*/) {}
  // When the first scene has been entered, and during a change when the new scene loaded.
  virtual void OnLoadSceneComplete() {}

  void SetInitialized(bool initialized) { isInitialized_ = initialized; }

  template <class T> std::string GetScenePath() const { return GetScenePath(std::type_index(typeid(T))); }
  std::string GetScenePath(std::type_index type) const;
  template <class T> ISceneController* GetSceneController() const {
    return GetSceneController(std::type_index(typeid(T)));
  }
  ISceneController* GetSceneController(std::type_index type) const;
  std::shared_ptr<const SceneData> GetSceneTypeMapping(std::type_index type) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  void LoadSceneAsync(std::type_index type);
  void OnSceneLoaded(engine::Scene* scene);
  void HandleFocus(bool hasFocus);
  void HandlePause(bool pause);
  void HandleQuit();
  void SetCurrentController(ISceneController* controller);

  engine::Task<void> EnterFirstScene();
  engine::Task<void> LoadingProgress(std::shared_ptr<engine::AsyncOperation> operation, std::type_index type);
  engine::Task<void> DeferredCleanup();

  BaseSceneTransition* CreateSceneTransition(const engine::TemplateRef& prefab);
  BaseLoadingScene* StartLoadingScene(const engine::TemplateRef& prefab);

  static BaseContext* instance_;

  std::optional<std::type_index> startingScene_;
  std::vector<std::shared_ptr<const SceneData>> sceneData_;
  std::unordered_map<std::type_index, std::shared_ptr<const SceneData>> sceneLookup_;

  // The controller lives in a scene that can unload: its handle tells when it has gone.
  ISceneController* currentSceneController_ = nullptr;
  engine::Ref<engine::Component> currentControllerHandle_;
  std::shared_ptr<const SceneData> currentSceneData_;
  std::shared_ptr<const SceneData> nextSceneData_;

  std::shared_ptr<AssetPreloader> assetPreloader_;
  // Made once, for the whole run; records outlive every scene.
  std::unique_ptr<framework::ShortTermMemory> shortTermMemory_;
  engine::RoutineRunner routines_;
  // The context's own routines (first-scene flow, clean-up): no scene exit stops them.
  engine::RoutineRunner ownRoutines_;
  engine::Task<void> cleanupRoutine_;

  std::vector<engine::Subscription> subscriptions_;
  bool isInitialized_ = false;
  bool isLoading_ = false;
  bool firstSceneStarted_ = false;
  bool isSurvivor_ = false;
};

} // namespace framework
