#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Every sprite at a resource path: an atlas description gives its sprites in order, an
// image gives one sprite named by the file's stem. Empty when the path holds neither.
std::vector<std::shared_ptr<Sprite>> LoadSpritesAt(std::string_view path);

} // namespace engine
