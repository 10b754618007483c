#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/async/RoutineRunner.h"
#include "engine/core/Component.h"
#include "framework/assets/AssetPreloader.h"
#include "framework/assets/IAssetLoader.h"
#include "framework/controllers/ShortTermMemory.h"

namespace framework {

// The application's root component, as far as scene controllers, transitions and
// presenters reach it: the asset preloader, the short-term memory, the shared
// frame-routine scheduler and scene-change requests.
//
// Still to come with the scene-flow work: the surviving single instance, the scene table
// and its lookups, the first-scene flow, scene changes with transitions and loading
// screens, the per-frame update of the current controller, focus, pause and quit.
class BaseContext : public engine::Component {
public:
  ~BaseContext() override;

  // A change to the scene whose controller type is T; ignored while a change is loading.
  template <class T> void LoadSceneAsync() { LoadSceneTypeAsync(std::type_index(typeid(T))); }
  void LoadSceneTypeAsync(std::type_index type);
  bool IsLoading() const { return isLoading_; }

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

protected:
  // The preloader starts with a loader that knows no asset type; the derived context
  // gives it the real one before any scene asks for assets.
  BaseContext();
  explicit BaseContext(std::shared_ptr<IAssetLoader> assetLoader);

  // A fresh, empty preloader over `assetLoader`. The short-term memory is kept.
  void SetAssetLoader(std::shared_ptr<IAssetLoader> assetLoader);

private:
  void LoadSceneAsync(std::type_index type);

  std::shared_ptr<AssetPreloader> assetPreloader_;
  // Made once, for the whole run; records outlive every scene.
  std::unique_ptr<framework::ShortTermMemory> shortTermMemory_;
  engine::RoutineRunner routines_;
  bool isLoading_ = false;
};

} // namespace framework
