#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// A decoded sound held by a backend; 0 is no clip.
using ClipId = std::uint32_t;
// One playing instance of a clip; never reused within a backend's life. 0 is none.
using VoiceId = std::uint64_t;

struct PlayRequest {
  ClipId clip = 0;
  // What the voice plays for (a sound id or a playlist id) and the bus it is on; the
  // backend only reports them back.
  std::string_view sound;
  std::string_view bus;
  // The final gain, 0..1, bus volume included.
  float volume = 1;
  // Repeats until stopped.
  bool loop = false;
};

// Where sound comes out. The engine's Audio decides what plays and how loud; a backend
// only decodes clips and runs voices. Main thread only.
class IAudioBackend {
public:
  virtual ~IAudioBackend() = default;

  virtual std::string_view Name() const = 0;

  // Decodes a WAV file's bytes; 0 when they are not one the backend can play.
  virtual ClipId LoadClip(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
  // Lets go of a clip's decoded sound, stopping its voices first. Its id is not given out
  // again and plays nothing after; an unknown id changes nothing.
  virtual void UnloadClip(ClipId clip) = 0;
  // 0 when the voice could not start (no free voice, unknown clip).
  virtual VoiceId Play(const PlayRequest& request) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Stopping a voice that has ended does nothing.
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  // False once the voice has ended or was stopped.
  virtual bool IsPlaying(VoiceId voice) const = 0;

  // Once per frame, with the real seconds that passed.
  virtual void Update(float unscaledDelta) = 0;
};

} // namespace engine
