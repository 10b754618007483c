#pragma once

#include "engine/core/Math.h"

namespace engine {

class Fingers;

// One finger on the screen, from the frame it goes down to the frame it lifts. Positions are
// screen pixels at the reference resolution, origin bottom left, y up. Owned by Fingers: a
// reference handed to a handler is valid during that call only.
struct Finger {
  int index = 0;               // the raw finger id; 0 is the mouse
  Vec2 screenPosition;         // now
  Vec2 startScreenPosition;    // where it went down
  Vec2 lastScreenPosition;     // at the end of the previous frame (the down position in its first frame)
  bool down = false;           // false only while its up event is handled
  float age = 0;               // unscaled seconds since it went down
  bool startedOverGui = false; // a UI raycast target was under it when it went down
  bool isOverGui = false;      // a UI raycast target is under it now (refreshed every frame)

  Vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
  Vec2 SwipeScreenDelta() const { return screenPosition - startScreenPosition; }
  // World positions through the screen-to-world conversion set on Fingers, `distance` in front
  // of the camera.
  Vec3 GetWorldPosition(float distance) const;
  Vec3 GetLastWorldPosition(float distance) const;
  Vec3 GetStartWorldPosition(float distance) const;
  // Movement since the previous frame, in world units at `distance`.
  Vec3 GetWorldDelta(float distance) const;

private:
  friend class Fingers;
  const Fingers* owner_ = nullptr;
};

} // namespace engine
