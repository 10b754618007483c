#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

// Decodes an encoded image (PNG) into RGBA8. Undecodable bytes log an error and give
// an empty image.
Image LoadImage(const void* data, std::size_t size);
Image LoadImage(std::string_view bytes);
Image LoadImage(const std::vector<std::uint8_t>& bytes);

// Writes the image as a PNG file; false (logged) when it cannot.
[[nodiscard]] bool SavePng(const Image& image, const std::string& path);

} // namespace engine
