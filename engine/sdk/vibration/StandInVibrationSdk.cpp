/*
 * Turns vibration requests into journal entries and a deadline on the engine clock. The Vibrate
 * calls go through Start, which clamps the length and sets the deadline; IsVibrating compares the
 * clock with it and Cancel resets it. A script replaces the options in one step, after its keys
 * have been checked.
 */
#include "engine/sdk/vibration/StandInVibrationSdk.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {

namespace {
// A missing key counts as success and leaves `out` as it was, so that option keeps its present
// value.
[[nodiscard]] bool ReadLength(const nlohmann::json& script, const char* key, std::int64_t& out, std::string& error) {
  auto it = script.find(key);
  if (it == script.end()) return true;
  if (!it->is_number_integer() || it->get<std::int64_t>() < 0) {
    error = std::string("\"") + key + "\" must be a whole number of milliseconds, 0 or more";
    return false;
  }
  out = it->get<std::int64_t>();
  return true;
}
} // namespace

StandInVibrationSdk::StandInVibrationSdk(VibrationSdkOptions options, SdkJournal& journal)
    : options_(options), journal_(journal) {}

void StandInVibrationSdk::Init() {
  journal_.RecordCall(JournalName, "Init");
  initialized_ = true;
}

void StandInVibrationSdk::Start(std::string_view call, std::int64_t requestedMs) {
  // Scripts pass lengths straight through: a negative or huge one must not reach a motor.
  const std::int64_t ms = std::clamp<std::int64_t>(requestedMs, 0, std::max<std::int64_t>(0, options_.maxDurationMs));
  // The journal gets both lengths: with a limit of 5000, a request for 9000 is noted with ms 5000,
  // and one for -20 with ms 0.
  nlohmann::ordered_json payload;
  payload["requestedMs"] = requestedMs;
  payload["ms"] = ms;
  payload["hasVibrator"] = options_.hasVibrator;
  journal_.RecordCall(JournalName, call, std::move(payload));
  // Such a call is journaled but leaves a running vibration's deadline and the last length alone.
  if (!options_.hasVibrator || ms == 0) return;
  lastDurationMs_ = ms;
  // A new start replaces the deadline, so lengths do not add up and a short pulse can end a longer
  // vibration early.
  until_ = Clock::UtcNow() + std::chrono::duration_cast<Ticks>(std::chrono::milliseconds(ms));
}

void StandInVibrationSdk::Vibrate(std::int64_t milliseconds) { Start("Vibrate", milliseconds); }
void StandInVibrationSdk::VibrateDefault() { Start("VibrateDefault", options_.defaultDurationMs); }
void StandInVibrationSdk::VibratePeek() { Start("VibratePeek", StrongPulseMs); }
void StandInVibrationSdk::VibratePop() { Start("VibratePop", WeakPulseMs); }

void StandInVibrationSdk::Cancel() {
  journal_.RecordCall(JournalName, "Cancel");
  until_ = {};
}

bool StandInVibrationSdk::HasVibrator() {
  journal_.RecordCall(JournalName, "HasVibrator", {{"result", options_.hasVibrator}});
  return options_.hasVibrator;
}

bool StandInVibrationSdk::IsVibrating() const { return Clock::UtcNow() < until_; }

bool StandInVibrationSdk::ApplyScript(const nlohmann::json& script, std::string_view source) {
  auto fail = [&](const std::string& why) {
    Log::Error("Vibration SDK script " + std::string(source) + ": " + why + "; it is ignored");
    return false;
  };
  if (!script.is_object()) return fail("not a JSON object");
  // Changes go into a copy, so an error in a later key leaves options_ untouched.
  VibrationSdkOptions next = options_;
  if (auto it = script.find("hasVibrator"); it != script.end()) {
    if (!it->is_boolean()) return fail("\"hasVibrator\" must be true or false");
    next.hasVibrator = it->get<bool>();
  }
  std::string error;
  if (!ReadLength(script, "maxDurationMs", next.maxDurationMs, error)) return fail(error);
  if (!ReadLength(script, "defaultDurationMs", next.defaultDurationMs, error)) return fail(error);
  options_ = next;
  return true;
}

bool StandInVibrationSdk::LoadScriptFile(const std::filesystem::path& path) {
  std::string text;
  if (auto status = FileIO::ReadAll(path, text); !status.Ok()) {
    Log::Error("Vibration SDK script: " + status.message);
    return false;
  }
  // With exceptions turned off, text that is not JSON parses to a discarded value, which
  // ApplyScript turns down as not an object.
  return ApplyScript(nlohmann::json::parse(text, nullptr, false), path.string());
}

std::filesystem::path StandInVibrationSdk::DefaultScriptPath() { return Storage::DataDir() / ScriptFileName; }

} // namespace engine::sdk
