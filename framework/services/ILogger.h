#pragma once

#include <string_view>

#include "framework/ServiceLocator.h"

namespace framework {

// The game's log, for the context and the services it builds.
class ILogger : public IService {
public:
  virtual void Error(std::string_view message) = 0;
  // Something the game cannot go on from in a sensible way.
  virtual void Fatal(std::string_view message) = 0;
  virtual void Info(std::string_view message) = 0;
};

} // namespace framework
