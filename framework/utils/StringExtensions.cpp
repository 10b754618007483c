#include "framework/utils/StringExtensions.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "framework/utils/DateTimeExtension.h"
#include "framework/utils/InvariantNumber.h"
#include "framework/utils/TextCase.h"

namespace framework {

std::string StringExtensions::ToTitleCase(std::string_view text) { return TextCase::ToTitleCase(text); }

engine::UtcTime StringExtensions::ToBinaryUniversalDateTime(std::string_view text) {
  std::int64_t packed = 0;
  if (!InvariantNumber::TryParse(text, packed)) return engine::Clock::UtcNow();
  if (auto time = DateTimeExtension::FromBinary(packed)) return *time;
  // A corrupted date must not stop a load; it reads as now, like unreadable text.
  engine::Log::Warning("[StringExtensions] ToBinaryUniversalDateTime : date out of range: " + std::string(text));
  return engine::Clock::UtcNow();
}

} // namespace framework
