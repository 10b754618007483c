/*
 * Registers a loading function per asset type. Each one reads its resource at once and wraps the
 * outcome in a task, so nothing runs in the background.
 */
#include "framework/assets/ResourceLoaders.h"

#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteLoading.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonDataAsset.h"

namespace framework {
namespace {

// The coroutine has nothing to await; it only gives a finished load the task form that the
// registered functions return.
template <class T> engine::Task<std::shared_ptr<T>> Ready(std::shared_ptr<T> asset) { co_return asset; }

} // namespace

std::shared_ptr<AssetLoaders> MakeResourceLoaders() {
  auto loaders = std::make_shared<AssetLoaders>();
  loaders->Add<engine::Sprite>([](const std::string& path) { return Ready(engine::LoadSpriteRef(path)); });
  loaders->Add<engine::SpriteAtlas>([](const std::string& path) { return Ready(engine::SpriteAtlas::Load(path)); });
  loaders->Add<engine::skeleton::SkeletonDataAsset>([](const std::string& path) {
    auto asset = engine::skeleton::SkeletonDataAsset::Load(path);
    // A skeleton object that exists but is not loaded becomes null, so it counts as not found.
    return Ready(asset && asset->IsLoaded() ? asset : nullptr);
  });
  loaders->Add<std::string>([](const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    return Ready(text ? std::make_shared<std::string>(std::move(*text)) : nullptr);
  });
  return loaders;
}

} // namespace framework
