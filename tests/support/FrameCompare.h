#pragma once

// How close two rendered frames must be to count as the same picture: a pixel differs when
// one of its colour channels is off by more than kFrameChannelTolerance, and at most
// kFrameDifferingShare of all pixels may differ (edge pixels of rasterizers disagree).

#include <cstdlib>

#include "engine/render/RenderTypes.h"

namespace testsupport {

inline constexpr int kFrameChannelTolerance = 8;
inline constexpr double kFrameDifferingShare = 0.005;

// Pixels whose channels differ by more than `tolerance`, out of all; 1 when the sizes differ.
inline double DifferingShare(const engine::Image& a, const engine::Image& b, int tolerance = kFrameChannelTolerance) {
  if (a.width != b.width || a.height != b.height || a.Empty()) return 1.0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(a.width * a.height);
}

} // namespace testsupport
