#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace framework {

// Number text that never depends on a locale: "." is the decimal point, no group separators.
class InvariantNumber {
public:
  // Blanks, tabs and line breaks around the number are ignored, as is one leading '+'. The
  // whole rest must be the number: "12abc", "1.5" (for an integer), "" and out-of-range text
  // fail and leave `out` alone. Floats reject nan and infinity, which no data should carry.
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T> [[nodiscard]] static bool TryParse(
                                                              std::string_view text, T& out) {
    text = Trim(text);
    if (text.size() >= 2 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T value{};
    std::from_chars_result result;
    if constexpr (std::floating_point<T>) {
      result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    } else {
      result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    }
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
    if constexpr (std::floating_point<T>) {
      if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
  }

  // "true" or "false" in any letter case (around blanks ignored).
  [[nodiscard]] static bool TryParseBool(std::string_view text, bool& out);

  static std::string ToText(std::int64_t value);
  static std::string ToText(std::uint64_t value);
  static std::string ToText(int value) { return ToText(static_cast<std::int64_t>(value)); }
  static std::string ToText(unsigned value) { return ToText(static_cast<std::uint64_t>(value)); }
  // The shortest text that reads back to the same value: 25 gives "25", 0.1f gives "0.1".
  // Plain notation from 0.0001 up to below 1E+15, exponent form ("1E+15", "1E-05") outside.
  static std::string ToText(double value);
  static std::string ToText(float value);
  static std::string ToText(bool value) { return value ? "True" : "False"; }

  // Fixed notation with `decimals` digits after the point (0 to 15), rounded half away from
  // zero on the decimal digits. Non-finite values give "NaN", "Infinity" or "-Infinity".
  static std::string ToFixed(double value, int decimals);

  static std::string_view Trim(std::string_view text);
};

} // namespace framework
