/*
 * Serves small non-negative integers from a table of ready texts. ToText and ToIntText clamp to
 * its range and return references into it, while IntToText returns a string and formats values
 * outside it.
 */
#include "framework/utils/StringNumber.h"

#include <cmath>

#include "framework/utils/InvariantNumber.h"

namespace framework {

const std::array<std::string, StringNumber::kTableSize>& StringNumber::NumberString1Digit() {
  // A function-local static is built once, on the first call, and references into it stay valid
  // until program exit.
  static const std::array<std::string, kTableSize> table = [] {
    std::array<std::string, kTableSize> texts;
    for (int i = 0; i < kTableSize; ++i)
      texts[static_cast<std::size_t>(i)] = InvariantNumber::ToText(i);
    return texts;
  }();
  return table;
}

std::string StringNumber::IntToText(int n) {
  if (n >= 0 && n < kTableSize) return NumberString1Digit()[static_cast<std::size_t>(n)];
  return InvariantNumber::ToText(n);
}

const std::string& StringNumber::ToText(int n) {
  if (n < 0) n = 0;
  if (n >= kTableSize) n = kTableSize - 1;
  return NumberString1Digit()[static_cast<std::size_t>(n)];
}

const std::string& StringNumber::ToIntText(float value) {
  // Clamped before the conversion: a float outside the int range would be undefined.
  if (!(value > 0)) return ToText(0);
  // ToText clamps kTableSize to the last entry, "4999".
  if (value >= static_cast<float>(kTableSize)) return ToText(kTableSize);
  return ToText(static_cast<int>(std::trunc(value)));
}

std::string StringNumber::SecondsToMinuteText(int seconds) {
  // Minutes do not roll over into hours: 3600 gives "60m 0s". Negative input signs both parts: -90
  // gives "-1m -30s".
  return InvariantNumber::ToText(seconds / 60) + "m " + InvariantNumber::ToText(seconds % 60) + "s";
}

} // namespace framework
