#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
struct Finger;
} // namespace engine

namespace engine::ui {

enum class PointerEventType { PointerEnter, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, Drop };

// What a UI pointer handler is told. Valid during the call only.
struct PointerEventData {
  int pointerId = 0;  // the finger's index
  Vec2 position;      // screen pixels now
  Vec2 pressPosition; // where the press began
  Vec2 delta;         // movement since the previous frame
  bool dragging = false;
  Ref<GameObject> pointerPress;   // what received the press (null once a drag took it over)
  Ref<GameObject> pointerDrag;    // what receives the drag
  Ref<GameObject> pointerCurrent; // the top-most raycast target under the finger
  Finger* finger = nullptr;
};

// A component that takes pointer events of some types; the event system sends each event
// to the nearest object, from the one touched upwards, with an active and enabled handler
// for that type.
class IPointerHandler {
public:
  virtual ~IPointerHandler() = default;
  virtual bool HandlesPointer(PointerEventType type) const = 0;
  virtual void OnPointer(PointerEventType type, PointerEventData& data) = 0;
};

} // namespace engine::ui
