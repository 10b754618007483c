/*
 * Keeps the fingers that hold a selection apart from the selected flag, so a selection can outlast
 * its fingers. Events are raised only when Select or Deselect changes the flag.
 */
#include "engine/input/Selectable.h"

#include <algorithm>

#include "engine/input/Finger.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine {

bool Selectable::IsSelectedBy(int fingerIndex) const {
  return std::find(fingers_.begin(), fingers_.end(), fingerIndex) != fingers_.end();
}

void Selectable::Select(Finger& finger) {
  if (!IsActiveAndEnabled() || IsPendingDestroy()) return;
  if (!IsSelectedBy(finger.index)) fingers_.push_back(finger.index);
  if (selected_) return;
  // Set before the event, so a handler that calls Select again doesn't raise it a second time.
  selected_ = true;
  OnSelected.Invoke(finger);
}

void Selectable::Deselect() {
  fingers_.clear();
  if (!selected_) return;
  selected_ = false;
  OnDeselected.Invoke();
}

void Selectable::Release(int fingerIndex) {
  std::erase(fingers_, fingerIndex);
  // Without deselectOnUp_ the list may run empty while selected_ stays true.
  if (deselectOnUp_ && fingers_.empty()) Deselect();
}

void Selectable::OnDisable() {
  fingers_.clear();
  selected_ = false;
}

void RegisterSelectionComponents() {
  RegisterComponent<Selectable>("Selectable", [](Selectable& s, ComponentFields& f) {
    bool deselect = false;
    if (f.Read("deselectOnUp", deselect)) s.SetDeselectOnUp(deselect);
  });
}

} // namespace engine
