/*
 * Turns a string into one texture and places it as a single quad inside the margins of its
 * rectangle. Setters only mark the texture dirty; the work happens when BuildQuads asks
 * RenderedTexture for it, which lays the text out, rasterizes it and keeps the result. The
 * preferred sizes run their own layout and leave that cached texture alone. Vertical alignment and
 * colour are applied to the quad, so they need no new texture.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {
// Relies on the enum listing three columns per row: LowerCenter is 7, so column 7 % 3 = 1 and row
// 7 / 3 = 2. Reordering the values would break both.
int Column(TextAlignment a) { return static_cast<int>(a) % 3; }
int Row(TextAlignment a) { return static_cast<int>(a) / 3; }
LineAlign LineAlignOf(TextAlignment a) {
  return Column(a) == 0 ? LineAlign::Left : Column(a) == 1 ? LineAlign::Center : LineAlign::Right;
}
} // namespace

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

void Text::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Invalidate();
}

void Text::SetAlignment(TextAlignment alignment) {
  // Only the line alignment is baked into the texture.
  if (Column(alignment) != Column(alignment_)) Invalidate();
  alignment_ = alignment;
}

void Text::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  Invalidate();
}

void Text::SetFontPath(std::string path) {
  if (path == fontPath_) return;
  fontPath_ = std::move(path);
  Invalidate();
}

// Rounds to whole pixels and never goes below 1, so a size of 0.3 still asks for a one-pixel font.
int Text::PixelSize() const { return std::max(1, static_cast<int>(std::lround(fontSize_))); }

// 0 means no wrapping, the same value PreferredWidth passes to get unwrapped lines.
float Text::WrapWidth() const {
  const RectTransform* rect = GetRectTransform();
  if (!wordWrap_ || !rect) return 0;
  const float width = rect->Rect().width - margin_.x - margin_.z;
  // Nothing fits a rect with no room; lay the text out whole rather than a glyph a line.
  return width > 0 ? width : 0;
}

void Text::ReportFontError(const std::string& error) {
  // A failing layout may be asked for again and again; remembering the path keeps the same error
  // from filling the log.
  if (reportedFont_ == fontPath_) return;
  reportedFont_ = fontPath_;
  Log::Error("Text on " + Owner()->Name() + ": " + error);
}

float Text::PreferredWidth() {
  TextLayout layout;
  std::string error;
  if (!FontLibrary::Instance().Layout(text_, fontPath_, PixelSize(), 0, layout, error)) {
    ReportFontError(error);
    return 0;
  }
  return static_cast<float>(layout.width) + margin_.x + margin_.z;
}

float Text::PreferredHeight() {
  TextLayout layout;
  std::string error;
  if (!FontLibrary::Instance().Layout(text_, fontPath_, PixelSize(), WrapWidth(), layout, error)) {
    ReportFontError(error);
    return 0;
  }
  return static_cast<float>(layout.height) + margin_.y + margin_.w;
}

std::shared_ptr<Texture> Text::RenderedTexture() {
  Renderer* renderer = Renderer::Current();
  const float wrap = WrapWidth();
  // The wrap width is compared here because a resized rectangle or a new margin changes it without
  // calling Invalidate. A different renderer also forces a new texture, since textures are created
  // by its backend.
  if (!dirty_ && renderer == renderedWith_ && wrap == renderedWrap_) return texture_;
  texture_.reset();
  // Cleared before the attempt, so a null result is cached as well: a missing font is not tried
  // again until the text, its settings, the wrap width or the renderer change.
  dirty_ = false;
  renderedWith_ = renderer;
  renderedWrap_ = wrap;
  if (!renderer || text_.empty()) return nullptr;
  // A backend without pixels draws no glyphs: no font is opened for it (nor SDL_ttf loaded).
  if (!renderer->Backend().KeepsPixels()) return nullptr;
  FontLibrary& library = FontLibrary::Instance();
  TextLayout layout;
  Image pixels;
  std::string error;
  if (!library.Layout(text_, fontPath_, PixelSize(), wrap, layout, error) ||
      !library.Rasterize(layout, fontPath_, PixelSize(), LineAlignOf(alignment_), pixels, error)) {
    ReportFontError(error);
    return nullptr;
  }
  if (pixels.Empty()) return nullptr;
  // Glyphs are smooth, not pixel art: a window scaled down keeps their strokes whole.
  texture_ = renderer->Backend().CreateTexture(pixels, TextureFilter::Linear);
  return texture_;
}

void Text::BuildQuads(std::vector<Quad>& out) {
  const RectTransform* rect = GetRectTransform();
  std::shared_ptr<Texture> texture = RenderedTexture();
  if (!rect || !texture) return;
  const RectF area = rect->Rect();
  const float left = area.x + margin_.x, right = area.x + area.width - margin_.z;
  const float bottom = area.y + margin_.w, top = area.y + area.height - margin_.y;
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  const int column = Column(alignment_), row = Row(alignment_);
  // Centred between left 10 and right 110, a texture 60 wide starts at (10 + 110 - 60) / 2 = 30.
  // Text larger than the area is not shrunk and overhangs it.
  const float x = column == 0 ? left : column == 1 ? (left + right - w) / 2 : right - w;
  // y grows upwards and names the quad's bottom edge, so upper rows subtract the height from the
  // top.
  const float y = row == 0 ? top - h : row == 1 ? (bottom + top - h) / 2 : bottom;
  Quad quad;
  quad.texture = std::move(texture);
  // Texture coordinates are in pixels here, covering the whole texture.
  quad.uv = {0, 0, w, h};
  quad.corners = rect->LocalRectToWorld({x, y, w, h});
  quad.color = GetColor();
  out.push_back(std::move(quad));
}

} // namespace engine::ui
