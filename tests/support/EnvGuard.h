#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

namespace testsupport {

// Puts one environment variable back as it was when the guard goes; given a value, sets it
// for the guard's life.
class EnvGuard {
public:
  explicit EnvGuard(std::string name) : name_(std::move(name)) {
    if (const char* value = ::getenv(name_.c_str())) saved_ = value;
  }
  EnvGuard(std::string name, const char* value) : EnvGuard(std::move(name)) { ::setenv(name_.c_str(), value, 1); }
  ~EnvGuard() {
    if (saved_) {
      ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

private:
  std::string name_;
  std::optional<std::string> saved_;
};

} // namespace testsupport
