#include "framework/context/BaseContext.h"

#include "engine/core/Log.h"
#include "framework/assets/AssetLoaders.h"

namespace framework {

BaseContext::BaseContext() : BaseContext(std::make_shared<AssetLoaders>()) {}

BaseContext::BaseContext(std::shared_ptr<IAssetLoader> assetLoader)
    : assetPreloader_(std::make_shared<AssetPreloader>(std::move(assetLoader))),
      shortTermMemory_(std::make_unique<framework::ShortTermMemory>()) {}

BaseContext::~BaseContext() = default;

void BaseContext::SetAssetLoader(std::shared_ptr<IAssetLoader> assetLoader) {
  assetPreloader_->Clear();
  assetPreloader_ = std::make_shared<AssetPreloader>(std::move(assetLoader));
}

void BaseContext::LoadSceneTypeAsync(std::type_index type) {
  if (isLoading_) return;
  LoadSceneAsync(type);
}

void BaseContext::LoadSceneAsync(std::type_index) {
  // No scene table yet, so every type is unmapped.
  engine::Log::Error("Scene type does not exist");
}

} // namespace framework
