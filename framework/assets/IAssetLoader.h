#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/async/Task.h"
#include "framework/assets/LoadingRequest.h"

namespace framework {

// An asset of any type, tagged with the type it was made as.
class LoadedAsset {
public:
  LoadedAsset() = default;
  template <class T> static LoadedAsset Of(std::shared_ptr<T> asset) {
    return LoadedAsset(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(asset)));
  }

  // An asset was produced (a null pointer is none).
  bool HasValue() const { return type_.has_value() && asset_ != nullptr; }
  const std::optional<std::type_index>& Type() const { return type_; }
  // The asset as the exact type it was made as; null for any other type.
  template <class T> std::shared_ptr<T> As() const {
    if (!type_ || *type_ != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(asset_);
  }

private:
  LoadedAsset(std::type_index type, std::shared_ptr<void> asset) : type_(type), asset_(std::move(asset)) {}

  std::optional<std::type_index> type_;
  std::shared_ptr<void> asset_;
};

// The asset system as the preloader sees it: loads by address, in the background,
// and takes back what it loaded.
class IAssetLoader {
public:
  virtual ~IAssetLoader() = default;

  // Starts loading the request's asset at its path. The task ends with the asset, made
  // as the request's type; an empty asset, a failure or a cancellation means that
  // nothing was found.
  virtual engine::Task<LoadedAsset> LoadAssetAsync(const LoadingRequest& request) = 0;
  // Hands back an asset that this loader produced.
  virtual void Release(const LoadedAsset& asset) = 0;
};

} // namespace framework
