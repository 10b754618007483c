#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace framework {

class ColorExtension {
public:
  // "#RRGGBB" or "#RRGGBBAA" (any number of leading '#', either letter case); each pair / 255.
  // Any other text, including a non-hex digit, gives opaque black.
  static engine::Color HexToColor(std::string_view text);
  // Six or eight upper-case hex digits without '#', each channel clamped to 0..1 and rounded
  // to 0..255.
  static std::string GetHexRGB(engine::Color color);
  static std::string GetHexRGBA(engine::Color color);
};

} // namespace framework
