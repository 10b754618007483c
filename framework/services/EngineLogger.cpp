/*
 * Passes each message on to the engine log only when the master switch and the switch for its kind
 * are both on.
 */
#include "framework/services/EngineLogger.h"

#include <string>

#include "engine/core/Log.h"

namespace framework {

void EngineLogger::Error(std::string_view message) {
  if (IsLogEnabled && IsErrorEnabled) engine::Log::Error(message);
}

void EngineLogger::Fatal(std::string_view message) {
  // The prefix is all that sets this entry apart from one written by Error.
  if (IsLogEnabled && IsFatalEnabled) engine::Log::Error(std::string(FatalPrefix) + std::string(message));
}

void EngineLogger::Info(std::string_view message) {
  if (IsLogEnabled && IsInfoEnabled) engine::Log::Info(message);
}

} // namespace framework
