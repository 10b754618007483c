#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FingerPhase { Down, Move, Up };

// One raw touch event: screen pixels, origin at the bottom left, y up.
struct FingerEvent {
  int finger = 0; // 0 is the mouse
  FingerPhase phase = FingerPhase::Down;
  Vec2 screen;
};

// Where raw touch events come from: the SDL window, or a headless input script.
class IInputSource {
public:
  virtual ~IInputSource() = default;
  // Appends the events of the frame that is starting.
  virtual void Poll(std::vector<FingerEvent>& out) = 0;
};

} // namespace engine
