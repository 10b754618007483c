#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "framework/assets/cache/IAssetCache.h"

namespace framework {

// A cache made for one atlas, with quieter lookups than ResourceAssetCache: a missing id
// answers nothing without a log line. It loads nothing by address. The game does not use it.
class SpriteAtlasCache final : public IAssetCache {
public:
  explicit SpriteAtlasCache(std::shared_ptr<engine::SpriteAtlas> atlas = nullptr) : _atlas(std::move(atlas)) {}

  bool HasCache(std::string_view id) const override { return _cache.contains(std::string(id)); }
  void Clear() override;

  const std::vector<std::string>& TempCacheIds() const { return _tempCacheIds; }

protected:
  void CacheLoaded(const std::string& id, LoadedAsset asset, bool permanent) override;
  void CacheLoadedAsync(const std::string&, std::type_index, std::function<void(const LoadedAsset&)>, bool) override {}
  const LoadedAsset* Find(const std::string& id, std::type_index type) const override;

private:
  std::unordered_map<std::string, LoadedAsset> _cache;
  std::vector<std::string> _tempCacheIds;
  // Kept alive for the cache's users; never read.
  std::shared_ptr<engine::SpriteAtlas> _atlas;
};

} // namespace framework
