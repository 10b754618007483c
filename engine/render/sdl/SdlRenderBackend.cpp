/*
 * Turns draw items into SDL renderer calls. BeginFrame resets the clip and clears; Draw then
 * rejects what cannot be shown, sets the clip, and sends the item to DrawMesh, to DrawUpright, or,
 * when that declines, to a quad of two triangles. The renderer sits in a shared handle to which
 * textures hold weak references, so a texture can tell whether its renderer still exists and
 * whether it belongs to this backend. Positions come in with y running up and are flipped against
 * height_ on every path.
 */
#include "engine/render/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {
// Clamps first, so values outside 0 to 1 cannot wrap in the 8-bit result; 0.5 gives 127.5, which
// rounds to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(math::Clamp01(value) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
} // namespace

SdlTexture::SdlTexture(std::weak_ptr<RendererHandle> owner, TexturePtr texture, Image pixels, TextureFilter filter)
    : Texture(filter), owner_(std::move(owner)), texture_(std::move(texture)), pixels_(std::move(pixels)) {}

// A texture may outlive its backend. The handles are then emptied without running their deleters,
// which would destroy the same SDL textures a second time.
SdlTexture::~SdlTexture() {
  // SDL_DestroyRenderer has freed them already.
  if (owner_.expired()) {
    (void)texture_.release();
    for (auto& variant : variants_)
      (void)variant.release();
  }
}

// Makes a recoloured copy of the picture at its first use and keeps it. Returns null when the
// renderer is gone or the copy could not be made, and callers then leave out that pass.
SDL_Texture* SdlTexture::GetVariant(Variant variant) {
  const auto index = static_cast<std::size_t>(variant);
  auto owner = owner_.lock();
  // Comes before the cache check: once the renderer is gone, a cached variant points to a freed
  // texture.
  if (!owner || !owner->renderer) return nullptr;
  if (variants_[index]) return variants_[index].get();
  // Remembers a failure, so that it is not tried and logged again on every draw.
  if (variantFailed_[index]) return nullptr;
  Image image = pixels_;
  // Changes only the three colour bytes, so the variant keeps the picture's shape: a channel of
  // 200 becomes 55 in the inverse and 255 in the silhouette.
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      std::uint8_t& channel = image.rgba[i + c];
      channel = variant == Variant::Silhouette ? 255 : static_cast<std::uint8_t>(255 - channel);
    }
  }
  TexturePtr made(LoadedSdl().SDL_CreateTexture(owner->renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                image.width, image.height));
  if (!made || LoadedSdl().SDL_UpdateTexture(made.get(), nullptr, image.rgba.data(), image.width * 4) != 0) {
    Log::Error(std::string("Cannot make a shading variant of a texture: ") + LoadedSdl().SDL_GetError());
    variantFailed_[index] = true;
    return nullptr;
  }
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  LoadedSdl().SDL_GetTextureScaleMode(texture_.get(), &scale);
  LoadedSdl().SDL_SetTextureScaleMode(made.get(), scale);
  // Additive, so a variant's pass adds light over the picture already drawn instead of covering
  // it.
  LoadedSdl().SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_ADD);
  variants_[index] = std::move(made);
  return variants_[index].get();
}

bool SdlTexture::MadeBy(const RendererHandle* handle) const {
  auto owner = owner_.lock();
  return owner && owner.get() == handle;
}

SdlRenderBackend::SdlRenderBackend(RendererPtr renderer, int width, int height)
    : handle_(std::make_shared<RendererHandle>(RendererHandle{std::move(renderer)})), width_(width), height_(height) {
  // Applies to geometry drawn without a texture; textures carry a blend mode of their own.
  LoadedSdl().SDL_SetRenderDrawBlendMode(Renderer(), SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() { ReleaseRenderer(); }

// Drops the backend's reference to the handle, which expires the textures' weak ones. A second
// call does nothing, so a derived destructor may call it before the base does.
void SdlRenderBackend::ReleaseRenderer() { handle_.reset(); }

std::shared_ptr<Texture> SdlRenderBackend::CreateTexture(const Image& image, TextureFilter filter) {
  if (!Renderer()) return nullptr;
  // SDL_UpdateTexture reads width * 4 bytes for each row, so a shorter buffer would be read past
  // its end; a 2x3 image needs exactly 24 bytes.
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("Cannot make a texture from an empty or inconsistent image");
    return nullptr;
  }
  TexturePtr texture(LoadedSdl().SDL_CreateTexture(Renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                   image.width, image.height));
  if (!texture || LoadedSdl().SDL_UpdateTexture(texture.get(), nullptr, image.rgba.data(), image.width * 4) != 0) {
    Log::Error("Cannot make a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               " texture: " + LoadedSdl().SDL_GetError());
    return nullptr;
  }
  LoadedSdl().SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  LoadedSdl().SDL_SetTextureScaleMode(texture.get(),
                                      filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // The texture keeps its own copy of the image, from which GetVariant builds the variants later.
  return std::make_shared<SdlTexture>(handle_, std::move(texture), image, filter);
}

void SdlRenderBackend::BeginFrame(Color clear) {
  inFrame_ = true;
  // clipOn_ and clip_ mirror what SDL was last told, so both sides are reset together.
  clipOn_ = false;
  LoadedSdl().SDL_RenderSetClipRect(Renderer(), nullptr);
  SDL_Color c = ToSdl(clear);
  LoadedSdl().SDL_SetRenderDrawColor(Renderer(), c.r, c.g, c.b, c.a);
  LoadedSdl().SDL_RenderClear(Renderer());
}

// With a height of 100, a clip at y 10.2 and 20.5 high spans 69.3 to 89.8 in SDL's direction, and
// becomes rows 69 up to 90, a height of 21.
void SdlRenderBackend::ApplyClip(const DrawItem& item) {
  if (!item.clipped) {
    if (clipOn_) LoadedSdl().SDL_RenderSetClipRect(Renderer(), nullptr);
    clipOn_ = false;
    return;
  }
  // Screen y runs up, SDL's down; keep every pixel the rectangle touches.
  const float x0 = std::floor(item.clip.x), x1 = std::ceil(item.clip.x + item.clip.width);
  const float top = std::floor(static_cast<float>(height_) - (item.clip.y + item.clip.height));
  const float bottom = std::ceil(static_cast<float>(height_) - item.clip.y);
  SDL_Rect rect{static_cast<int>(x0), static_cast<int>(top), static_cast<int>(x1 - x0), static_cast<int>(bottom - top)};
  // Skips the SDL call when consecutive items share a clip.
  if (clipOn_ && SDL_RectEquals(&rect, &clip_)) return;
  LoadedSdl().SDL_RenderSetClipRect(Renderer(), &rect);
  clip_ = rect;
  clipOn_ = true;
}

void SdlRenderBackend::Draw(const DrawItem& item) {
  if (!Renderer()) return;
  // A clip with nothing inside shows nothing (SDL would read it as "no clip").
  if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) return;

  SDL_Texture* texture = nullptr;
  SdlTexture* sdlTexture = nullptr;
  float tw = 1, th = 1;
  if (item.texture) {
    sdlTexture = dynamic_cast<SdlTexture*>(item.texture.get());
    // An SDL texture works only with the renderer that made it, so one from another backend is
    // refused even if it is also an SdlTexture.
    texture = sdlTexture && sdlTexture->MadeBy(handle_.get()) ? sdlTexture->Get() : nullptr;
    if (!texture) {
      if (!warnedForeignTexture_) Log::Warning("Skipped a quad whose texture was made by another render backend");
      warnedForeignTexture_ = true;
      return;
    }
    tw = static_cast<float>(sdlTexture->Width());
    th = static_cast<float>(sdlTexture->Height());
  }
  ApplyClip(item);
  if (item.IsMesh()) {
    DrawMesh(item, texture ? sdlTexture : nullptr);
    return;
  }
  if (texture && DrawUpright(item, texture)) return;

  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  if (texture) {
    // SDL_RenderGeometry wants fractions of the texture: x 16 and width 32 in a texture 64 wide
    // give 0.25 and 0.75.
    u0 = item.uv.x / tw;
    u1 = (item.uv.x + item.uv.width) / tw;
    v0 = item.uv.y / th;
    v1 = (item.uv.y + item.uv.height) / th;
  }
  const SDL_Color color = ToSdl(item.color);
  // Corners go bottom-left, bottom-right, top-right, top-left; texture rows run down.
  const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = {item.corners[i].x, static_cast<float>(height_) - item.corners[i].y};
    vertices[i].color = color;
    vertices[i].tex_coord = uv[i];
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (LoadedSdl().SDL_RenderGeometry(Renderer(), texture, vertices, 4, kIndices, 6) != 0) {
    Log::Error(std::string("Cannot draw a quad: ") + LoadedSdl().SDL_GetError());
  }
}

// Returns false, having drawn nothing, when the item is not an upright rectangle over whole
// texels, and Draw falls back to triangles. True means handled, even if nothing was covered or SDL
// reported an error.
bool SdlRenderBackend::DrawUpright(const DrawItem& item, SDL_Texture* texture) {
  // SDL's software renderer spreads a textured triangle's texture over one texel fewer
  // than it covers, so pixel art drawn offscreen would not be what a window shows. A
  // rectangle copy samples exactly in every renderer; its edges go to whole pixels so
  // that every renderer covers the same ones.
  constexpr float kSlack = 1.0f / 1024.0f;
  const auto same = [](float a, float b) { return std::fabs(a - b) <= kSlack; };
  const auto whole = [&](float v) { return same(v, std::round(v)); };
  const RectF& uv = item.uv;
  // Written as !(x > 0) so that NaN is declined too; a copy takes its source in whole texels.
  if (!(uv.width > 0) || !(uv.height > 0) || !whole(uv.x) || !whole(uv.y) || !whole(uv.width) || !whole(uv.height)) {
    return false;
  }
  const auto& c = item.corners; // bottom-left, bottom-right, top-right, top-left
  if (!same(c[0].y, c[1].y) || !same(c[2].y, c[3].y) || !same(c[0].x, c[3].x) || !same(c[1].x, c[2].x)) return false;
  // Rounds the edges, not the size, so quads sharing an edge still meet: 10.3 to 20.6 becomes 10
  // to 21.
  const float left = std::round(std::min(c[0].x, c[1].x)), right = std::round(std::max(c[0].x, c[1].x));
  const float bottom = std::round(std::min(c[0].y, c[3].y)), top = std::round(std::max(c[0].y, c[3].y));
  if (right <= left || top <= bottom) return true; // narrower than half a pixel: covers none
  const SDL_Rect source{static_cast<int>(std::lround(uv.x)), static_cast<int>(std::lround(uv.y)),
                        static_cast<int>(std::lround(uv.width)), static_cast<int>(std::lround(uv.height))};
  const SDL_FRect target{left, static_cast<float>(height_) - top, right - left, top - bottom};
  int flip = SDL_FLIP_NONE;
  // The target always has positive size, so a mirrored quad shows up only in the order of its
  // corners and is passed on as a flip.
  if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
  if (c[3].y < c[0].y) flip |= SDL_FLIP_VERTICAL;
  const SDL_Color color = ToSdl(item.color);
  // Both mods stay on the texture between draws, so each copy sets them anew, even for plain
  // white.
  LoadedSdl().SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  LoadedSdl().SDL_SetTextureAlphaMod(texture, color.a);
  const int result = flip == SDL_FLIP_NONE
                         ? LoadedSdl().SDL_RenderCopyF(Renderer(), texture, &source, &target)
                         : LoadedSdl().SDL_RenderCopyExF(Renderer(), texture, &source, &target, 0.0, nullptr,
                                                         static_cast<SDL_RendererFlip>(flip));
  if (result != 0) Log::Error(std::string("Cannot draw a quad: ") + LoadedSdl().SDL_GetError());
  return true;
}

// Checks the whole index list before the first pass, so a bad list draws nothing at all. A
// textured list then takes one to three passes over the same triangles.
void SdlRenderBackend::DrawMesh(const DrawItem& item, SdlTexture* texture) {
  const int count = static_cast<int>(item.vertices.size());
  // An index out of range would make SDL read past the vertices: drop such a list whole.
  for (int index : item.indices) {
    if (index < 0 || index >= count) {
      Log::Error("Skipped a triangle list with an index out of range");
      return;
    }
  }
  if (item.indices.size() % 3 != 0) {
    Log::Error("Skipped a triangle list whose index count is not a multiple of three");
    return;
  }
  const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
  const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
  // The share of the flash colour; keep is the rest. With a flash of 0.25, a channel of 0.8 and a
  // flash channel of 1, the result is 0.8 * 0.75 + 0.25 = 0.85.
  const float flash = item.flashAmount > 0 ? math::Clamp01(item.flashAmount) : 0.0f;
  const float keep = 1 - flash;
  const Color f = item.flashColor;
  auto tinted = [&item](const DrawVertex& v) {
    return Color{v.color.r * item.color.r, v.color.g * item.color.g, v.color.b * item.color.b,
                 v.color.a * item.color.a};
  };
  if (!texture) {
    // A plain list is white under its colour: the black tint has nothing to act on.
    DrawMeshPass(item, nullptr, tw, th, [&](const DrawVertex& v) {
      const Color c = tinted(v);
      return Color{c.r * keep + f.r * flash, c.g * keep + f.g * flash, c.b * keep + f.b * flash, c.a};
    });
    return;
  }
  // The picture, then what tinting black adds where it is dark, then the flash: together
  // alpha * ((1 - flash) * (texture * colour + (1 - texture) * dark) + flash * flashColor).
  DrawMeshPass(item, texture->Get(), tw, th, [&](const DrawVertex& v) {
    // Only the colour is scaled by keep. The alpha stays whole, so a full flash still hides the
    // background as much as the picture would.
    const Color c = tinted(v);
    return Color{c.r * keep, c.g * keep, c.b * keep, c.a};
  });
  if (item.tintBlack) {
    if (SDL_Texture* inverse = texture->GetVariant(SdlTexture::Variant::Inverse)) {
      DrawMeshPass(item, inverse, tw, th, [&](const DrawVertex& v) {
        // Uses the same alpha as the picture's pass, so the added light fades with it.
        return Color{v.dark.r * keep, v.dark.g * keep, v.dark.b * keep, tinted(v).a};
      });
    }
  }
  if (flash > 0) {
    if (SDL_Texture* silhouette = texture->GetVariant(SdlTexture::Variant::Silhouette)) {
      DrawMeshPass(item, silhouette, tw, th, [&](const DrawVertex& v) {
        return Color{f.r * flash, f.g * flash, f.b * flash, tinted(v).a};
      });
    }
  }
}

// Draws the list once, with colorOf choosing each vertex's colour; the positions are the same in
// every pass, so the passes line up.
template <class ColorOf>
void SdlRenderBackend::DrawMeshPass(const DrawItem& item, SDL_Texture* texture, float tw, float th, ColorOf colorOf) {
  const int count = static_cast<int>(item.vertices.size());
  // A member serves as scratch space, so later passes and lists can reuse its memory; each pass
  // overwrites every vertex.
  meshVertices_.resize(item.vertices.size());
  for (int i = 0; i < count; ++i) {
    const DrawVertex& v = item.vertices[static_cast<std::size_t>(i)];
    SDL_Vertex& out = meshVertices_[static_cast<std::size_t>(i)];
    out.position = {v.position.x, static_cast<float>(height_) - v.position.y};
    out.color = ToSdl(colorOf(v));
    out.tex_coord = texture ? SDL_FPoint{v.uv.x / tw, v.uv.y / th} : SDL_FPoint{0, 0};
  }
  if (LoadedSdl().SDL_RenderGeometry(Renderer(), texture, meshVertices_.data(), count, item.indices.data(),
                                     static_cast<int>(item.indices.size())) != 0) {
    Log::Error(std::string("Cannot draw a triangle list: ") + LoadedSdl().SDL_GetError());
  }
}

} // namespace engine::sdl
