/*
 * Writes and reads number text on top of std::to_chars and std::from_chars, which ignore the
 * locale. Shortest lays out round-trip digits for both floating types, while ToFixed rounds the
 * exact decimal expansion itself. Both handle NaN and infinity before any digit work.
 */
#include "framework/utils/InvariantNumber.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "framework/utils/StringExtensions.h"

namespace framework {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

using StringExtensions = ::framework::StringExtensions;
constexpr auto EqualsIgnoreAsciiCase = &StringExtensions::EqualsIgnoreAsciiCase;

// The shortest round-trip digits, laid out the way the game's platform prints numbers.
template <class T> std::string Shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // -0.0 also compares equal to 0, so the sign bit has to be asked.
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  std::array<char, 64> buffer{};
  // Without a precision this gives the fewest digits that read back as the same T: 1234.5 becomes
  // "1.2345e+03", which is then split into digits and exponent.
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  std::string_view sci(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view expText = sci.substr(ePos + 1);
  // std::from_chars accepts a leading '-' but not a '+'.
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  std::string out = negative ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    // The exponent has at least two digits: 1.5e-7 gives "1.5E-07".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
  }
  if (exponent < 0) {
    out += "0.";
    // For 0.00025 the digits are "25" and the exponent is -4, so three zeros follow the point.
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  // One digit stands before the point in scientific form, hence the + 1: 1234.5 has exponent 3 and
  // four integer digits. With fewer digits than that, zeros fill up: 1200 is "12" plus two zeros.
  auto integerDigits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integerDigits) {
    out += digits;
    out.append(integerDigits - digits.size(), '0');
  } else {
    out.append(digits, 0, integerDigits);
    out += '.';
    out.append(digits, integerDigits);
  }
  return out;
}

} // namespace

// The result is a view into the caller's text, so it lives no longer than that text; all-blank
// input gives an empty view.
std::string_view InvariantNumber::Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool InvariantNumber::TryParseBool(std::string_view text, bool& out) {
  text = Trim(text);
  if (EqualsIgnoreAsciiCase(text, "true")) {
    out = true;
    return true;
  }
  if (EqualsIgnoreAsciiCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

std::string InvariantNumber::ToText(std::int64_t value) {
  // The longest 64-bit text has 20 characters, so the conversion cannot run out of room.
  std::array<char, 24> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string InvariantNumber::ToText(std::uint64_t value) {
  std::array<char, 24> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string InvariantNumber::ToText(double value) { return Shortest(value); }
// Kept apart from the double overload: widened first, 0.1f would print as 0.10000000149011612.
std::string InvariantNumber::ToText(float value) { return Shortest(value); }

std::string InvariantNumber::ToFixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;

  // The exact expansion of a double needs at most 1074 fraction digits, so rounding it by hand
  // gives the half-away-from-zero result even on exact ties (0.5 -> "1"), unlike printf.
  std::array<char, 1500> buffer{};
  // The largest double has 309 integer digits, so with the point and 1074 decimals the text fits
  // the buffer.
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed, 1074);
  std::string exact(buffer.data(), result.ptr);
  std::size_t point = exact.find('.');
  std::string integerPart = exact.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : exact.substr(point + 1);
  fraction.resize(std::max<std::size_t>(fraction.size(), static_cast<std::size_t>(decimals) + 1), '0');

  // Joined without the point, so a carry can run from the fraction into the integer part.
  std::string kept = integerPart + fraction.substr(0, static_cast<std::size_t>(decimals));
  // The first dropped digit decides alone, because the expansion is exact: 1.005 is stored
  // slightly below that value and gives "1.00" at two decimals.
  if (fraction[static_cast<std::size_t>(decimals)] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[static_cast<std::size_t>(i)] == '9') {
        kept[static_cast<std::size_t>(i)] = '0';
      } else {
        ++kept[static_cast<std::size_t>(i)];
        break;
      }
    }
    // The carry ran off the front: 9.996 at two decimals goes from "999" to "000" to "1000", then
    // "10.00".
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
  std::string out = kept.substr(0, integerDigits);
  if (decimals > 0) {
    out += '.';
    out += kept.substr(integerDigits);
  }
  // A value rounded to nothing loses its sign: -0.004 at two decimals gives "0.00".
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !allZero) out.insert(out.begin(), '-');
  return out;
}

} // namespace framework
