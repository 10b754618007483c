#pragma once

#include <memory>

#include "engine/render/sdl/SdlLibrary.h"

namespace engine::sdl {

// Owning handles, so every SDL object is released exactly once on every path. Only SDL
// makes what they hold, so SDL has loaded by the time one is released.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { LoadedSdl().SDL_FreeSurface(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { LoadedSdl().SDL_DestroyTexture(t); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { LoadedSdl().SDL_DestroyRenderer(r); }
};
struct WindowDeleter {
  void operator()(SDL_Window* w) const { LoadedSdl().SDL_DestroyWindow(w); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

} // namespace engine::sdl
