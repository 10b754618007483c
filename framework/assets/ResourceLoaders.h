#pragma once

#include <memory>

#include "framework/assets/AssetLoaders.h"

namespace framework {

// The game's asset loaders, over the shipped resources (engine::Resources, confined to
// the assets folder): by path, a sprite (engine::LoadSpriteRef: "path" or "path#name"),
// a sprite atlas, a skeleton and a text (std::string). Each load ends in the frame it starts; a path that holds nothing
// gives no asset, with the resource layer's log line.
std::shared_ptr<AssetLoaders> MakeResourceLoaders();

} // namespace framework
