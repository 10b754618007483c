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

// The size of a PNG from its header, without decoding it: an image without pixels. Bytes
// that do not start like a PNG log an error and give an empty image.
Image ReadImageSize(std::string_view bytes);
Image ReadImageSize(const std::vector<std::uint8_t>& bytes);

// What a texture of `backend` is made from: the decoded pixels, or only the size when the
// backend keeps none (so a headless run neither decodes nor loads the image library).
Image LoadImageFor(const IRenderBackend& backend, const std::vector<std::uint8_t>& bytes);

// Writes the image as a PNG file; false (logged) when it cannot.
bool SavePng(const Image& image, const std::string& path);

} // namespace engine
