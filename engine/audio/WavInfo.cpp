/*
 * Reads the format and length of a WAV file without decoding its samples. It walks the RIFF chunks
 * from the start, remembers the "fmt " chunk, skips the ones it does not know and returns at the
 * first "data" chunk.
 */
#include "engine/audio/WavInfo.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// WAV numbers are little-endian, and building them byte by byte works on any host and alignment:
// 44 AC 00 00 in hex gives 44100.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

} // namespace

std::optional<WavInfo> ReadWavInfo(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) return std::nullopt;
  std::optional<WavInfo> format;
  std::uint32_t blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    // Held in 64 bits so that adding the padding byte to a size of 0xFFFFFFFF does not wrap to 0.
    const std::uint64_t size = U32(chunk + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (Tag(chunk, "fmt ")) {
      if (size < 16 || available < 16) return std::nullopt;
      const std::uint8_t* f = chunk + 8;
      const std::uint16_t kind = U16(f);
      if (kind != kPcm && kind != kFloat && kind != kExtensible) return std::nullopt;
      WavInfo info;
      info.channels = U16(f + 2);
      // The cap of 1048576 keeps a huge rate from turning negative in the cast to int.
      info.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(f + 4), 1u << 20));
      blockAlign = U16(f + 12);
      info.bitsPerSample = U16(f + 14);
      if (info.channels == 0 || info.sampleRate == 0 || blockAlign == 0 || info.bitsPerSample == 0) return std::nullopt;
      format = info;
    } else if (Tag(chunk, "data")) {
      // Frames are counted in blocks of the format, so it must come first.
      if (!format) return std::nullopt;
      const std::uint64_t present = std::min<std::uint64_t>(size, available);
      // A partial last block is dropped: with blockAlign 4, a chunk that claims 1000 bytes but has
      // 402 gives 100 frames.
      format->frames = static_cast<std::uint32_t>(present / blockAlign);
      return format;
    }
    // Chunks are padded to an even length.
    at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), available));
  }
  return std::nullopt;
}

} // namespace engine
