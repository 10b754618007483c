#pragma once

#include <array>
#include <string>

namespace framework {

// Number texts for counters shown every frame, taken from a table instead of formatted anew.
class StringNumber {
public:
  static constexpr int kTableSize = 5000;

  // The decimal texts of 0 to 4999, built on first use.
  static const std::array<std::string, kTableSize>& NumberString1Digit();

  // The table text for 0 <= n < 5000, else the decimal text of n.
  static std::string IntToText(int n);
  // Clamped to the table: "0" for negative n, "4999" from 5000 on.
  static const std::string& ToText(int n);
  // ToText of the value truncated toward zero (NaN counts as 0).
  static const std::string& ToIntText(float value);
  // Whole minutes + "m " + remaining seconds + "s": 90 gives "1m 30s".
  static std::string SecondsToMinuteText(int seconds);
};

} // namespace framework
