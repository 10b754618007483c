/*
 * Queues asset requests, loads them one at a time across frames and keeps the results by type and
 * id. The loading routine takes each request through StartLoad, polls the pending task once per
 * frame and passes the outcome to Store. A run number ties a suspended routine to its run: Clear
 * or a newer run raises it, and the older routine stops when it next resumes. Assets that came
 * through the loader go back to it, added ones do not.
 */
#include "framework/assets/AssetPreloader.h"

#include <exception>
#include <utility>

#include "engine/async/Awaitables.h"

namespace framework {

AssetPreloader::AssetPreloader(std::shared_ptr<IAssetLoader> loader) : loader_(std::move(loader)) {}

AssetPreloader::~AssetPreloader() {
  try {
    // Destructors are noexcept, so a std::exception from a loader's Release would end the program
    // if it left here.
    Clear();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Releasing preloaded assets failed: ") + e.what());
  }
}

void AssetPreloader::RequestAs(std::type_index type, const std::string& id, const std::string& path) {
  if (requestLookup_.contains(id)) {
    engine::Log::Warning("Duplicate resource request id " + id + " with path " + path);
    return;
  }
  // Creates the type's map even before anything is loaded, so Find then reports a missing id
  // instead of an unknown type.
  resourceLookup_[type];
  requestLookup_.insert(id);
  requests_.emplace_back(id, path, type);
}

void AssetPreloader::AddAs(std::type_index type, const std::string& id, LoadedAsset asset) {
  IdMap& assets = resourceLookup_[type];
  if (!assets.contains(id)) assets.emplace(id, Stored{std::move(asset), false});
  // Marks the id as taken, so a later Request for it is refused.
  requestLookup_.insert(id);
}

const LoadedAsset* AssetPreloader::Find(std::type_index type, const std::string& id) const {
  auto map = resourceLookup_.find(type);
  if (map == resourceLookup_.end()) {
    engine::Log::Error("There is no preloaded asset of type " + FullTypeName(type));
    return nullptr;
  }
  auto entry = map->second.find(id);
  if (entry == map->second.end()) {
    engine::Log::Error("There is no preloaded asset with id " + id);
    return nullptr;
  }
  return &entry->second.asset;
}

bool AssetPreloader::Holds(std::type_index type, const std::string& id) const {
  if (id.empty()) return false;
  auto map = resourceLookup_.find(type);
  return map != resourceLookup_.end() && map->second.contains(id);
}

engine::Task<LoadedAsset> AssetPreloader::StartLoad(const LoadingRequest& request) {
  // A missing loader, an invalid task and a throw all become finished tasks, so the routine has
  // one path and Store reports the failure.
  if (!loader_) return engine::Task<LoadedAsset>::FromResult(LoadedAsset());
  try {
    engine::Task<LoadedAsset> load = loader_->LoadAssetAsync(request);
    if (load.IsValid()) return load;
    return engine::Task<LoadedAsset>::FromResult(LoadedAsset());
  } catch (...) {
    return engine::Task<LoadedAsset>::FromException(std::current_exception());
  }
}

void AssetPreloader::Store(const LoadingRequest& request, const engine::Task<LoadedAsset>& load) {
  LoadedAsset asset;
  if (load.IsCompletedSuccessfully()) {
    asset = load.Result();
  } else {
    (void)load.Exception(); // the failure is reported below
  }
  if (!asset.HasValue() || asset.Type() != request.AssetType) {
    engine::Log::Error("Asset preloading failed. Please ensure resource path is correct " + request.ToString());
    if (asset.HasValue()) Release(asset);
    return;
  }
  IdMap& assets = resourceLookup_[request.AssetType];
  if (assets.contains(request.Id)) {
    // Added while it loaded: the first one stays.
    Release(asset);
    return;
  }
  assets.emplace(request.Id, Stored{std::move(asset), true});
}

void AssetPreloader::Release(const LoadedAsset& asset) {
  if (loader_) loader_->Release(asset);
}

void AssetPreloader::AbandonPending() {
  engine::Task<LoadedAsset> pending = std::exchange(pending_, engine::Task<LoadedAsset>());
  if (!pending.IsValid()) return;
  // Weak handles, so the callback keeps neither the loader nor the load alive; if either is gone
  // by then, nothing is handed back.
  std::weak_ptr<IAssetLoader> loader = loader_;
  std::weak_ptr<engine::Task<LoadedAsset>::State> state = pending.StateHandle();
  pending.OnDone([loader, state] {
    auto ended = state.lock();
    if (!ended) return;
    const engine::Task<LoadedAsset> load(std::move(ended));
    if (!load.IsCompletedSuccessfully()) {
      (void)load.Exception(); // nobody waits for it any more
      return;
    }
    const LoadedAsset asset = load.Result();
    auto owner = loader.lock();
    if (owner && asset.HasValue()) owner->Release(asset);
  });
}

engine::Task<void> AssetPreloader::LoadingProcessSynchronous() {
  AbandonPending();
  const std::uint64_t run = ++run_;
  progress_ = 0;
  isDone_ = false;
  std::size_t loaded = 0;
  // By index: a request made while loading is loaded in this run too.
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    // A copy, because requests_ may grow and reallocate while the routine is suspended.
    const LoadingRequest request = requests_[i];
    // An asset added under this id before its turn needs no load.
    if (!Holds(request.AssetType, request.Id)) {
      pending_ = StartLoad(request);
      while (!pending_.IsDone()) {
        auto frame = engine::NextFrame();
        co_await frame;
        // Leaves before touching pending_ or requests_, which may belong to a newer run by now.
        if (run != run_) co_return;
      }
      // Taken out of pending_ first; otherwise the next AbandonPending would release an asset that
      // Store has already kept.
      const engine::Task<LoadedAsset> load = std::exchange(pending_, engine::Task<LoadedAsset>());
      Store(request, load);
    }
    ++loaded;
    // Three requests give 1/3, 2/3 and 1. The size is read anew each time, so requests made
    // meanwhile shrink the steps.
    progress_ = static_cast<float>(loaded) / static_cast<float>(requests_.size());
    auto frame = engine::NextFrame();
    co_await frame;
    if (run != run_) co_return;
  }
  // requestLookup_ stays filled, so these ids, failed ones included, cannot be requested again
  // until Clear.
  requests_.clear();
  isDone_ = true;
}

engine::Task<void> AssetPreloader::StartLoadingProcessParallel(engine::RoutineRunner& scheduler) {
  engine::Task<void> loading = scheduler.Start(LoadingProcessSynchronous());
  // A run cut short also ends normally here; only one that reaches its end sets IsDone.
  co_await loading;
}

void AssetPreloader::Clear() {
  AbandonPending();
  ++run_;
  // Emptied first, so a loader that calls back in finds nothing half cleared.
  auto assets = std::move(resourceLookup_);
  // A moved-from map has no guaranteed content, so it is emptied explicitly.
  resourceLookup_.clear();
  requests_.clear();
  requestLookup_.clear();
  for (const auto& [type, byId] : assets) {
    for (const auto& [id, stored] : byId) {
      if (stored.loaded) Release(stored.asset);
    }
  }
}

} // namespace framework
