/*
 * Draws frames in memory: a software renderer writes into a surface that this backend owns, and
 * ReadPixels copies that surface out. Drawing itself is inherited; only the frame end, the
 * readback and the lifetime of the surface are handled here.
 */
#include "engine/render/sdl/SdlOffscreenBackend.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine::sdl {

std::unique_ptr<SdlOffscreenBackend> SdlOffscreenBackend::Create(int width, int height) {
  if (!Sdl()) {
    Log::Error("Cannot draw offscreen: SDL cannot be loaded");
    return nullptr;
  }
  SurfacePtr surface(LoadedSdl().SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::Error(std::string("Cannot make the offscreen surface: ") + LoadedSdl().SDL_GetError());
    return nullptr;
  }
  RendererPtr renderer(LoadedSdl().SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    Log::Error(std::string("Cannot make the software renderer: ") + LoadedSdl().SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlOffscreenBackend>(Key{}, std::move(surface), std::move(renderer));
}

// The base is initialised before surface_, so the size is read while the parameter still holds the
// surface.
SdlOffscreenBackend::SdlOffscreenBackend(Key, SurfacePtr surface, RendererPtr renderer)
    : SdlRenderBackend(std::move(renderer), surface->w, surface->h), surface_(std::move(surface)) {}

// The renderer draws into surface_, which is destroyed before the base destructor runs, so the
// renderer has to go first.
SdlOffscreenBackend::~SdlOffscreenBackend() { ReleaseRenderer(); }

void SdlOffscreenBackend::EndFrame() {
  // The renderer batches its commands; the surface holds the frame only after a flush.
  LoadedSdl().SDL_RenderFlush(Renderer());
  SetInFrame(false);
  hasFrame_ = true;
}

bool SdlOffscreenBackend::ReadPixels(Image& out) {
  if (!hasFrame_ || InFrame()) return false;
  SDL_Surface* s = surface_.get();
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
  const std::size_t row = static_cast<std::size_t>(s->w) * 4;
  if (SDL_MUSTLOCK(s)) LoadedSdl().SDL_LockSurface(s);
  // Rows are copied one by one because the pitch may exceed width * 4; the output is tightly
  // packed, 12 bytes a row for a width of 3.
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(out.rgba.data() + y * row, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, row);
  }
  if (SDL_MUSTLOCK(s)) LoadedSdl().SDL_UnlockSurface(s);
  return true;
}

} // namespace engine::sdl
