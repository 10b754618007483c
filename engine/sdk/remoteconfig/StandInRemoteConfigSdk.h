#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/remoteconfig/RemoteConfigSdk.h"

namespace engine::sdk {

// How an operation of the stand-in ends.
enum class SdkOperationOutcome { Completed, Failed, Canceled };

// The outcome of one fetch.
struct RemoteConfigFetchScript {
  enum class Result {
    Success,   // `values` become the fetched set (everything the server holds)
    Throttled, // fails; throttled for `throttle` from the moment it ends
    Error,     // fails for an unknown reason
    Pending,   // ends, but the fetch counts as still pending
    Canceled,  // ends as cancelled; the fetch information stays as it was
  };
  Result result = Result::Success;
  std::map<std::string, std::string> values;
  std::chrono::seconds throttle{3600};

  static RemoteConfigFetchScript Values(std::map<std::string, std::string> values) {
    return {Result::Success, std::move(values), {}};
  }
  static RemoteConfigFetchScript Fails(Result result) { return {result, {}, std::chrono::seconds(3600)}; }
};

struct RemoteConfigSdkOptions {
  // From a call to the end of its operation, in the frames' unscaled time: a run's frames,
  // not the wall clock or the time of day, decide when an answer comes.
  std::chrono::milliseconds latency{200};
  SdkOperationOutcome setDefaults = SdkOperationOutcome::Completed;
};

// The remote-configuration SDK stand-in. Operations end on the frame loop (the scheduler
// step of the first frame at or after their due time in unscaled frame time), never inside
// the call. Every call and every ending goes to the journal (sdk "remoteconfig") in order.
// Fetch outcomes come from a queue (tests, or a JSON file); when it runs dry the last one
// repeats, and with none ever given a fetch succeeds with no remote values.
//
// Script JSON (every key optional):
//   {"latencyMs": int, "setDefaults": "completed" | "failed" | "canceled",
//    "fetch": fetch | [fetch, ...]}
//   fetch: "success" | "throttled" | "error" | "pending" | "canceled" |
//          {"result": one of those, "values": {key: text | number | bool}, "throttleSeconds": int}
class StandInRemoteConfigSdk final : public IRemoteConfigSdk {
public:
  static constexpr std::string_view JournalName = "remoteconfig";
  static constexpr std::string_view ScriptFileName = "remote-config-sdk.json";

  explicit StandInRemoteConfigSdk(RemoteConfigSdkOptions options = {}, SdkJournal& journal = SdkJournal::Shared());
  StandInRemoteConfigSdk(const StandInRemoteConfigSdk&) = delete;
  StandInRemoteConfigSdk& operator=(const StandInRemoteConfigSdk&) = delete;

  Task<void> SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) override;
  Task<void> FetchAsync(std::chrono::seconds cacheExpiration) override;
  Task<bool> ActivateAsync() override;
  ConfigValue GetValue(std::string_view key) const override;
  ConfigInfo Info() const override;

  void ScriptFetch(RemoteConfigFetchScript fetch);
  void ClearScript();
  void SetLatency(std::chrono::milliseconds latency);
  void SetDefaultsOutcome(SdkOperationOutcome outcome);
  const RemoteConfigSdkOptions& Options() const;

  // A malformed script logs an error naming `source` and changes nothing.
  bool ApplyScript(const nlohmann::json& script, std::string_view source);
  [[nodiscard]] bool LoadScriptFile(const std::filesystem::path& path);
  static std::filesystem::path DefaultScriptPath();

  // Operations started and not yet ended.
  std::size_t PendingOperations() const;
  SdkJournal& Journal() const;

  // The text a default is held as: "true"/"false", shortest round-trip numbers.
  static std::string DefaultText(const ConfigDefault& value);

private:
  struct State;
  // `due` in engine::Time::UnscaledTime seconds.
  static Task<void> After(std::shared_ptr<State> state, double due, std::function<void()> complete,
                          std::function<void()> abandon);
  double Due() const;

  std::shared_ptr<State> state_;
};

} // namespace engine::sdk
