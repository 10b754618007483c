#include "engine/sdk/remoteconfig/RemoteConfigSdk.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/FileIO.h"

namespace engine::sdk {

namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Folds only `a`, and only ASCII letters, so `b` must already be lower case, as the words in
// ToBool are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

std::shared_ptr<IRemoteConfigSdk>& Installed() {
  static std::shared_ptr<IRemoteConfigSdk> sdk;
  return sdk;
}

} // namespace

std::optional<std::int64_t> ConfigValue::ToLong(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes a leading minus but no plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Success needs the whole text consumed: for "30.0" the integer parse stops at the point, and
  // the decimal path below decides.
  if (ec == std::errc{} && ptr == text.data() + text.size()) return value;
  // A whole number written as a decimal ("30.0") is still that number.
  auto asDouble = ToDouble(text);
  if (!asDouble || std::trunc(*asDouble) != *asDouble) return std::nullopt;
  // The bounds are -2^63 and 2^63 as doubles. The lower one fits an int64; the upper one is one
  // past the largest, and casting it would be undefined, so it is refused. "9223372036854775808"
  // overflows the integer parse, reaches this line as 2^63 and gives nothing.
  if (*asDouble < -9.2233720368547758e18 || *asDouble >= 9.2233720368547758e18) return std::nullopt;
  return static_cast<std::int64_t>(*asDouble);
}

std::optional<double> ConfigValue::ToDouble(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // std::from_chars also reads "inf" and "nan", hence the check for a finite value.
  if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ConfigValue::ToBool(std::string_view text) {
  text = Trim(text);
  static constexpr std::array<std::string_view, 6> truthy{"true", "t", "yes", "y", "on", "1"};
  static constexpr std::array<std::string_view, 7> falsy{"false", "f", "no", "n", "off", "0", ""};
  for (auto word : truthy) {
    if (EqualsIgnoreCase(text, word)) return true;
  }
  // Text of blanks alone is empty after trimming and matches the last word, so it reads false; "2"
  // is in neither list and gives nothing.
  for (auto word : falsy) {
    if (EqualsIgnoreCase(text, word)) return false;
  }
  return std::nullopt;
}

std::optional<std::int64_t> ConfigValue::LongValue() const {
  // A Static value has empty text, which ToLong would turn into nothing instead of 0.
  if (source == ConfigValueSource::Static) return 0;
  return ToLong(text);
}

std::optional<double> ConfigValue::DoubleValue() const {
  if (source == ConfigValueSource::Static) return 0.0;
  return ToDouble(text);
}

std::optional<bool> ConfigValue::BooleanValue() const {
  if (source == ConfigValueSource::Static) return false;
  return ToBool(text);
}

std::shared_ptr<IRemoteConfigSdk> IRemoteConfigSdk::Instance() {
  auto& sdk = Installed();
  if (!sdk) {
    auto standIn = std::make_shared<StandInRemoteConfigSdk>();
    if (FileIO::Exists(StandInRemoteConfigSdk::DefaultScriptPath())) {
      // A bad script is logged; the stand-in then runs on its defaults.
      (void)standIn->LoadScriptFile(StandInRemoteConfigSdk::DefaultScriptPath());
    }
    // Stored only after the script was tried, so the first caller already gets the scripted
    // object.
    sdk = std::move(standIn);
  }
  return sdk;
}

void IRemoteConfigSdk::SetInstance(std::shared_ptr<IRemoteConfigSdk> sdk) { Installed() = std::move(sdk); }

} // namespace engine::sdk
