/*
 * Turns finger phases into pointer events for UI objects and, where no UI is hit, for scene
 * objects. OnFinger finds what is under the finger and passes it to Press, Update or Release,
 * which share one Pointer record per finger index, made at down and erased at up. Handlers can
 * destroy or disable objects during any event, so targets are held as Refs and looked up again
 * before use.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Physics2DRaycaster.h"

namespace engine::ui {
namespace {

EventSystem* g_current = nullptr;

// The bare handler pointer belongs to the component beside it, so it may be used only after the
// Ref has been found to resolve.
struct Handler {
  Ref<Component> component;
  IPointerHandler* handler;
};

bool Takes(const Component& component, const IPointerHandler& handler, PointerEventType type) {
  return component.IsActiveAndEnabled() && handler.HandlesPointer(type);
}

// Returns a list instead of calling handlers during the visit, so a handler that changes the
// object's components does not disturb the walk.
std::vector<Handler> HandlersOn(const GameObject& object, PointerEventType type) {
  std::vector<Handler> out;
  object.VisitComponents<IPointerHandler>(false, [&](Component& component, IPointerHandler& handler) {
    if (Takes(component, handler, type)) out.push_back({Ref<Component>(&component), &handler});
    return false;
  });
  return out;
}

// The nearest object from `start` upwards that takes this type of event.
Ref<GameObject> FindHandler(GameObject* start, PointerEventType type) {
  for (Transform* t = start ? start->GetTransform() : nullptr; t; t = t->Parent()) {
    const bool takes = t->Owner()->VisitComponents<IPointerHandler>(
        false, [type](Component& component, IPointerHandler& handler) { return Takes(component, handler, type); });
    if (takes) return Ref<GameObject>(t->Owner());
  }
  return nullptr;
}

void Execute(const Ref<GameObject>& target, PointerEventType type, PointerEventData& data) {
  GameObject* object = target.Get();
  if (!object) return;
  // Handlers may switch each other off or destroy them: check each before its call.
  for (const Handler& entry : HandlersOn(*object, type)) {
    Component* component = entry.component.Get();
    if (component && component->IsActiveAndEnabled()) entry.handler->OnPointer(type, data);
  }
}

Ref<GameObject> ExecuteHierarchy(GameObject* start, PointerEventType type, PointerEventData& data) {
  // The target is returned even if its handlers destroyed it; as a Ref it then resolves to null.
  Ref<GameObject> target = FindHandler(start, type);
  Execute(target, type, data);
  return target;
}

} // namespace

EventSystem::EventSystem(Fingers& fingers) : previous_(g_current) {
  g_current = this;
  hook_ =
      fingers.AddHook(Fingers::kUiHookPriority, [this](FingerPhase phase, Finger& finger) { OnFinger(phase, finger); });
}

EventSystem::~EventSystem() {
  if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() { return g_current; }

GameObject* EventSystem::RaycastTop(Vec2 screen) {
  const std::vector<RaycastResult> hits = GraphicRaycaster::RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().graphic->Owner();
}

void EventSystem::OnFinger(FingerPhase phase, Finger& finger) {
  GameObject* gui = RaycastTop(finger.screenPosition);
  finger.isOverGui = gui != nullptr;
  // Scene objects under the finger come second, and do not count as the GUI.
  GameObject* hit = gui ? gui : Physics2DRaycaster::RaycastAll(finger.screenPosition);
  switch (phase) {
  case FingerPhase::Down:
    // Set at down only, so it keeps telling where the touch began, while isOverGui follows the
    // finger.
    finger.startedOverGui = gui != nullptr;
    Press(finger, hit);
    break;
  case FingerPhase::Move: Update(finger, hit); break;
  case FingerPhase::Up: Release(finger, hit); break;
  }
}

// The data is a snapshot: a later change to the pointer has to be copied into it by hand, as
// Update does for dragging and pointerPress.
PointerEventData EventSystem::MakeData(const Finger& finger, const Pointer& pointer, GameObject* hit) const {
  PointerEventData data;
  data.pointerId = finger.index;
  data.position = finger.screenPosition;
  data.pressPosition = pointer.pressPosition;
  data.delta = finger.ScreenDelta();
  data.dragging = pointer.dragging;
  data.pointerPress = pointer.press;
  data.pointerDrag = pointer.drag;
  data.pointerCurrent = Ref<GameObject>(hit);
  data.finger = const_cast<Finger*>(&finger);
  return data;
}

void EventSystem::Hover(Pointer& pointer, GameObject* hit, PointerEventData& data) {
  GameObject* previous = pointer.enter.Get();
  if (previous == hit) return;
  // Stored even when null, so a finger that leaves an object and comes back enters it again.
  pointer.enter = Ref<GameObject>(hit);
  if (!hit) return;
  // Enter goes to the newly entered objects only: up to, not including, the first ancestor
  // the finger was already over.
  const Transform* common = nullptr;
  if (previous) {
    // Climbs from the new object to the first ancestor that also holds the previous one. Going
    // from one child to its sibling enters the sibling but not their parent again.
    for (const Transform* t = hit->GetTransform(); t && !common; t = t->Parent()) {
      if (previous->GetTransform()->IsChildOf(t)) common = t;
    }
  }
  // The chain is listed before any handler runs, since a handler may move or destroy objects in
  // it.
  std::vector<Ref<GameObject>> entered;
  for (Transform* t = hit->GetTransform(); t && t != common; t = t->Parent())
    entered.emplace_back(t->Owner());
  for (const Ref<GameObject>& object : entered)
    Execute(object, PointerEventType::PointerEnter, data);
}

void EventSystem::Press(Finger& finger, GameObject* hit) {
  Pointer& pointer = pointers_[finger.index];
  // Starts from a clean record, so nothing left from an earlier touch with the same index carries
  // over.
  pointer = Pointer{};
  pointer.pressPosition = finger.screenPosition;
  pointer.eligibleForClick = true;
  PointerEventData data = MakeData(finger, pointer, hit);
  Hover(pointer, hit, data);
  // Re-read: an enter handler may have destroyed what was touched.
  hit = data.pointerCurrent.Get();
  Ref<GameObject> press = ExecuteHierarchy(hit, PointerEventType::PointerDown, data);
  // An object that takes clicks but not downs still becomes the press, or Release could not click
  // it.
  if (!press) press = FindHandler(hit, PointerEventType::PointerClick);
  pointer.press = press;
  pointer.drag = FindHandler(hit, PointerEventType::Drag);
}

void EventSystem::Update(Finger& finger, GameObject* hit) {
  auto it = pointers_.find(finger.index);
  // A finger with no record did not go down through Press, so its moves are ignored.
  if (it == pointers_.end()) return;
  Pointer& pointer = it->second;
  PointerEventData data = MakeData(finger, pointer, hit);
  Hover(pointer, hit, data);
  // Drags follow movement only, as a resting finger has nothing to report.
  if (finger.ScreenDelta() == Vec2{} || !pointer.drag) return;
  // Measured from the press position, so slow movement adds up: pressed at (100, 100), a finger at
  // (106, 108) is 10 away and starts the drag. Once set, dragging stays on even if the finger
  // returns.
  if (!pointer.dragging && Vec2::Distance(finger.screenPosition, pointer.pressPosition) >= kDragThreshold) {
    pointer.dragging = true;
    data.dragging = true;
    Execute(pointer.drag, PointerEventType::BeginDrag, data);
  }
  if (!pointer.dragging) return;
  // When the press is also the drag target it is kept, and may still be clicked on release. After
  // a takeover the press is empty, so on later moves this block sends nothing more.
  if (pointer.press.Get() != pointer.drag.Get()) {
    // The drag takes the touch over: the press ends here and can no longer click.
    Ref<GameObject> press = pointer.press;
    pointer.press.Reset();
    pointer.eligibleForClick = false;
    data.pointerPress = nullptr;
    Execute(press, PointerEventType::PointerUp, data);
  }
  Execute(pointer.drag, PointerEventType::Drag, data);
}

void EventSystem::Release(Finger& finger, GameObject* hit) {
  auto it = pointers_.find(finger.index);
  if (it == pointers_.end()) return;
  // Copied, since erasing the record would leave a reference dangling. It is erased before any
  // event goes out, so the touch is already over when handlers run.
  const Pointer pointer = it->second;
  pointers_.erase(it);
  PointerEventData data = MakeData(finger, pointer, hit);
  Execute(pointer.press, PointerEventType::PointerUp, data);
  // Looked up after the up event, so changes its handlers made to the object under the finger
  // count.
  const Ref<GameObject> clickHandler = FindHandler(data.pointerCurrent.Get(), PointerEventType::PointerClick);
  // The press must still exist and be what a click here would reach; sliding off to another button
  // clicks neither.
  if (pointer.eligibleForClick && pointer.press && pointer.press == clickHandler) {
    Execute(pointer.press, PointerEventType::PointerClick, data);
  }
  if (pointer.drag && pointer.dragging) {
    // The drop goes to whatever is under the finger, not to the dragged object, and comes after
    // any click.
    ExecuteHierarchy(data.pointerCurrent.Get(), PointerEventType::Drop, data);
  }
}

} // namespace engine::ui
