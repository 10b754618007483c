/*
 * Turns UTF-8 text into measured lines, then into an RGBA image, through SDL_ttf. Layout splits
 * and measures the text, and Rasterize draws the resulting lines, so it must be given the same
 * font path and size. Both cut each line into runs by the face that has the glyphs, which keeps
 * drawn advances equal to measured widths. Fonts sit in one cache keyed by path and size, which is
 * trimmed only at the start of those two calls, because they hold raw pointers into it until they
 * return.
 */
#include "engine/ui/FontLibrary.h"

#include <algorithm>

#include "engine/render/sdl/SdlHandles.h"
#include "engine/render/sdl/SdlLibrary.h"

namespace engine::ui {
namespace {

// Only reached once a font is open, so SDL_ttf has loaded.
const sdl::SdlTtfApi& Ttf() { return *sdl::SdlTtf(); }

// One code point from UTF-8 at `i`, advancing `i`; bad bytes count as one replacement character.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  // The high bits of the lead byte give the length: 0xE4 starts with 1110, so 3 bytes. A stray
  // continuation byte such as 0x80 matches no pattern and gives 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte. For E4 B8 AD the mask is 0x0F, leaving 4; the two
  // following bytes then add six bits each, giving 0x138 and finally 0x4E2D.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Skips the lead byte alone, so a valid character right after a cut-off sequence is still
      // read.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return cp;
}

// Scripts written without spaces may break between any two characters.
bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t'; }

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  return s;
}

// The last byte offset at which `line` may be broken, or 0 when it has none.
std::size_t LastBreak(std::string_view line) {
  std::size_t best = 0;
  for (std::size_t i = 0; i < line.size();) {
    const char32_t cp = NextCodePoint(line, i);
    // `i` is already past the character, so the break falls after it: "ab cd" gives 3. The space
    // stays on the left part, where the caller trims it.
    if (IsSpace(cp)) best = i;
    if (IsCjk(cp)) best = i;
  }
  return best;
}

struct Run {
  std::string text;
  TTF_Font* font;
};

// Groups neighbouring code points that use the same face, keeping their original bytes. The
// fallback is chosen only when the primary lacks the glyph and the fallback has it; a glyph
// missing from both stays with the primary.
std::vector<Run> SplitRuns(std::string_view line, TTF_Font* primary, TTF_Font* fallback) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(line, i);
    TTF_Font* font = primary;
    if (fallback && !Ttf().TTF_GlyphIsProvided32(primary, cp) && Ttf().TTF_GlyphIsProvided32(fallback, cp))
      font = fallback;
    if (runs.empty() || runs.back().font != font) runs.push_back({{}, font});
    runs.back().text.append(line.substr(start, i - start));
  }
  return runs;
}

// An empty run, or one SDL_ttf fails to measure, counts as zero width.
int RunWidth(const Run& run) {
  int w = 0, h = 0;
  if (run.text.empty() || Ttf().TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return 0;
  return w;
}

} // namespace

void FontLibrary::FontCloser::operator()(_TTF_Font* font) const { Ttf().TTF_CloseFont(font); }

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
  // Fonts must be closed before TTF_Quit. Left to the member's own destructor, they would be
  // closed after it.
  fonts_.clear();
  if (initialized_) Ttf().TTF_Quit();
}

// Tries once and remembers the outcome: later calls return the same result and message without
// loading again. On success `error` becomes empty.
bool FontLibrary::Start(std::string& error) {
  if (!triedToStart_) {
    triedToStart_ = true;
    if (const sdl::SdlTtfApi* ttf = sdl::SdlTtf()) {
      initialized_ = ttf->TTF_Init() == 0;
      if (!initialized_)
        startError_ = std::string("the font library did not start: ") + sdl::LoadedSdl().SDL_GetError();
    } else {
      startError_ = "the font library (SDL_ttf) cannot be loaded";
    }
  }
  error = startError_;
  return initialized_;
}

TTF_Font* FontLibrary::Open(const std::string& path, int size, std::string& error) {
  // SDL_ttf is loaded with the first font a text needs, not with the program.
  if (!Start(error)) return nullptr;
  auto key = std::make_pair(path, size);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    // A failed open is cached as well, with a null font and its message, so the file is not tried
    // again until Trim drops the entry.
    Entry entry;
    entry.font.reset(Ttf().TTF_OpenFont(path.c_str(), size));
    if (!entry.font) entry.error = "font " + path + " cannot be opened: " + sdl::LoadedSdl().SDL_GetError();
    it = fonts_.emplace(std::move(key), std::move(entry)).first;
  }
  // The counter grows with each use, so no two entries share a stamp and the smallest is the one
  // used longest ago.
  it->second.lastUsed = ++uses_;
  error = it->second.error;
  return it->second.font.get();
}

// Failed entries count towards the limit too. Erasing an entry closes its font through FontCloser,
// so no pointer from Open may be in use here.
void FontLibrary::Trim() {
  while (fonts_.size() > OpenFontLimit) {
    auto oldest = fonts_.begin();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
      if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    }
    fonts_.erase(oldest);
  }
}

// The error is dropped because a missing fallback face is no failure: null just means the primary
// draws everything.
TTF_Font* FontLibrary::Fallback(int size) {
  std::string ignored;
  return Open(FallbackFontPath, size, ignored);
}

int FontLibrary::LineWidth(std::string_view line, TTF_Font* primary, TTF_Font* fallback) {
  int width = 0;
  for (const Run& run : SplitRuns(line, primary, fallback))
    width += RunWidth(run);
  return width;
}

// Fills lines greedily, one code point at a time. With 10-pixel characters and a width of 40, "ab
// cd" overflows at the "d": the line "ab c" breaks at 3, "ab" goes out and "cd" carries on.
void FontLibrary::SplitWrapped(std::string_view paragraph, float wrapWidth, TTF_Font* primary, TTF_Font* fallback,
                               std::vector<std::string>& out) {
  std::string line;
  for (std::size_t i = 0; i < paragraph.size();) {
    const std::size_t start = i;
    NextCodePoint(paragraph, i);
    const std::string_view c = paragraph.substr(start, i - start);
    std::string candidate = line + std::string(c);
    const std::string_view content = TrimRight(candidate);
    // Trailing spaces are not measured, so they cannot force a break. A line that is still blank
    // takes its next character whatever its width, so a very narrow wrap still moves forward.
    if (!TrimRight(line).empty() && !content.empty() && LineWidth(content, primary, fallback) > wrapWidth) {
      const std::size_t at = LastBreak(line);
      if (at > 0) {
        out.emplace_back(TrimRight(std::string_view(line).substr(0, at)));
        line = std::string(TrimLeft(std::string_view(line).substr(at))) + std::string(c);
      } else {
        out.emplace_back(TrimRight(line));
        // A space can arrive here after a single character wider than the wrap; trimming keeps it
        // from starting the next line.
        line = std::string(TrimLeft(c));
      }
      continue;
    }
    line = std::move(candidate);
  }
  // Added even when empty, so a blank paragraph keeps its line.
  out.emplace_back(TrimRight(line));
}

bool FontLibrary::Layout(std::string_view text, const std::string& fontPath, int size, float wrapWidth, TextLayout& out,
                         std::string& error) {
  out = {};
  Trim();
  TTF_Font* primary = Open(fontPath, size, error);
  if (!primary) return false;
  TTF_Font* fallback = Fallback(size);
  // Happens when the caller's font is the fallback file itself, since both calls then find the
  // same cache entry.
  if (fallback == primary) fallback = nullptr;
  out.lineHeight = Ttf().TTF_FontLineSkip(primary);
  out.ascent = Ttf().TTF_FontAscent(primary);
  // Empty text succeeds with the line height and ascent set, but with no lines and zero height.
  if (text.empty()) return true;
  std::size_t begin = 0;
  while (true) {
    // A trailing newline yields a last empty line: "a\n" gives "a" and "".
    const std::size_t end = text.find('\n', begin);
    const std::string_view paragraph = text.substr(begin, end == std::string_view::npos ? text.npos : end - begin);
    if (wrapWidth > 0) {
      SplitWrapped(paragraph, wrapWidth, primary, fallback, out.lines);
    } else {
      out.lines.emplace_back(paragraph);
    }
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  for (const std::string& line : out.lines) {
    const int w = LineWidth(line, primary, fallback);
    out.lineWidths.push_back(w);
    out.width = std::max(out.width, w);
  }
  out.height = out.lineHeight * static_cast<int>(out.lines.size());
  return true;
}

bool FontLibrary::Rasterize(const TextLayout& layout, const std::string& fontPath, int size, LineAlign align,
                            Image& out, std::string& error) {
  out = {};
  Trim();
  TTF_Font* primary = Open(fontPath, size, error);
  if (!primary) return false;
  TTF_Font* fallback = Fallback(size);
  if (fallback == primary) fallback = nullptr;
  // Nothing to draw is a success with an empty image.
  if (layout.width <= 0 || layout.height <= 0) return true;
  out.width = layout.width;
  out.height = layout.height;
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t li = 0; li < layout.lines.size(); ++li) {
    const int lineTop = static_cast<int>(li) * layout.lineHeight;
    // With a widest line of 100 and this one 60, the slack is 40: the line starts at 0, 20 or 40.
    const int slack = layout.width - layout.lineWidths[li];
    int x = align == LineAlign::Left ? 0 : align == LineAlign::Center ? slack / 2 : slack;
    for (const Run& run : SplitRuns(layout.lines[li], primary, fallback)) {
      const int advance = RunWidth(run);
      sdl::SurfacePtr rendered(run.text.empty() ? nullptr
                                                : Ttf().TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white));
      // RGBA32 fixes the byte order as R, G, B, A on any machine, so the alpha can be read at
      // offset 3 below.
      sdl::SurfacePtr rgba(
          rendered ? sdl::LoadedSdl().SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
      if (rgba) {
        // Faces differ in ascent: line their baselines up with the primary face's.
        const int top = lineTop + layout.ascent - Ttf().TTF_FontAscent(run.font);
        // Pixels outside the image are dropped, as a fallback face may reach above or below the
        // primary's line. Rows are stepped by pitch, which can exceed the width times 4.
        for (int sy = 0; sy < rgba->h; ++sy) {
          const int dy = top + sy;
          if (dy < 0 || dy >= out.height) continue;
          const auto* src =
              static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(sy) * rgba->pitch;
          for (int sx = 0; sx < rgba->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= out.width) continue;
            std::uint8_t* dst = &out.rgba[(static_cast<std::size_t>(dy) * out.width + dx) * 4];
            const unsigned a = src[sx * 4 + 3];
            // Glyphs are white; alpha composes "over" where neighbouring glyphs touch.
            dst[0] = dst[1] = dst[2] = 255;
            // Cannot pass 255: 128 over 128 gives 128 + 63 = 191.
            dst[3] = static_cast<std::uint8_t>(a + dst[3] * (255 - a) / 255);
          }
        }
      }
      // Moves on even when rendering failed, so later runs stay where they were measured.
      x += advance;
    }
  }
  return true;
}

} // namespace engine::ui
