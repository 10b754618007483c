#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/async/Task.h"
#include "framework/assets/IAssetLoader.h"
#include "framework/assets/cache/IAssetCache.h"

namespace framework {

// The game's asset cache. Address loads go through an IAssetLoader; without one they are
// logged and dropped. A load still running when the cache goes hands its asset to nobody.
class ResourceAssetCache final : public IAssetCache {
public:
  explicit ResourceAssetCache(std::shared_ptr<IAssetLoader> loader = nullptr);

  bool HasCache(std::string_view id) const override;
  void Clear() override;

  std::size_t Count() const { return state_->_cache.size(); }
  // Temporary ids in the order they were cached.
  const std::vector<std::string>& TempCacheIds() const { return state_->_tempCacheIds; }
  // Address loads that have not ended yet.
  std::size_t PendingCount() const { return state_->pending.size(); }

protected:
  void CacheLoaded(const std::string& id, LoadedAsset asset, bool permanent) override;
  void CacheLoadedAsync(const std::string& id, std::type_index type, std::function<void(const LoadedAsset&)> setter,
                        bool permanent) override;
  const LoadedAsset* Find(const std::string& id, std::type_index type) const override;

private:
  // Shared with running address loads, which hold it weakly.
  struct State {
    std::unordered_map<std::string, LoadedAsset> _cache;
    std::vector<std::string> _tempCacheIds;
    // Ids being loaded count as taken, so two loads of one id cannot both land.
    std::unordered_set<std::string> pending;

    bool Taken(const std::string& id) const { return _cache.contains(id) || pending.contains(id); }
    void Store(const std::string& id, LoadedAsset asset, bool permanent);
  };

  static engine::Task<void> FinishLoad(std::weak_ptr<State> weakState, std::string id, std::type_index type,
                                       std::function<void(const LoadedAsset&)> setter, bool permanent,
                                       engine::Task<LoadedAsset> load);

  std::shared_ptr<IAssetLoader> loader_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace framework
