/*
 * Journals each start with its settings and marks the SDK started only when the app token has the
 * right shape.
 */
#include "engine/sdk/attribution/StandInAttributionSdk.h"

#include "engine/core/Log.h"

namespace engine::sdk {

bool StandInAttributionSdk::IsValidAppToken(std::string_view token) {
  if (token.size() != 12) return false;
  for (char c : token) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void StandInAttributionSdk::Start(const AttributionConfig& config) {
  const bool valid = IsValidAppToken(config.appToken);
  nlohmann::ordered_json payload;
  payload["environment"] = config.environment == AttributionEnvironment::Production ? "production" : "sandbox";
  payload["allowSuppressLogLevel"] = config.allowSuppressLogLevel;
  payload["logLevel"] = config.logLevel;
  // Only the verdict is recorded, never the token. Journaling before the check below keeps refused
  // starts visible.
  payload["appTokenValid"] = valid;
  journal_.RecordCall(JournalName, "Start", std::move(payload));
  if (!valid) {
    Log::Error("Attribution SDK: the app token is not 12 lower-case letters or digits; the SDK does not start");
    return;
  }
  // Nothing resets this, so a later refused start leaves it true.
  started_ = true;
}

} // namespace engine::sdk
