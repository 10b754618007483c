/*
 * Turns JSON values into vectors, colors and ints, giving nullopt for a value of the wrong shape
 * and leaving the error message to the caller. The vector and color forms share one reader that
 * fills an array preset with defaults, while whole numbers are checked against the range of int
 * before the cast.
 */
#include "engine/templates/JsonValues.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine::json_values {
namespace {

// Reads `min`..`names.size()` numbers from an array or from an object with those
// member names; unused slots keep their defaults. Anything else is refused.
template <std::size_t N>
bool ToFloats(const nlohmann::json& value, std::size_t min, const std::array<std::string_view, N>& names,
              std::array<float, N>& out) {
  if (value.is_array()) {
    if (value.size() < min || value.size() > N) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A refusal may leave out partly filled; the callers below drop it and return nullopt.
      if (!value[i].is_number()) return false;
      out[i] = value[i].get<float>();
    }
    return true;
  }
  if (value.is_object()) {
    std::size_t matched = 0;
    for (std::size_t i = 0; i < N; ++i) {
      auto it = value.find(names[i]);
      if (it == value.end()) {
        if (i < min) return false;
        continue;
      }
      if (!it->is_number()) return false;
      out[i] = it->template get<float>();
      ++matched;
    }
    // Each name found counts once, so a surplus key is caught here: {"x": 1, "y": 2, "w": 3}
    // matches 2 of 3 keys and is refused.
    return matched == value.size();
  }
  return false;
}

} // namespace

std::optional<Vec2> ToVec2(const nlohmann::json& value) {
  std::array<float, 2> v{0, 0};
  if (!ToFloats<2>(value, 2, {"x", "y"}, v)) return std::nullopt;
  return Vec2{v[0], v[1]};
}

std::optional<Vec3> ToVec3(const nlohmann::json& value) {
  std::array<float, 3> v{0, 0, 0};
  if (!ToFloats<3>(value, 2, {"x", "y", "z"}, v)) return std::nullopt;
  return Vec3{v[0], v[1], v[2]};
}

std::optional<Color> ToColor(const nlohmann::json& value) {
  std::array<float, 4> v{0, 0, 0, 1};
  if (!ToFloats<4>(value, 3, {"r", "g", "b", "a"}, v)) return std::nullopt;
  return Color{v[0], v[1], v[2], v[3]};
}

std::optional<int> ToInt(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // Unsigned and signed both come out as int64 here when they fit.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      // Refused while still unsigned: read as int64 first, 2^64-1 would become -1 and pass the
      // range check below.
      return std::nullopt;
    }
    auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    // The range is checked before the cast, since casting a double that int cannot hold is
    // undefined.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

} // namespace engine::json_values
