/*
 * Loads a view template in a coroutine and hands the result to Complete, which spawns the instance
 * and reports the outcome. Load starts the routine without waiting for it. The loader may be
 * destroyed while the load runs, so the routine holds a handle to it instead of a plain pointer
 * and carries its own copy of the address.
 */
#include "framework/presenters/AsyncViewLoader.h"

#include <utility>

#include "engine/templates/Templates.h"
#include "framework/presenters/ViewPlacement.h"
#include "framework/transitions/PoolAccess.h"

namespace framework {

AsyncViewLoader::~AsyncViewLoader() = default;

void AsyncViewLoader::Load() { LoadRoutine(engine::Ref<AsyncViewLoader>(this), viewAssetReference).Forget(); }

engine::Task<void> AsyncViewLoader::LoadRoutine(engine::Ref<AsyncViewLoader> loader, std::string address) {
  engine::TemplateRef loaded;
  try {
    engine::Task<engine::TemplateRef> load = engine::Templates::LoadAsync(std::move(address));
    loaded = co_await load;
  } catch (...) {
    // A failed or cancelled load is a failed load.
    loaded = nullptr;
  }
  if (AsyncViewLoader* live = loader.Get()) live->Complete(std::move(loaded));
}

void AsyncViewLoader::Complete(engine::TemplateRef loaded) {
  engine::GameObject* instance = nullptr;
  // Judged by the template alone: a spawn that yields null still reports Succeeded, so a callback
  // has to check the instance as well.
  const AsyncLoadStatus status = loaded ? AsyncLoadStatus::Succeeded : AsyncLoadStatus::Failed;
  if (loaded) {
    isLoaded_ = true;
    loadedTemplate_ = std::move(loaded);
    instance = SpawnFromPool(loadedTemplate_);
    if (instance) PlaceStretched(*instance, GetTransform());
  }
  if (OnLoadCompleted) {
    // A copy: the callback may replace itself.
    const LoadCallback callback = OnLoadCompleted;
    callback(status, instance);
  }
}

void AsyncViewLoader::Unload() {
  if (!isLoaded_) return;
  isLoaded_ = false;
  loadedTemplate_.reset();
}

} // namespace framework
