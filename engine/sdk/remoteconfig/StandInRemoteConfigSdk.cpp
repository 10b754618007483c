/*
 * Simulates a remote-configuration service in memory, with scripted outcomes and a set delay. Each
 * asynchronous call journals itself, works out a due time and hands two closures to After(): one
 * that applies the outcome when the time comes, one that cancels the caller's task if the wait is
 * cut short. Values move in one direction, from a scripted fetch into `fetched` and on activation
 * into `active`, where GetValue() looks before it tries the defaults. All of this lives in a State
 * shared with the running operations, so they can finish after the SDK object is gone.
 */
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {

// Held by shared pointer from the SDK object and from each operation in flight. The journal is
// only pointed to, so it must outlive them all. The maps use std::less<> so that GetValue() can
// look up a string_view without building a string.
struct StandInRemoteConfigSdk::State {
  RemoteConfigSdkOptions options;
  SdkJournal* journal = nullptr;
  std::map<std::string, std::string, std::less<>> defaults;
  std::map<std::string, std::string, std::less<>> active;
  // Empty optional and empty map differ: without a value there is nothing to activate, while an
  // empty map is a fetched set with no keys, and activating it removes every remote value.
  std::optional<std::map<std::string, std::string, std::less<>>> fetched;
  ConfigInfo info;
  std::deque<RemoteConfigFetchScript> fetches;
  // A copy of the fetch last taken from the queue, repeated once the queue is empty.
  std::optional<RemoteConfigFetchScript> lastFetch;
  std::size_t pending = 0;
};

namespace {

std::string_view ResultName(RemoteConfigFetchScript::Result result) {
  using R = RemoteConfigFetchScript::Result;
  switch (result) {
  case R::Success: return "success";
  case R::Throttled: return "throttled";
  case R::Error: return "error";
  case R::Pending: return "pending";
  case R::Canceled: return "canceled";
  }
  return "error";
}

std::optional<RemoteConfigFetchScript::Result> ParseResult(std::string_view text) {
  using R = RemoteConfigFetchScript::Result;
  // Goes through ResultName so that the spelling exists once; a new result must be added to this
  // list as well, or scripts cannot name it.
  for (R r : {R::Success, R::Throttled, R::Error, R::Pending, R::Canceled}) {
    if (ResultName(r) == text) return r;
  }
  return std::nullopt;
}

std::string_view OutcomeName(SdkOperationOutcome outcome) {
  switch (outcome) {
  case SdkOperationOutcome::Completed: return "completed";
  case SdkOperationOutcome::Failed: return "failed";
  case SdkOperationOutcome::Canceled: return "canceled";
  }
  return "failed";
}

std::optional<SdkOperationOutcome> ParseOutcome(std::string_view text) {
  for (auto o : {SdkOperationOutcome::Completed, SdkOperationOutcome::Failed, SdkOperationOutcome::Canceled}) {
    if (OutcomeName(o) == text) return o;
  }
  return std::nullopt;
}

// std::to_chars without a precision writes the shortest text that reads back to the same value of
// type T. Keeping T matters: 0.1f gives "0.1", but widened to double first it would give
// "0.10000000149011612".
template <class T> std::string ShortestText(T value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, ptr) : std::string("0");
}

// A script value as the server would hold it: text.
std::optional<std::string> ValueText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer()) return value.dump();
  // A whole float loses its point here: 30.0 in the script becomes "30".
  if (value.is_number_float()) return ShortestText(value.get<double>());
  // Null, arrays and objects have no text form, and the caller reports them as an error.
  return std::nullopt;
}

// Fills `out` from either form of a fetch, a bare result name or an object. On false `error` holds
// the reason and `out` may be partly filled, so callers must drop it.
[[nodiscard]] bool ParseFetch(const nlohmann::json& item, RemoteConfigFetchScript& out, std::string& error) {
  // Resetting gives absent keys their defaults: an object with only "values" is a success, and one
  // without "throttleSeconds" keeps 3600 seconds.
  out = {};
  if (item.is_string()) {
    auto result = ParseResult(item.get<std::string>());
    if (!result) {
      error = "unknown fetch result \"" + item.get<std::string>() + "\"";
      return false;
    }
    out.result = *result;
    return true;
  }
  if (!item.is_object()) {
    error = "a fetch must be a result name or an object";
    return false;
  }
  if (auto it = item.find("result"); it != item.end()) {
    auto result = it->is_string() ? ParseResult(it->get<std::string>()) : std::nullopt;
    if (!result) {
      error = "\"result\" must be one of success, throttled, error, pending, canceled";
      return false;
    }
    out.result = *result;
  }
  if (auto it = item.find("values"); it != item.end()) {
    if (!it->is_object()) {
      error = "\"values\" must be an object";
      return false;
    }
    for (const auto& [key, value] : it->items()) {
      auto text = ValueText(value);
      if (!text) {
        error = "the value of \"" + key + "\" must be a text, a number or a boolean";
        return false;
      }
      out.values[key] = *text;
    }
  }
  if (auto it = item.find("throttleSeconds"); it != item.end()) {
    // The upper limit is 366 days, 31,622,400 seconds. The type is tested first because get()
    // would otherwise cut a fraction off or throw on text.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 366LL * 86400) {
      error = "\"throttleSeconds\" must be a whole number from 0 to a year";
      return false;
    }
    out.throttle = std::chrono::seconds(it->get<std::int64_t>());
  }
  return true;
}

} // namespace

StandInRemoteConfigSdk::StandInRemoteConfigSdk(RemoteConfigSdkOptions options, SdkJournal& journal)
    : state_(std::make_shared<State>()) {
  state_->options = options;
  state_->journal = &journal;
}

// The variant holds exactly one of the visitor's parameter types, so each alternative meets its
// own overload and a bool is never written as a number.
std::string StandInRemoteConfigSdk::DefaultText(const ConfigDefault& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(std::int64_t v) const { return ShortestText(v); }
    std::string operator()(double v) const { return ShortestText(v); }
    std::string operator()(float v) const { return ShortestText(v); }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

// Taken at call time, so a later SetLatency() does not move operations already waiting. With 200
// ms latency a call at 10.0 is due at 10.2.
double StandInRemoteConfigSdk::Due() const {
  return Time::UnscaledTime() + std::chrono::duration<double>(state_->options.latency).count();
}

// Waits until `due`, then runs `complete`; if the coroutine is destroyed or the wait throws before
// that, `abandon` runs instead. The state is passed by value, which keeps it alive for the whole
// wait.
Task<void> StandInRemoteConfigSdk::After(std::shared_ptr<State> state, double due, std::function<void()> complete,
                                         std::function<void()> abandon) {
  // Ends the caller's task as cancelled when the engine goes before the operation ends.
  struct Guard {
    std::shared_ptr<State> state;
    std::function<void()> abandon;
    ~Guard() {
      // Runs on every way out of the coroutine, so the count is lowered once for each operation.
      // On the normal path that is after `complete` has returned, so the operation still counts as
      // pending while it completes.
      --state->pending;
      if (abandon) abandon();
    }
  } guard{state, std::move(abandon)};
  ++state->pending;
  auto wait = WaitUntil([due] { return Time::UnscaledTime() >= due; });
  co_await wait;
  // Disarmed before completing, so the guard only lowers the count from here on.
  guard.abandon = nullptr;
  complete();
}

Task<void> StandInRemoteConfigSdk::SetDefaultsAsync(std::map<std::string, ConfigDefault> defaults) {
  std::map<std::string, std::string, std::less<>> texts;
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  for (const auto& [key, value] : defaults) {
    texts[key] = DefaultText(value);
    payload[key] = texts[key];
  }
  // The call is journaled before the frame-loop check, so a call refused below leaves an entry
  // with no matching callback.
  state_->journal->RecordCall(JournalName, "SetDefaultsAsync", {{"defaults", payload}});
  TaskCompletionSource<void> done;
  // Without a scheduler nothing would ever wake the wait, so the task is cancelled at once, inside
  // the call.
  if (!FrameScheduler::TryCurrent()) {
    Log::Error("Remote config SDK: no frame loop is running; the operation is cancelled");
    done.TrySetCanceled();
    return done.GetTask();
  }
  auto state = state_;
  auto complete = [state, texts = std::move(texts), done]() mutable {
    // Read when the operation ends, so SetDefaultsOutcome() still affects a call that is waiting.
    // FetchAsync differs: it fixes its outcome at the call.
    const auto outcome = state->options.setDefaults;
    state->journal->RecordCallback(JournalName, "SetDefaultsAsync", {{"result", OutcomeName(outcome)}});
    switch (outcome) {
    case SdkOperationOutcome::Completed:
      // The whole set is replaced, so a key missing from the new map loses its default. On failure
      // or cancellation the old defaults stay.
      state->defaults = std::move(texts);
      done.TrySetResult();
      break;
    case SdkOperationOutcome::Failed:
      done.TrySetException(std::make_exception_ptr(std::runtime_error("setting the defaults failed")));
      break;
    case SdkOperationOutcome::Canceled: done.TrySetCanceled(); break;
    }
  };
  After(state_, Due(), std::move(complete), [done]() mutable { done.TrySetCanceled(); }).Forget();
  return done.GetTask();
}

// The expiration is only journaled; it does not change the outcome. With throttled and success
// queued, three calls give throttled, success and success again, as the last one repeats.
Task<void> StandInRemoteConfigSdk::FetchAsync(std::chrono::seconds cacheExpiration) {
  state_->journal->RecordCall(JournalName, "FetchAsync", {{"cacheExpirationSeconds", cacheExpiration.count()}});
  TaskCompletionSource<void> done;
  if (!FrameScheduler::TryCurrent()) {
    Log::Error("Remote config SDK: no frame loop is running; the operation is cancelled");
    done.TrySetCanceled();
    return done.GetTask();
  }
  // The outcome is taken when the call is made, in call order.
  RemoteConfigFetchScript fetch;
  auto& s = *state_;
  if (!s.fetches.empty()) {
    fetch = std::move(s.fetches.front());
    s.fetches.pop_front();
    // Copied before `fetch` is moved into the closure below.
    s.lastFetch = fetch;
  } else if (s.lastFetch) {
    fetch = *s.lastFetch;
  }
  auto state = state_;
  auto complete = [state, fetch = std::move(fetch), done]() mutable {
    using R = RemoteConfigFetchScript::Result;
    const UtcTime now = Clock::UtcNow();
    nlohmann::ordered_json payload;
    payload["result"] = ResultName(fetch.result);
    switch (fetch.result) {
    case R::Success:
      // Replaces a fetched set that was not yet activated instead of merging into it. The other
      // results leave `fetched` alone, so an earlier set can still be activated after a failed
      // fetch.
      state->fetched.emplace(fetch.values.begin(), fetch.values.end());
      state->info.fetchTime = now;
      state->info.lastFetchStatus = LastFetchStatus::Success;
      payload["values"] = fetch.values.size();
      break;
    case R::Throttled:
      state->info.lastFetchStatus = LastFetchStatus::Failure;
      state->info.lastFetchFailureReason = FetchFailureReason::Throttled;
      // Counted from the end of the operation, not from the call: ending at 12:00:00 with 3600
      // seconds gives 13:00:00.
      state->info.throttledEndTime = now + std::chrono::duration_cast<Ticks>(fetch.throttle);
      payload["throttledUntil"] = Clock::FormatIso8601(state->info.throttledEndTime);
      break;
    case R::Error:
      state->info.lastFetchStatus = LastFetchStatus::Failure;
      state->info.lastFetchFailureReason = FetchFailureReason::Error;
      break;
    case R::Pending: state->info.lastFetchStatus = LastFetchStatus::Pending; break;
    case R::Canceled: break;
    }
    state->journal->RecordCallback(JournalName, "FetchAsync", std::move(payload));
    // The task is ended in a second switch, after the information and the journal are up to date,
    // so code resuming from it finds both in place.
    switch (fetch.result) {
    case R::Success:
    case R::Pending: done.TrySetResult(); break;
    case R::Throttled:
      done.TrySetException(std::make_exception_ptr(std::runtime_error("the fetch was throttled")));
      break;
    case R::Error: done.TrySetException(std::make_exception_ptr(std::runtime_error("the fetch failed"))); break;
    case R::Canceled: done.TrySetCanceled(); break;
    }
  };
  After(state_, Due(), std::move(complete), [done]() mutable { done.TrySetCanceled(); }).Forget();
  return done.GetTask();
}

Task<bool> StandInRemoteConfigSdk::ActivateAsync() {
  state_->journal->RecordCall(JournalName, "ActivateAsync");
  TaskCompletionSource<bool> done;
  if (!FrameScheduler::TryCurrent()) {
    Log::Error("Remote config SDK: no frame loop is running; the operation is cancelled");
    done.TrySetCanceled();
    return done.GetTask();
  }
  auto state = state_;
  auto complete = [state, done]() mutable {
    bool changed = false;
    // Looks at `fetched` when the activation ends, so a fetch that finishes during the wait is
    // included. A second activation without a new fetch finds nothing and reports false.
    if (state->fetched) {
      // Compared before the move below empties the fetched map. Fetching the same keys and texts
      // again reports false, yet the set still counts as used.
      changed = *state->fetched != state->active;
      state->active = std::move(*state->fetched);
      state->fetched.reset();
    }
    state->journal->RecordCallback(JournalName, "ActivateAsync", {{"changed", changed}});
    done.TrySetResult(changed);
  };
  After(state_, Due(), std::move(complete), [done]() mutable { done.TrySetCanceled(); }).Forget();
  return done.GetTask();
}

ConfigValue StandInRemoteConfigSdk::GetValue(std::string_view key) const {
  ConfigValue value;
  // Filled in even when a remote value wins, so the caller can fall back to it if the remote text
  // does not convert.
  if (auto d = state_->defaults.find(key); d != state_->defaults.end()) value.defaultText = d->second;
  if (auto a = state_->active.find(key); a != state_->active.end()) {
    value.text = a->second;
    value.source = ConfigValueSource::Remote;
  } else if (value.defaultText) {
    value.text = *value.defaultText;
    value.source = ConfigValueSource::Default;
  }
  return value;
}

ConfigInfo StandInRemoteConfigSdk::Info() const { return state_->info; }

void StandInRemoteConfigSdk::ScriptFetch(RemoteConfigFetchScript fetch) { state_->fetches.push_back(std::move(fetch)); }

// Also forgets the repeated fetch, so the next unscripted fetch succeeds with no values. Fetches
// already started keep their outcome.
void StandInRemoteConfigSdk::ClearScript() {
  state_->fetches.clear();
  state_->lastFetch.reset();
}

void StandInRemoteConfigSdk::SetLatency(std::chrono::milliseconds latency) {
  // A negative latency becomes 0, so a due time never lies before its call.
  state_->options.latency = latency < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : latency;
}

void StandInRemoteConfigSdk::SetDefaultsOutcome(SdkOperationOutcome outcome) { state_->options.setDefaults = outcome; }

const RemoteConfigSdkOptions& StandInRemoteConfigSdk::Options() const { return state_->options; }

std::size_t StandInRemoteConfigSdk::PendingOperations() const { return state_->pending; }

SdkJournal& StandInRemoteConfigSdk::Journal() const { return *state_->journal; }

// Works on local copies and touches the state only after everything has parsed, so an error in the
// last fetch leaves even the latency unchanged.
bool StandInRemoteConfigSdk::ApplyScript(const nlohmann::json& script, std::string_view source) {
  auto fail = [&](const std::string& why) {
    Log::Error("Remote config SDK script " + std::string(source) + ": " + why + "; it is ignored");
    return false;
  };
  if (!script.is_object()) return fail("not a JSON object");
  // Starts from the current options, so keys absent from the script keep their present setting.
  RemoteConfigSdkOptions options = state_->options;
  if (auto it = script.find("latencyMs"); it != script.end()) {
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 3'600'000) {
      return fail("\"latencyMs\" must be a whole number from 0 to 3600000");
    }
    options.latency = std::chrono::milliseconds(it->get<std::int64_t>());
  }
  if (auto it = script.find("setDefaults"); it != script.end()) {
    auto outcome = it->is_string() ? ParseOutcome(it->get<std::string>()) : std::nullopt;
    if (!outcome) return fail("\"setDefaults\" must be completed, failed or canceled");
    options.setDefaults = *outcome;
  }
  std::deque<RemoteConfigFetchScript> fetches;
  if (auto it = script.find("fetch"); it != script.end()) {
    std::string error;
    if (it->is_array()) {
      for (const auto& item : *it) {
        RemoteConfigFetchScript fetch;
        if (!ParseFetch(item, fetch, error)) return fail(error);
        fetches.push_back(std::move(fetch));
      }
    } else {
      RemoteConfigFetchScript fetch;
      if (!ParseFetch(*it, fetch, error)) return fail(error);
      fetches.push_back(std::move(fetch));
    }
  }
  state_->options = options;
  // Appended behind fetches already queued: one waiting plus two from the script makes three. Call
  // ClearScript() first to start afresh.
  for (auto& fetch : fetches)
    state_->fetches.push_back(std::move(fetch));
  return true;
}

bool StandInRemoteConfigSdk::LoadScriptFile(const std::filesystem::path& path) {
  std::string text;
  if (auto status = FileIO::ReadAll(path, text); !status.Ok()) {
    Log::Error("Remote config SDK script: " + status.message);
    return false;
  }
  // With exceptions turned off, malformed JSON parses to a discarded value, which is not an
  // object, so ApplyScript logs it and returns false.
  return ApplyScript(nlohmann::json::parse(text, nullptr, false), path.string());
}

std::filesystem::path StandInRemoteConfigSdk::DefaultScriptPath() { return Storage::DataDir() / ScriptFileName; }

} // namespace engine::sdk
