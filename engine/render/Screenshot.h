#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Engine;
class Renderer;

// Writes one frame's pixels to a PNG at the end of that frame (after the renderer has
// drawn it). Frames count from 1, as Time::FrameCount does.
class Screenshot {
public:
  Screenshot(Engine& engine, Renderer& renderer, std::string path, std::int64_t frame);
  ~Screenshot();
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool Taken() const { return taken_; }
  // False once tried and failed (logged): the backend keeps no pixels or the file
  // could not be written.
  bool Failed() const { return failed_; }

  // "FILE" or "FILE@FRAME"; an @ followed by anything but digits belongs to the file
  // name. Nothing for an empty file or a frame below 1.
  struct Request {
    std::string path;
    std::optional<std::int64_t> frame;
  };
  static std::optional<Request> Parse(const std::string& text);

private:
  void Capture();

  Engine& engine_;
  Renderer& renderer_;
  std::string path_;
  std::int64_t frame_;
  std::uint64_t systemId_ = 0;
  bool taken_ = false;
  bool failed_ = false;
};

} // namespace engine
