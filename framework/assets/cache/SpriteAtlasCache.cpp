/*
 * Keeps directly cached assets by id and remembers which are temporary, so that Clear can drop
 * just those. Lookups return a pointer into the map, valid until its entry is erased.
 */
#include "framework/assets/cache/SpriteAtlasCache.h"

#include <utility>

#include "engine/core/Log.h"

namespace framework {

void SpriteAtlasCache::CacheLoaded(const std::string& id, LoadedAsset asset, bool permanent) {
  // The first asset under an id wins; a second one is logged and dropped.
  if (_cache.contains(id)) {
    engine::Log::Error("Dupplicate caching id " + id);
    return;
  }
  if (!asset.HasValue()) {
    engine::Log::Error("Cannot cache a null asset under id " + id);
    return;
  }
  _cache.emplace(id, std::move(asset));
  if (!permanent) _tempCacheIds.push_back(id);
}

const LoadedAsset* SpriteAtlasCache::Find(const std::string& id, std::type_index type) const {
  auto it = _cache.find(id);
  if (it == _cache.end()) return nullptr;
  // Unlike a missing id, a type mismatch is logged.
  if (it->second.Type() != type) {
    engine::Log::Error("Wrong type of cached asset id " + id);
    return nullptr;
  }
  return &it->second;
}

void SpriteAtlasCache::Clear() {
  for (const std::string& id : _tempCacheIds)
    _cache.erase(id);
  _tempCacheIds.clear();
}

} // namespace framework
