#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/async/Task.h"
#include "framework/assets/IAssetLoader.h"

namespace framework {

namespace detail {
template <class T> engine::Task<LoadedAsset> AsLoadedAsset(engine::Task<std::shared_ptr<T>> load) {
  std::shared_ptr<T> asset = co_await load;
  co_return LoadedAsset::Of<T>(std::move(asset));
}
} // namespace detail

// An IAssetLoader put together from one typed loader per asset type, so that each
// resource kind plugs in on its own:
//   loaders.Add<Sprite>([&](const std::string& path) { return sprites.LoadAsync(path); });
class AssetLoaders final : public IAssetLoader {
public:
  template <class T> using LoadFn = std::function<engine::Task<std::shared_ptr<T>>(const std::string& path)>;
  template <class T> using ReleaseFn = std::function<void(const std::shared_ptr<T>& asset)>;

  // Replaces an earlier loader of the same type.
  template <class T> void Add(LoadFn<T> load, ReleaseFn<T> release = {}) {
    Entry entry;
    entry.load = [load = std::move(load)](const std::string& path) { return detail::AsLoadedAsset<T>(load(path)); };
    if (release) {
      entry.release = [release = std::move(release)](const LoadedAsset& asset) {
        if (auto typed = asset.As<T>()) release(typed);
      };
    }
    entries_[std::type_index(typeid(T))] = std::move(entry);
  }

  bool Handles(std::type_index type) const { return entries_.contains(type); }

  // A type without a loader is logged and found nothing.
  engine::Task<LoadedAsset> LoadAssetAsync(const LoadingRequest& request) override;
  void Release(const LoadedAsset& asset) override;

private:
  struct Entry {
    std::function<engine::Task<LoadedAsset>(const std::string&)> load;
    std::function<void(const LoadedAsset&)> release;
  };
  std::unordered_map<std::type_index, Entry> entries_;
};

} // namespace framework
