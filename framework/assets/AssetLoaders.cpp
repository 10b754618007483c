/*
 * Routes each load and release to the entry registered under the asset's type.
 */
#include "framework/assets/AssetLoaders.h"

#include "engine/core/Log.h"
#include "framework/state/TypeNames.h"

namespace framework {

engine::Task<LoadedAsset> AssetLoaders::LoadAssetAsync(const LoadingRequest& request) {
  auto it = entries_.find(request.AssetType);
  if (it == entries_.end()) {
    engine::Log::Warning("No asset loader for type " + FullTypeName(request.AssetType));
    // An already finished task with an empty asset, so the caller can await it like a real load
    // and finds no value.
    return engine::Task<LoadedAsset>::FromResult(LoadedAsset());
  }
  return it->second.load(request.Path);
}

void AssetLoaders::Release(const LoadedAsset& asset) {
  if (!asset.Type()) return;
  auto it = entries_.find(*asset.Type());
  if (it != entries_.end() && it->second.release) it->second.release(asset);
}

} // namespace framework
