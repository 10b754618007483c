/*
 * Decodes images into tightly packed RGBA8 through SDL_image, reads a PNG's size from its header
 * alone, and writes PNG files. The LoadImage overloads end in the pointer and size version, which
 * decodes, converts to one pixel format and copies the rows out. LoadImageFor picks between full
 * decoding and the header read by asking the backend. Failures are logged and reported as an empty
 * image or false, not thrown.
 */
#include "engine/render/ImageFile.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/sdl/SdlHandles.h"
#include "engine/render/sdl/SdlLibrary.h"

namespace engine {

Image LoadImage(const void* data, std::size_t size) {
  // SDL takes the length as an int, so a larger size would not survive the cast below.
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("Cannot decode an image from " + std::to_string(size) + " bytes");
    return {};
  }
  const sdl::SdlImageApi* images = sdl::SdlImage();
  if (!images) {
    Log::Error("Cannot decode an image: there is no image library");
    return {};
  }
  const sdl::SdlApi& api = sdl::LoadedSdl();
  SDL_RWops* rw = api.SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 tells SDL_image to close the stream itself, also when decoding fails, so rw must not be
  // freed here.
  sdl::SurfacePtr decoded(rw ? images->IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) {
    Log::Error(std::string("Cannot decode an image: ") + api.SDL_GetError());
    return {};
  }
  // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is the layout
  // Image uses.
  sdl::SurfacePtr rgba(api.SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::Error(std::string("Cannot convert an image to RGBA: ") + api.SDL_GetError());
    return {};
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // Some SDL surfaces only have valid pixels while locked, so the copy stays between lock and
  // unlock.
  if (SDL_MUSTLOCK(rgba.get())) api.SDL_LockSurface(rgba.get());
  for (int y = 0; y < image.height; ++y) {
    // Rows are copied one by one because the surface's pitch can be larger than width * 4, while
    // the image has no padding.
    std::memcpy(image.rgba.data() + y * row, static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  }
  if (SDL_MUSTLOCK(rgba.get())) api.SDL_UnlockSurface(rgba.get());
  return image;
}

Image LoadImage(std::string_view bytes) { return LoadImage(bytes.data(), bytes.size()); }

Image ReadImageSize(std::string_view bytes) {
  // The signature, then the header chunk first: its length (13), "IHDR", width, height.
  static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // The explicit length is needed because the text starts with zero bytes, which would otherwise
  // end it at once.
  static constexpr std::string_view kHeaderChunk = std::string_view("\0\0\0\x0dIHDR", 8);
  // 24 bytes are the 8 of the signature, 8 of chunk length and type, and 4 each for width and
  // height.
  if (bytes.size() < 24 || !bytes.starts_with(kSignature) || bytes.substr(8, 8) != kHeaderChunk) {
    Log::Error("Cannot decode an image: " + std::to_string(bytes.size()) + " bytes that are not a PNG");
    return {};
  }
  // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256. The unsigned cast keeps bytes from
  // 0x80 up from being sign-extended.
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  const std::uint32_t width = word(16), height = word(20);
  // Image stores its size as int, so a value above INT32_MAX would turn negative.
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
    Log::Error("Cannot decode an image: a PNG of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    return {};
  }
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return image;
}

Image ReadImageSize(const std::vector<std::uint8_t>& bytes) {
  return ReadImageSize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Image LoadImageFor(const IRenderBackend& backend, const std::vector<std::uint8_t>& bytes) {
  // A size-only result has a width and height but no pixels, so it suits only a backend that does
  // not keep them.
  return backend.KeepsPixels() ? LoadImage(bytes) : ReadImageSize(bytes);
}

Image LoadImage(const std::vector<std::uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

bool SavePng(const Image& image, const std::string& path) {
  // The surface below reads width * height * 4 bytes from the vector, so the sizes must agree.
  // This also refuses the size-only images from ReadImageSize.
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("Cannot save " + path + ": the image is empty or its pixels do not match its size");
    return false;
  }
  const sdl::SdlImageApi* images = sdl::SdlImage();
  if (!images) {
    Log::Error("Cannot save " + path + ": there is no image library");
    return false;
  }
  const sdl::SdlApi& api = sdl::LoadedSdl();
  // The surface only borrows the pixels and SDL_image only reads them.
  sdl::SurfacePtr surface(api.SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()),
                                                                 image.width, image.height, 32, image.width * 4,
                                                                 SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::Error("Cannot save " + path + ": " + api.SDL_GetError());
    return false;
  }
  // IMG_SavePNG returns 0 on success.
  if (images->IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    Log::Error("Cannot save " + path + ": " + api.SDL_GetError());
    return false;
  }
  return true;
}

} // namespace engine
