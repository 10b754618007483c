#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// CPU-side RGBA8 pixels, row 0 at the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba; // width * height * 4
  bool Empty() const { return width <= 0 || height <= 0; }
};

// How a texture is sampled when it is drawn larger or smaller than its pixels. Pixel art
// keeps its hard texel edges with Nearest; smooth images (rasterized text) blend with Linear.
enum class TextureFilter { Nearest, Linear };

// A texture made by the active render backend. The null backend keeps only the size.
class Texture {
public:
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  TextureFilter Filter() const { return filter_; }

protected:
  explicit Texture(TextureFilter filter = TextureFilter::Nearest) : filter_(filter) {}

private:
  TextureFilter filter_;
};

struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const RectF&) const = default;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Values of DrawItem::pass, drawn in this order.
namespace RenderPass {
inline constexpr int World = 0;   // sprites and lines seen through the main camera
inline constexpr int UI = 1;      // screen-space canvases
inline constexpr int Overlay = 2; // full-screen effects above everything (screen transitions)
} // namespace RenderPass

// How a world renderer meets the sprite masks: not at all, only inside them, or only
// outside them.
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

// A corner of a triangle list: screen pixels (origin bottom left, y up), texture pixels
// (y down from the top row), a colour multiplied with the item's, and the colour the
// texture's black turns into when the item tints black (its alpha is not used).
struct DrawVertex {
  Vec2 position;
  Vec2 uv;
  Color color = Color::White();
  Color dark = Color::Black();
};

// The screen the game is laid out for; the window scales it to fit.
inline constexpr int ReferenceWidth = 720;
inline constexpr int ReferenceHeight = 1280;

// One textured (or plain, when texture is null) quad to draw, in screen pixels with the
// origin at the bottom left and y up. Corners go bottom-left, bottom-right, top-right,
// top-left; uv is in texture pixels with y down from the top row.
struct DrawItem {
  std::shared_ptr<Texture> texture;
  RectF uv;
  std::array<Vec2, 4> corners;
  Color color = Color::White();
  // Sort keys, compared in this order.
  int pass = 0;  // RenderPass: 0 world (cameras), 1 screen-space UI, 2 overlay
  int layer = 0; // sorting layer index (world) or canvas sort order (UI)
  int order = 0; // order in layer
  // Distance from the camera along its view; among equal layer and order the farther
  // item draws first (lower objects get a smaller z and so come in front).
  float depth = 0;
  std::int64_t sequence = 0; // submission order; keeps equal keys stable
  // Optional clip rectangle in screen pixels (masks, scroll views); empty means none.
  RectF clip;
  bool clipped = false;
  // World items only: the renderer cuts the item to the sprite masks before drawing.
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  // When `indices` is not empty the item is this triangle list (three indices a triangle)
  // instead of the quad; `corners` and `uv` are then unused.
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  bool IsMesh() const { return !indices.empty(); }
  // Triangle lists only, as a skeleton's shader reads them: with `tintBlack` each pixel is
  // texture * colour + (1 - texture) * dark; then it moves towards `flashColor` by
  // `flashAmount` (0 none, 1 a flat silhouette). Alpha stays the texture's times the colour's.
  bool tintBlack = false;
  float flashAmount = 0;
  Color flashColor = Color::White();
};

// The drawing seam: SDL (window or offscreen surface) or null.
class IRenderBackend {
public:
  virtual ~IRenderBackend() = default;
  // Every backend samples the texture with `filter`, so the window shows what offscreen
  // frames show.
  virtual std::shared_ptr<Texture> CreateTexture(const Image& image, TextureFilter filter) = 0;
  // Screen size in pixels of what is drawn (the reference resolution, 720x1280).
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  virtual void Draw(const DrawItem& item) = 0;
  virtual void EndFrame() = 0;
  // The last finished frame's pixels; false when the backend keeps none.
  virtual bool ReadPixels(Image& out) = 0;
  // Whether its textures are made of pixels. When not (the null backend), only an image's
  // size is needed: nothing is decoded and no text is set in a font.
  virtual bool KeepsPixels() const { return true; }
  // Whether the frame's draws are to be collected and handed over at all. A backend that
  // shows nothing may do without: the frame then only begins and ends.
  virtual bool WantsDraws() const { return true; }
};

} // namespace engine

namespace engine {

class IRenderBackend;

// Anything that draws: sprite renderers, line renderers, canvases. It registers with the
// renderer while enabled and hands over its quads when a frame is drawn.
class IDrawSource {
public:
  virtual ~IDrawSource() = default;
  virtual void CollectDraws(std::vector<DrawItem>& out) = 0;
};

} // namespace engine
