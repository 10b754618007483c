#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine::script {

// An error raised by a script or by the interpreter. what() is Lua's message (with the
// chunk and line where Lua gives them); the stack trace, when one was taken, is kept
// apart so that callers can log "message\ntrace".
class LuaError : public std::runtime_error {
public:
  explicit LuaError(const std::string& message, std::string traceback = {})
      : std::runtime_error(message), traceback_(std::move(traceback)) {}

  const std::string& Traceback() const noexcept { return traceback_; }

private:
  std::string traceback_;
};

} // namespace engine::script
