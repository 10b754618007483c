/*
 * Converts one remote-config text to the type the caller asks for. The number and truth-value
 * getters go through Read, which tries the value itself, then its default if the value came from
 * the server, then zero or false, warning when a conversion fails. Float and Int then clamp the
 * result to their type's range. String() returns the text unconverted.
 */
#include "services/remoteconfig/FirebaseConfigValue.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"

namespace services {

namespace {

// Remote text is outside input: quote a short, printable piece of it.
std::string Quote(const std::string& text) {
  // Counted in bytes: a text of 45 gives its first 40 followed by "...".
  constexpr std::size_t kMax = 40;
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out += (c < 0x20 || c == 0x7f || c == '"') ? '?' : static_cast<char>(c);
  }
  if (text.size() > kMax) out += "...";
  return "\"" + out + "\"";
}

} // namespace

FirebaseConfigValue::FirebaseConfigValue(std::string key, engine::sdk::ConfigValue value)
    : key_(std::move(key)), value_(std::move(value)) {}

template <class T, class Convert> T FirebaseConfigValue::Read(Convert convert, const char* typeName, T fallback) const {
  // A Static source gives the fallback without a warning or a conversion attempt.
  if (value_.source == engine::sdk::ConfigValueSource::Static) return fallback;
  // Tests whether something was parsed, not what, so a parsed 0 or false is returned as it is.
  if (auto v = convert(value_.text)) return *v;
  std::string message = "Remote config " + Quote(key_) + ": " + Quote(value_.text) + " is not " + typeName;
  if (value_.defaultText && value_.source == engine::sdk::ConfigValueSource::Remote) {
    if (auto d = convert(*value_.defaultText)) {
      engine::Log::Warning(message + "; the default is used");
      return *d;
    }
  }
  engine::Log::Warning(message + "; " + (std::is_same_v<T, bool> ? std::string("false") : std::string("0")) +
                       " is used");
  return fallback;
}

float FirebaseConfigValue::Float() const {
  const double value = Read<double>(&engine::sdk::ConfigValue::ToDouble, "a number", 0.0);
  // Casting a double beyond float's range is undefined, so 1e300 is first cut to the largest
  // float.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

int FirebaseConfigValue::Int() const {
  const std::int64_t value = Read<std::int64_t>(&engine::sdk::ConfigValue::ToLong, "an integer", 0);
  // With a 32-bit int, 3000000000 becomes 2147483647 instead of wrapping to a negative number.
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string FirebaseConfigValue::String() const { return value_.text; }

bool FirebaseConfigValue::Boolean() const {
  return Read<bool>(&engine::sdk::ConfigValue::ToBool, "a truth value", false);
}

} // namespace services
