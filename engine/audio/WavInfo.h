#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// The shape of a PCM WAV file, read from its RIFF chunks.
struct WavInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::uint32_t frames = 0;

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Nothing when the bytes are no RIFF/WAVE file with a usable "fmt " and "data" chunk.
// A data chunk cut short counts the frames that are really there.
std::optional<WavInfo> ReadWavInfo(std::span<const std::uint8_t> bytes);

} // namespace engine
