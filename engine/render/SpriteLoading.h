#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Every sprite at a resource path: an atlas description gives its sprites in order, an
// image gives one sprite named by the file's stem. Empty when the path holds neither.
std::vector<std::shared_ptr<Sprite>> LoadSpritesAt(std::string_view path);

// One sprite by reference: "path" for the first sprite there, "path#name" for the sprite
// of that name in the atlas at path. Pictures stay loaded while a sprite of them is in
// use, so the many images of a screen share one texture. Null, logged, when not found.
std::shared_ptr<Sprite> LoadSpriteRef(std::string_view reference);

} // namespace engine
