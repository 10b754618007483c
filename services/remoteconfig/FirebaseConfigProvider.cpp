/*
 * Carries configuration from the default config into the SDK and back. SetDefaultValues exports
 * the defaults to the SDK and keeps the config; Fetch asks the server, activates what came, raises
 * the success event and then writes the values into the kept config. Call SetDefaultValues first:
 * without a kept config the write-back does nothing.
 */
#include "services/remoteconfig/FirebaseConfigProvider.h"

#include <chrono>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/core/Clock.h"
#include "framework/services/EngineLogger.h"
#include "services/remoteconfig/FirebaseConfigValue.h"

namespace services {

namespace {

// Waits for a task to end however it ends; the caller reads the outcome.
template <class T> engine::Task<void> Settled(engine::Task<T> task) {
  // With a single entry, WhenAny ends when that task does, and a failure stays in the task for the
  // caller to inspect.
  std::vector<engine::Task<T>> tasks{task};
  auto any = engine::WhenAny(std::move(tasks));
  co_await any;
}

} // namespace

// A null logger is replaced by an EngineLogger, so the methods log without checking; sdk must not
// be null.
FirebaseConfigProvider::FirebaseConfigProvider(std::shared_ptr<framework::ILogger> logger,
                                               std::shared_ptr<engine::sdk::IRemoteConfigSdk> sdk)
    : logger(logger ? std::move(logger) : std::make_shared<framework::EngineLogger>()), sdk_(std::move(sdk)) {}

std::string FirebaseConfigProvider::DateText(engine::UtcTime time) {
  // "YYYY-MM-DDTHH:MM:SSZ" rearranged.
  const std::string iso = engine::Clock::FormatIso8601(time);
  // The offsets below read up to index 18, so a shorter text is returned unchanged; substr throws
  // when its start lies past the end.
  if (iso.size() < 19) return iso;
  return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(0, 4) + " " + iso.substr(11, 8);
}

std::shared_ptr<const IConfigValue> FirebaseConfigProvider::GetValue(std::string_view id) {
  return std::make_shared<FirebaseConfigValue>(std::string(id), sdk_->GetValue(id));
}

engine::Task<void> FirebaseConfigProvider::SetDefaultValues(std::shared_ptr<IDefaultConfig> config) {
  // Kept before the wait, so it is there for the write-back even if the SDK refuses the defaults.
  // Null clears it and sends an empty set.
  defaultConfig = config;
  std::map<std::string, engine::sdk::ConfigDefault> defaults;
  if (config) {
    for (const auto& [key, value] : config->Export()) {
      std::visit(
          [&defaults, &key](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // Only int needs widening, to 64 bits; the other types are assigned as they are.
            if constexpr (std::is_same_v<V, int>) {
              defaults[key] = static_cast<std::int64_t>(v);
            } else {
              defaults[key] = v;
            }
          },
          value);
    }
  }
  auto operation = sdk_->SetDefaultsAsync(std::move(defaults));
  auto settled = Settled(operation);
  co_await settled;
  if (operation.IsCanceled()) {
    logger->Info("Set default config canceled.");
  } else if (operation.IsFaulted()) {
    (void)operation.Exception();
    logger->Error("Set default config encountered an error.");
  } else {
    logger->Info("Set default config completed successfully!");
    onDefaultsSet_.Invoke();
  }
}

engine::Task<void> FirebaseConfigProvider::Fetch() {
  // A cache expiration of zero always asks the server.
  auto operation = sdk_->FetchAsync(std::chrono::seconds(0));
  auto settled = Settled(operation);
  co_await settled;
  if (operation.IsCanceled()) {
    logger->Info("Fetch canceled.");
  } else if (operation.IsFaulted()) {
    (void)operation.Exception();
    logger->Error("Fetch encountered an error.");
  } else {
    logger->Info("Fetch completed successfully!");
  }

  // The branch follows the SDK's recorded status, not how the operation above ended; that was only
  // logged.
  const engine::sdk::ConfigInfo info = sdk_->Info();
  using engine::sdk::FetchFailureReason;
  using engine::sdk::LastFetchStatus;
  switch (info.lastFetchStatus) {
  case LastFetchStatus::Success: {
    // The success handler reads the values at once, so they must be active first.
    auto activation = sdk_->ActivateAsync();
    auto activated = Settled(activation);
    co_await activated;
    if (activation.IsFaulted()) (void)activation.Exception();
    logger->Info("Remote data loaded and ready (last fetch time " + DateText(info.fetchTime) + ").");
    // Raised before the write-back: a handler reading the preferences still finds the earlier
    // values, while GetValue asks the SDK.
    onFetchSuccess_.Invoke();
    WriteBack();
    break;
  }
  case LastFetchStatus::Failure:
    // The reason only picks the log line; each one raises the failure event and leaves the
    // preferences untouched.
    switch (info.lastFetchFailureReason) {
    case FetchFailureReason::Invalid: logger->Info("The fetch has not yet failed"); break;
    case FetchFailureReason::Throttled:
      logger->Error("Fetch throttled until " + DateText(info.throttledEndTime));
      break;
    case FetchFailureReason::Error: logger->Error("Fetch failed for unknown reason"); break;
    default: logger->Info("Unknown error"); break;
    }
    onFetchFailure_.Invoke();
    break;
  case LastFetchStatus::Pending:
    logger->Info("Latest Fetch call still pending.");
    onFetchFailure_.Invoke();
    break;
  default:
    logger->Error("Unknown error.");
    onFetchFailure_.Invoke();
    break;
  }
}

// The lists are copied because CachedDefaultConfig returns references to its own vectors, and its
// setters append to them, which could invalidate a running loop's iterators.
void FirebaseConfigProvider::WriteBack() {
  if (!defaultConfig) return;
  // Setting a key lists it again: walk the lists as they were when the write-back began.
  const std::vector<std::string> ints = defaultConfig->IntIds();
  const std::vector<std::string> floats = defaultConfig->FloatIds();
  const std::vector<std::string> texts = defaultConfig->StringIds();
  const std::vector<std::string> bools = defaultConfig->BoolIds();
  // Values pass through FirebaseConfigValue, so a remote text that is no integer stores the
  // default or 0, with a warning.
  for (const auto& id : ints)
    defaultConfig->SetInt(id, GetValue(id)->Int());
  for (const auto& id : floats)
    defaultConfig->SetFloat(id, GetValue(id)->Float());
  for (const auto& id : texts)
    defaultConfig->SetString(id, GetValue(id)->String());
  for (const auto& id : bools)
    defaultConfig->SetBool(id, GetValue(id)->Boolean());
}

} // namespace services
