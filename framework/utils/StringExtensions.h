#pragma once

#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace framework {

class StringExtensions {
public:
  static bool IsNotNullOrEmpty(std::string_view text) { return !text.empty(); }
  // Culture-free: only A-Z fold, so it never depends on a locale.
  static bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }
  // Lower-cased, then each word capitalised (culture-free rules of TextCase).
  static std::string ToTitleCase(std::string_view text);
  // The UTC time of a packed date text (DateTimeExtension::ToUniversalBinaryString). Text that
  // is empty, not a decimal 64-bit integer or past 9999-12-31 gives the current UTC time.
  static engine::UtcTime ToBinaryUniversalDateTime(std::string_view text);
};

} // namespace framework
