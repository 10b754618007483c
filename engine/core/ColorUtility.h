#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// The value of one hexadecimal digit, in either case; -1 for any other character.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Colour text as authored in layouts and scripts: "#" and 3, 4, 6 or 8 hexadecimal digits
// (RGB, RGBA, RRGGBB, RRGGBBAA; alpha 1 when absent), or one of the engine's colour names
// (lower-case: "red", "white", ...). Nothing for anything else.
class ColorUtility {
public:
  [[nodiscard]] static std::optional<Color> TryParseHtmlString(std::string_view text);
};

} // namespace engine
