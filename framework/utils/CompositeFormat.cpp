/*
 * Expands numbered items in a text with typed arguments. TryFormat scans once from left to right,
 * copying literal text and parsing each item's index, alignment and pattern; FormatValue then
 * picks the conversion from the argument's stored type, and the result is padded to the width.
 * Numbers go through FormatNumber, which tries the letter formats, then zero patterns, then plain
 * text. Format wraps TryFormat for callers that need some text even when the input is bad.
 */
#include "framework/utils/CompositeFormat.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "framework/utils/InvariantNumber.h"

namespace framework {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts the bytes that do not continue a UTF-8 sequence, so padding goes by code points: a
// two-byte "é" counts as 1.
std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string GroupThousands(std::string_view fixed) {
  std::size_t point = fixed.find('.');
  // Without decimals, find gives npos and this takes the whole text as the integer part.
  std::string_view integer = fixed.substr(0, point);
  std::string out;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) out += ',';
    out += integer[i];
  }
  if (point != std::string_view::npos) out.append(fixed.substr(point));
  return out;
}

// Reads an optional precision after a standard format letter; false when it is not digits.
[[nodiscard]] bool ReadPrecision(std::string_view pattern, int fallback, int& out) {
  if (pattern.size() == 1) {
    out = fallback;
    return true;
  }
  int value = 0;
  std::string_view digits = pattern.substr(1);
  // Two digits at most keep the precision at 99 or below.
  if (digits.size() > 2) return false;
  for (char c : digits) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

// "0", "000", "0.00": minimum integer digits and exact decimals.
[[nodiscard]] bool ReadZeroPattern(std::string_view pattern, int& integerDigits, int& decimals) {
  std::size_t point = pattern.find('.');
  std::string_view integer = pattern.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
  if (integer.empty() || integer.size() > 32 || fraction.size() > 15) return false;
  for (char c : integer) {
    if (c != '0') return false;
  }
  for (char c : fraction) {
    if (c != '0') return false;
  }
  // A point must be followed by decimals, so "0." is not a zero pattern.
  if (point != std::string_view::npos && fraction.empty()) return false;
  integerDigits = static_cast<int>(integer.size());
  decimals = static_cast<int>(fraction.size());
  return true;
}

// Zeros go in after the sign, and only digits before the point count. For "-5.25" and a minimum of
// 3, start is 1 and digits is 2 - 1 = 1, so two zeros give "-005.25".
std::string PadIntegerDigits(std::string text, int minimum) {
  bool negative = !text.empty() && text.front() == '-';
  std::size_t start = negative ? 1 : 0;
  std::size_t point = text.find('.');
  std::size_t digits = (point == std::string::npos ? text.size() : point) - start;
  if (static_cast<int>(digits) < minimum) text.insert(start, static_cast<std::size_t>(minimum) - digits, '0');
  return text;
}

// A pattern that fits no format is not an error. "F2x" fails ReadPrecision because of the 'x',
// then fails as a zero pattern, and the number prints as plain text. Without digits, F and N use
// two decimals and D adds no zeros.
template <class T> std::string FormatNumber(T value, std::string_view pattern) {
  if (pattern.empty()) return InvariantNumber::ToText(value);
  const char kind = pattern.front();
  int precision = 0;
  if ((kind == 'D' || kind == 'd') && ReadPrecision(pattern, 0, precision)) {
    if constexpr (std::is_integral_v<T>) {
      // D pads the integer's own text without going through double, so large values keep all their
      // digits.
      return PadIntegerDigits(InvariantNumber::ToText(value), precision);
    } else {
      return InvariantNumber::ToText(value);
    }
  }
  if ((kind == 'F' || kind == 'f') && ReadPrecision(pattern, 2, precision)) {
    return InvariantNumber::ToFixed(static_cast<double>(value), precision);
  }
  if ((kind == 'N' || kind == 'n') && ReadPrecision(pattern, 2, precision)) {
    return GroupThousands(InvariantNumber::ToFixed(static_cast<double>(value), precision));
  }
  int integerDigits = 0, decimals = 0;
  if (ReadZeroPattern(pattern, integerDigits, decimals)) {
    // With "00.0", 3.14159 is first fixed to one decimal, "3.1", then padded to two integer
    // digits, "03.1".
    std::string text = InvariantNumber::ToFixed(static_cast<double>(value), decimals);
    return PadIntegerDigits(std::move(text), integerDigits);
  }
  return InvariantNumber::ToText(value);
}

// Text and bool ignore the pattern; the four numeric types go to FormatNumber.
std::string FormatValue(const FormatArg& arg, std::string_view pattern) {
  return std::visit(
      [pattern](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<T, bool>) {
          return InvariantNumber::ToText(value);
        } else {
          return FormatNumber(value, pattern);
        }
      },
      arg.Get());
}

} // namespace

std::string FormatArg::ToText() const { return FormatValue(*this, {}); }

// For "{0,6:D3}" and the argument 7, the index is 0, the alignment 6 and the pattern "D3". The
// item becomes "007", three code points long, so three blanks go in front of it. A failure at any
// point drops the output built so far.
std::optional<std::string> CompositeFormat::TryFormat(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size());
  std::size_t i = 0;
  const std::size_t n = format.size();
  auto skipBlanks = [&] {
    while (i < n && format[i] == ' ')
      ++i;
  };
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      // Outside an item a '}' is valid only when doubled.
      return std::nullopt;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    // Index: at most six digits, so a huge index in data cannot overflow.
    std::size_t index = 0;
    std::size_t digits = 0;
    while (i < n && IsDigit(format[i])) {
      if (++digits > 6) return std::nullopt;
      index = index * 10 + static_cast<std::size_t>(format[i] - '0');
      ++i;
    }
    if (digits == 0) return std::nullopt;
    skipBlanks();
    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      skipBlanks();
      bool negative = false;
      if (i < n && format[i] == '-') {
        negative = true;
        ++i;
      }
      std::size_t widthDigits = 0;
      while (i < n && IsDigit(format[i])) {
        if (++widthDigits > 4) return std::nullopt;
        alignment = alignment * 10 + (format[i] - '0');
        ++i;
      }
      // The four-digit limit above keeps the sum small enough for an int until this check: 1000
      // passes and 1001 fails. A comma without a width is malformed.
      if (widthDigits == 0 || alignment > kMaxAlignment) return std::nullopt;
      if (negative) alignment = -alignment;
      skipBlanks();
    }
    std::string_view pattern;
    if (i < n && format[i] == ':') {
      std::size_t start = ++i;
      // Stopping at '{' too makes a brace inside a pattern fail the check for the closing '}'
      // below; patterns have no escapes.
      while (i < n && format[i] != '}' && format[i] != '{')
        ++i;
      pattern = format.substr(start, i - start);
    }
    if (i >= n || format[i] != '}') return std::nullopt;
    ++i;
    // This check must come before args is indexed. One missing parameter fails the whole format.
    if (index >= args.size()) return std::nullopt;

    std::string item = FormatValue(args[index], pattern);
    // The width is a minimum, so longer items are not cut. A positive alignment pads in front and
    // a negative one behind: "ab" with -5 is followed by three blanks.
    std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    std::size_t length = CodePointCount(item);
    if (length < width && alignment > 0) out.append(width - length, ' ');
    out += item;
    if (length < width && alignment < 0) out.append(width - length, ' ');
  }
  return out;
}

std::string CompositeFormat::Format(std::string_view format, const std::vector<FormatArg>& args) {
  if (auto formatted = TryFormat(format, args)) return std::move(*formatted);
  engine::Log::Error("[CompositeFormat] Format : bad format text or missing parameter in '" + std::string(format) +
                     "' with " + InvariantNumber::ToText(static_cast<std::uint64_t>(args.size())) + " parameter(s)");
  return std::string(format);
}

} // namespace framework
