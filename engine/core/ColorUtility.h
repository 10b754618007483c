#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Colour text as authored in layouts and scripts: "#" and 3, 4, 6 or 8 hexadecimal digits
// (RGB, RGBA, RRGGBB, RRGGBBAA; alpha 1 when absent), or one of the engine's colour names
// (lower-case: "red", "white", ...). Nothing for anything else.
class ColorUtility {
public:
  static std::optional<Color> TryParseHtmlString(std::string_view text);
};

} // namespace engine
