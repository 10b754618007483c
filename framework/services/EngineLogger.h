#pragma once

#include "framework/services/ILogger.h"

namespace framework {

// The logger over the engine's log. Each kind of entry is written only while
// IsLogEnabled and its own switch are on (all on at first); the engine's own off switch
// and level still decide what is shown.
class EngineLogger final : public ILogger {
public:
  // Starts a Fatal entry, which goes out at error level.
  static constexpr std::string_view FatalPrefix = "Fatal: ";

  bool IsLogEnabled = true;
  bool IsErrorEnabled = true;
  bool IsFatalEnabled = true;
  bool IsInfoEnabled = true;

  void Error(std::string_view message) override;
  void Fatal(std::string_view message) override;
  void Info(std::string_view message) override;
};

} // namespace framework
