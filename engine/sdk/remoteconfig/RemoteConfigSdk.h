#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/async/Task.h"
#include "engine/core/Clock.h"

namespace engine::sdk {

// Where a value came from.
enum class ConfigValueSource {
  Static,  // neither fetched nor defaulted: empty text, reads 0 / false
  Default, // the default the game gave
  Remote,  // fetched and activated
};

// One value as the SDK holds it: text, read through the SDK's conversions. A conversion
// that does not fit the text gives nothing; the caller decides what to fall back to.
struct ConfigValue {
  std::string text;
  ConfigValueSource source = ConfigValueSource::Static;
  // The game's default for the key, when it gave one (also when a fetched value hides it).
  std::optional<std::string> defaultText;

  // Integer text; a decimal text of a whole number ("30.0") also counts.
  static std::optional<std::int64_t> ToLong(std::string_view text);
  // A finite decimal number.
  static std::optional<double> ToDouble(std::string_view text);
  // "true", "t", "yes", "y", "on", "1" and "false", "f", "no", "n", "off", "0", "" in any
  // letter case.
  static std::optional<bool> ToBool(std::string_view text);

  // Static values read 0 and false without complaint.
  std::optional<std::int64_t> LongValue() const;
  std::optional<double> DoubleValue() const;
  std::optional<bool> BooleanValue() const;
  const std::string& StringValue() const { return text; }
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason {
  Invalid,   // no fetch has failed yet
  Throttled, // too many fetches: the server refuses until ThrottledEndTime
  Error,
};

struct ConfigInfo {
  UtcTime fetchTime{};
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  UtcTime throttledEndTime{};
};

using ConfigDefault = std::variant<bool, std::int64_t, double, float, std::string>;

// The remote-configuration SDK as the game sees it. Every operation returns at once; its
// task ends on a later frame (never inside the call). Main thread only.
class IRemoteConfigSdk {
public:
  virtual ~IRemoteConfigSdk() = default;

  // Replaces the defaults. Fails or is cancelled as the SDK decides.
  virtual Task<void> SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) = 0;
  // Fetches the remote values (not yet active). A cache expiration of 0 always asks the
  // server. A throttled or failed fetch ends the task as failed; ConfigInfo says why.
  virtual Task<void> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
  // Makes the last fetched values active; true when that changed something.
  virtual Task<bool> ActivateAsync() = 0;
  virtual ConfigValue GetValue(std::string_view key) const = 0;
  virtual ConfigInfo Info() const = 0;

  // The SDK of this run: the stand-in (with the data folder's script file) unless another
  // was installed.
  static std::shared_ptr<IRemoteConfigSdk> Instance();
  // Null puts the default back.
  static void SetInstance(std::shared_ptr<IRemoteConfigSdk> sdk);
};

} // namespace engine::sdk
