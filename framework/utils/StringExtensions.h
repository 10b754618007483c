#pragma once

#include "engine/core/Clock.h"

#include <string>
#include <string_view>

namespace framework {

class StringExtensions {
public:
  static bool IsNotNullOrEmpty(std::string_view text) { return !text.empty(); }
  // Lower-cased, then each word capitalised (culture-free rules of TextCase).
  static std::string ToTitleCase(std::string_view text);
  // The UTC time of a packed date text (DateTimeExtension::ToUniversalBinaryString). Text that
  // is empty, not a decimal 64-bit integer or past 9999-12-31 gives the current UTC time.
  static engine::UtcTime ToBinaryUniversalDateTime(std::string_view text);
};

} // namespace framework
