#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "framework/assets/IAssetLoader.h"

namespace framework {

// Assets kept by id for the whole run (permanent) or until the next Clear (temporary).
// The typed calls file an asset under the exact type it is cached as, and only that type
// gets it back. Main thread only.
class IAssetCache {
public:
  virtual ~IAssetCache() = default;

  template <class T> void CacheAsset(const std::string& id, std::shared_ptr<T> asset, bool permanent) {
    CacheLoaded(id, LoadedAsset::Of<T>(std::move(asset)), permanent);
  }
  // Loads the asset whose address is `id`, caches it and hands it to `setter`.
  template <class T>
  void CacheAssetAsync(const std::string& id, std::function<void(std::shared_ptr<T>)> setter, bool permanent) {
    std::function<void(const LoadedAsset&)> typedSetter;
    if (setter) {
      typedSetter = [setter = std::move(setter)](const LoadedAsset& asset) { setter(asset.As<T>()); };
    }
    CacheLoadedAsync(id, std::type_index(typeid(T)), std::move(typedSetter), permanent);
  }
  template <class T> [[nodiscard]] bool TryGetCache(const std::string& id, std::shared_ptr<T>& asset) const {
    const LoadedAsset* found = Find(id, std::type_index(typeid(T)));
    asset = found ? found->As<T>() : nullptr;
    return asset != nullptr;
  }
  template <class T> std::shared_ptr<T> GetCache(const std::string& id) const {
    const LoadedAsset* found = Find(id, std::type_index(typeid(T)));
    return found ? found->As<T>() : nullptr;
  }
  virtual bool HasCache(std::string_view id) const = 0;
  // Drops every temporary entry; permanent ones stay.
  virtual void Clear() = 0;

protected:
  virtual void CacheLoaded(const std::string& id, LoadedAsset asset, bool permanent) = 0;
  virtual void CacheLoadedAsync(const std::string& id, std::type_index type,
                                std::function<void(const LoadedAsset&)> setter, bool permanent) = 0;
  // The entry under `id` when it holds a `type`; null otherwise, with the cache's own log line.
  virtual const LoadedAsset* Find(const std::string& id, std::type_index type) const = 0;
};

} // namespace framework
