/*
 * Keeps assets by id and fills itself directly or through address loads. Both ways refuse an id
 * that is cached or still loading, and both end in State::Store. An address load reserves its id,
 * then a detached coroutine waits for the loader, files the asset and calls the setter.
 */
#include "framework/assets/cache/ResourceAssetCache.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "framework/assets/LoadingRequest.h"
#include "framework/state/TypeNames.h"

namespace framework {

ResourceAssetCache::ResourceAssetCache(std::shared_ptr<IAssetLoader> loader) : loader_(std::move(loader)) {}

// Callers must have ruled out a cached id: emplace would keep the old entry, while a temporary id
// would be listed a second time.
void ResourceAssetCache::State::Store(const std::string& id, LoadedAsset asset, bool permanent) {
  _cache.emplace(id, std::move(asset));
  if (!permanent) _tempCacheIds.push_back(id);
}

void ResourceAssetCache::CacheLoaded(const std::string& id, LoadedAsset asset, bool permanent) {
  if (state_->Taken(id)) {
    engine::Log::Error("Duplicate caching id " + id);
    return;
  }
  // An empty entry would answer null later without any log line.
  if (!asset.HasValue()) {
    engine::Log::Error("Cannot cache a null asset under id " + id);
    return;
  }
  state_->Store(id, std::move(asset), permanent);
}

void ResourceAssetCache::CacheLoadedAsync(const std::string& id, std::type_index type,
                                          std::function<void(const LoadedAsset&)> setter, bool permanent) {
  if (state_->Taken(id)) {
    engine::Log::Error("Duplicate caching id " + id);
    return;
  }
  if (!loader_) {
    engine::Log::Error("No asset loader to load the cached asset " + id);
    return;
  }
  // Reserved before the loader is called, since the load may finish at once and FinishLoad has to
  // find the id to remove.
  state_->pending.insert(id);
  engine::Task<LoadedAsset> load = loader_->LoadAssetAsync(LoadingRequest(id, id, type));
  FinishLoad(state_, id, type, std::move(setter), permanent, std::move(load)).Forget();
}

// Static, with its parameters held by value, because the coroutine can outlive both the cache and
// the caller's arguments.
engine::Task<void> ResourceAssetCache::FinishLoad(std::weak_ptr<State> weakState, std::string id, std::type_index type,
                                                  std::function<void(const LoadedAsset&)> setter, bool permanent,
                                                  engine::Task<LoadedAsset> load) {
  LoadedAsset asset;
  try {
    asset = co_await load;
  } catch (...) {
    // A failed or cancelled load found nothing; reported below like any miss.
  }
  // Locked only after the wait, so a running load does not keep the state alive.
  std::shared_ptr<State> state = weakState.lock();
  if (!state) co_return;
  // Released before the outcome is checked, so an id whose load failed can be requested again.
  state->pending.erase(id);
  // On a miss or a type mismatch the setter is not called; the log line is the only sign.
  if (!asset.HasValue() || asset.Type() != type) {
    engine::Log::Error("Cannot load the cached asset " + id);
    co_return;
  }
  // Stored before the setter runs, so the setter can already look the id up.
  state->Store(id, asset, permanent);
  if (setter) setter(asset);
}

const LoadedAsset* ResourceAssetCache::Find(const std::string& id, std::type_index type) const {
  auto it = state_->_cache.find(id);
  if (it == state_->_cache.end()) {
    engine::Log::Error("Cached asset does not exist " + id);
    return nullptr;
  }
  if (it->second.Type() != type) {
    engine::Log::Error("Cached asset id " + id + " expects type of " + FullTypeName(*it->second.Type()) +
                       " but being casted to " + FullTypeName(type));
    return nullptr;
  }
  // The pointer leads into the map: later insertions leave it valid, but Clear ends it for a
  // temporary entry.
  return &it->second;
}

bool ResourceAssetCache::HasCache(std::string_view id) const { return state_->_cache.contains(std::string(id)); }

// Loads still pending are not touched, so their assets can land after the clear.
void ResourceAssetCache::Clear() {
  for (const std::string& id : state_->_tempCacheIds)
    state_->_cache.erase(id);
  state_->_tempCacheIds.clear();
}

} // namespace framework
