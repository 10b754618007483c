#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

// The value forms shared by template objects and component fields.
namespace json_values {
// [x, y] or {"x", "y"}.
std::optional<Vec2> ToVec2(const nlohmann::json& value);
// [x, y], [x, y, z], or {"x", "y"} with an optional "z"; a missing z is 0.
std::optional<Vec3> ToVec3(const nlohmann::json& value);
// [r, g, b], [r, g, b, a], or {"r", "g", "b"} with an optional "a"; a missing alpha is 1.
std::optional<Color> ToColor(const nlohmann::json& value);
// A whole number that fits an int (1.0 counts, 1.5 does not).
std::optional<int> ToInt(const nlohmann::json& value);
} // namespace json_values

} // namespace engine
