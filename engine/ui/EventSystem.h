#pragma once

#include <map>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/FingerEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Fingers;
struct Finger;
} // namespace engine

namespace engine::ui {

// Routes fingers to the UI. It hooks into Fingers ahead of the public finger events, so for
// every finger it first raycasts the live graphic raycasters, marks the finger as over the GUI
// when a raycast target is under it, and sends pointer events:
//   down: enter (the touched object and its ancestors newly entered), then down to the nearest
//         handler upwards; that object is the press, the nearest drag handler the drag target;
//   each frame while down: enter for newly entered objects; when the finger moved, begin drag
//         once it is kDragThreshold from the press (the press then gets its up at once unless
//         it is the drag target, and loses its click), then drag;
//   up: up to the press; click to it when it is also the nearest click handler over the
//       finger now; drop (nearest drop handler over the finger) when dragging.
// The most recently constructed live instance is the current one.
class EventSystem {
public:
  static constexpr float kDragThreshold = 10.0f; // reference pixels

  explicit EventSystem(Fingers& fingers);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* Current();

  // The top-most raycast target's object under a screen point, or null.
  static GameObject* RaycastTop(Vec2 screen);

private:
  struct Pointer {
    Ref<GameObject> enter;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    Vec2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
  };

  void OnFinger(FingerPhase phase, Finger& finger);
  void Press(Finger& finger, GameObject* hit);
  void Update(Finger& finger, GameObject* hit);
  void Release(Finger& finger, GameObject* hit);
  void Hover(Pointer& pointer, GameObject* hit, PointerEventData& data);
  PointerEventData MakeData(const Finger& finger, const Pointer& pointer, GameObject* hit) const;

  std::map<int, Pointer> pointers_;
  Subscription hook_;
  EventSystem* previous_ = nullptr;
};

} // namespace engine::ui
