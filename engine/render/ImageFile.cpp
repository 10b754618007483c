#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/sdl/SdlHandles.h"

namespace engine {

Image LoadImage(const void* data, std::size_t size) {
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("Cannot decode an image from " + std::to_string(size) + " bytes");
    return {};
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  sdl::SurfacePtr decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) {
    Log::Error(std::string("Cannot decode an image: ") + IMG_GetError());
    return {};
  }
  sdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::Error(std::string("Cannot convert an image to RGBA: ") + SDL_GetError());
    return {};
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.rgba.data() + y * row, static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  }
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return image;
}

Image LoadImage(std::string_view bytes) { return LoadImage(bytes.data(), bytes.size()); }

Image LoadImage(const std::vector<std::uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

bool SavePng(const Image& image, const std::string& path) {
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("Cannot save " + path + ": the image is empty or its pixels do not match its size");
    return false;
  }
  // The surface only borrows the pixels and SDL_image only reads them.
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                             image.height, 32, image.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::Error("Cannot save " + path + ": " + SDL_GetError());
    return false;
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    Log::Error("Cannot save " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

} // namespace engine
