#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

// Where the block of text sits in its rect (and how its lines line up).
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text label: the text rendered with SDL_ttf into one texture, white and tinted by its
// colour, so colour changes and fades cost nothing. The texture is made again only when the
// text, font, size or wrapping width change. Placeholders such as {0} are the caller's to fill.
// A font that cannot be opened logs an error once (per font path) and draws nothing.
class Text : public Graphic {
public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  // Lines wrap at the rect's width inside the margins.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);
  // Inner margins: x left, y top, z right, w bottom.
  Vec4 Margin() const { return margin_; }
  void SetMargin(Vec4 margin) { margin_ = margin; }
  const std::string& FontPath() const { return fontPath_; }
  void SetFontPath(std::string path);

  // Size the text wants: its widest unwrapped line, and its height wrapped at the current
  // width, margins included. 0 when the font cannot be opened.
  float PreferredWidth();
  float PreferredHeight();

  // The texture drawn now, made on demand; null for an empty text, a missing font or no renderer.
  std::shared_ptr<Texture> RenderedTexture();

  void BuildQuads(std::vector<Quad>& out) override;

private:
  float WrapWidth() const;
  int PixelSize() const;
  void Invalidate() { dirty_ = true; }
  void ReportFontError(const std::string& error);

  std::string text_;
  float fontSize_ = 36;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  bool wordWrap_ = true;
  Vec4 margin_{};
  std::string fontPath_ = FontLibrary::DefaultFontPath;

  std::shared_ptr<Texture> texture_;
  bool dirty_ = true;
  float renderedWrap_ = 0;
  const Renderer* renderedWith_ = nullptr;
  std::string reportedFont_;
};

} // namespace engine::ui
