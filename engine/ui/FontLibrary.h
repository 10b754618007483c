#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/RenderTypes.h"

struct _TTF_Font;

namespace engine::ui {

// A text set in lines at one font and size.
struct TextLayout {
  std::vector<std::string> lines;
  std::vector<int> lineWidths;
  int lineHeight = 0;
  int ascent = 0;
  int width = 0;  // the widest line
  int height = 0; // all lines
};

enum class LineAlign { Left, Center, Right };

// Opens fonts once per file and size (SDL_ttf, loaded with the first font), keeping at most
// OpenFontLimit of them: past that, the one used longest ago is closed. Glyphs the font
// lacks are taken from the fallback font (the CJK face) when that one is installed. Main
// thread only.
class FontLibrary {
public:
  static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* FallbackFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  static constexpr std::size_t OpenFontLimit = 12;

  static FontLibrary& Instance();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // False with `error` set when the font cannot be opened. `wrapWidth` <= 0 keeps lines whole;
  // otherwise lines break at spaces and around CJK characters (inside a word too long to fit).
  bool Layout(std::string_view text, const std::string& fontPath, int size, float wrapWidth, TextLayout& out,
              std::string& error);
  // White glyphs with coverage in alpha, each line aligned in the widest one's width.
  bool Rasterize(const TextLayout& layout, const std::string& fontPath, int size, LineAlign align, Image& out,
                 std::string& error);

  // Fonts open now (each size of a file counts, the fallback face too).
  std::size_t OpenFonts() const { return fonts_.size(); }

private:
  FontLibrary();
  struct FontCloser {
    void operator()(_TTF_Font* font) const;
  };
  using FontPtr = std::unique_ptr<_TTF_Font, FontCloser>;
  struct Entry {
    FontPtr font;
    std::string error;
    std::uint64_t lastUsed = 0;
  };

  // Loads and starts SDL_ttf once; false, with `error` set, when it cannot.
  bool Start(std::string& error);
  // Closes the fonts used longest ago past the limit. Only between calls: a call holds the
  // fonts it opened until it returns.
  void Trim();
  _TTF_Font* Open(const std::string& path, int size, std::string& error);
  _TTF_Font* Fallback(int size);
  int LineWidth(std::string_view line, _TTF_Font* primary, _TTF_Font* fallback);
  void SplitWrapped(std::string_view paragraph, float wrapWidth, _TTF_Font* primary, _TTF_Font* fallback,
                    std::vector<std::string>& out);

  bool triedToStart_ = false;
  bool initialized_ = false;
  std::string startError_;
  std::map<std::pair<std::string, int>, Entry> fonts_;
  std::uint64_t uses_ = 0;
};

} // namespace engine::ui
