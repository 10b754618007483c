#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/FingerEvent.h"

namespace engine {

struct ScriptedFingerEvent {
  std::int64_t frame = 1; // engine::Time::FrameCount() of the frame it starts
  FingerEvent event;
};

// Touch events by frame, for headless runs. A poll hands over every event whose frame has
// come and not yet been delivered, in frame order (file order within a frame), so a script
// attached late still delivers each event once rather than dropping it.
class ScriptedInputSource final : public IInputSource {
public:
  explicit ScriptedInputSource(std::vector<ScriptedFingerEvent> events);
  void Poll(std::vector<FingerEvent>& out) override;
  bool Finished() const { return next_ >= events_.size(); }
  // Sorted by frame.
  const std::vector<ScriptedFingerEvent>& Events() const { return events_; }
  // The frame of the last event; 0 for an empty script.
  std::int64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  // Moves every event by `offset` frames, so a script recorded from frame 1 can start at any
  // frame of a run. The sum saturates rather than wrapping around.
  void OffsetFrames(std::int64_t offset);

private:
  std::vector<ScriptedFingerEvent> events_;
  std::size_t next_ = 0;
};

// Reads {"events":[{"frame":10,"finger":0,"phase":"down","x":360,"y":640}, ...]}: phase "down",
// "move" or "up"; x and y in reference-resolution pixels, origin bottom left. A file that cannot
// be read or is malformed logs an error naming it and the problem and gives null.
std::unique_ptr<IInputSource> LoadInputScript(const std::string& path);
// The same, from text; `name` stands for the file in messages.
std::unique_ptr<ScriptedInputSource> ParseInputScript(const std::string& text, const std::string& name);

} // namespace engine
