#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/sdl/SdlHandles.h"

#if !SDL_VERSION_ATLEAST(2, 0, 18)
#error "textured quads need SDL_RenderGeometry (SDL 2.0.18 or later)"
#endif

namespace engine::sdl {

// Shared by a backend and its textures: a texture outliving its renderer must not free
// what SDL_DestroyRenderer already freed.
struct RendererHandle {
  RendererPtr renderer;
};

class SdlTexture final : public Texture {
public:
  // Pictures made from this one's pixels for the skeleton shader's extra passes: the same
  // alpha with white colour (flash), or with the colour inverted (tint black). Both add
  // to what is below them.
  enum class Variant { Silhouette = 0, Inverse = 1 };

  SdlTexture(std::weak_ptr<RendererHandle> owner, TexturePtr texture, Image pixels, TextureFilter filter);
  ~SdlTexture() override;
  int Width() const override { return pixels_.width; }
  int Height() const override { return pixels_.height; }
  // Null once the renderer that made it is gone.
  SDL_Texture* Get() const { return owner_.expired() ? nullptr : texture_.get(); }
  bool MadeBy(const RendererHandle* handle) const;
  // Made on first use; null (logged once) when it cannot be made.
  SDL_Texture* GetVariant(Variant variant);

private:
  std::weak_ptr<RendererHandle> owner_;
  TexturePtr texture_;
  // Kept for the variants; the shipped pictures are small.
  Image pixels_;
  TexturePtr variants_[2];
  bool variantFailed_[2] = {false, false};
};

// Drawing through an SDL renderer at a fixed logical screen size; the window and the
// offscreen surface differ only in where frames go.
class SdlRenderBackend : public IRenderBackend {
public:
  ~SdlRenderBackend() override;

  std::shared_ptr<Texture> CreateTexture(const Image& image, TextureFilter filter) override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void BeginFrame(Color clear) override;
  void Draw(const DrawItem& item) override;

  SDL_Renderer* Renderer() const { return handle_ ? handle_->renderer.get() : nullptr; }

protected:
  SdlRenderBackend(RendererPtr renderer, int width, int height);
  // Destroys the renderer (and so its textures) before what it draws into goes.
  void ReleaseRenderer();
  bool InFrame() const { return inFrame_; }
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

private:
  void ApplyClip(const DrawItem& item);
  // An upright textured quad (flipped or not) with a whole-pixel texture rectangle, as a
  // rectangle copy; false, drawing nothing, for any other.
  bool DrawUpright(const DrawItem& item, SDL_Texture* texture);
  void DrawMesh(const DrawItem& item, SdlTexture* texture);
  // One pass of a triangle list: each vertex's colour from `colorOf`.
  template <class ColorOf>
  void DrawMeshPass(const DrawItem& item, SDL_Texture* texture, float tw, float th, ColorOf colorOf);

  std::shared_ptr<RendererHandle> handle_;
  int width_;
  int height_;
  bool inFrame_ = false;
  bool clipOn_ = false;
  SDL_Rect clip_{};
  bool warnedForeignTexture_ = false;
  std::vector<SDL_Vertex> meshVertices_;
};

} // namespace engine::sdl
