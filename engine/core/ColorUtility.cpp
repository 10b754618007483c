/*
 * Reads a colour from text, by exact match in a fixed table of names or, after "#", from
 * hexadecimal digits whose number decides how many channels there are and how wide each is.
 */
#include "engine/core/ColorUtility.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Names are compared as written, with no change of case, and some share a colour, such as "grey"
// and "gray". The count in the type must grow with the list, or it does not compile.
constexpr std::array<std::pair<std::string_view, Color>, 22> kNames{{
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"maroon", {0.502f, 0, 0, 1}},
    {"green", {0, 0.502f, 0, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}},
    {"magenta", {1, 0, 1, 1}},
}};

} // namespace

std::optional<Color> ColorUtility::TryParseHtmlString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    for (const auto& [name, color] : kNames)
      if (name == text) return color;
    return std::nullopt;
  }
  text.remove_prefix(1);
  const std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  // Starting from 1 leaves alpha opaque when the text gives only three channels.
  std::array<float, 4> rgba{1, 1, 1, 1};
  for (std::size_t i = 0; i < channels; ++i) {
    // Both forms end in the range 0 to 255: "#f80" gives 255, 136 and 0, just as "#ff8800" does.
    int value = 0;
    if (shortForm) {
      const int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      value = d * 17; // "f" stands for "ff"
    } else {
      const int hi = HexDigit(text[2 * i]);
      const int lo = HexDigit(text[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    rgba[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

} // namespace engine
