/*
 * Holds an on/off value and shows the object that matches it. A click passes from OnPointer to
 * SetIsOn, which stores the value and updates both objects before raising the event, so listeners
 * find the new state in place.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowState();
}

bool Toggle::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(*Owner()); }

void Toggle::SetOnGraphic(GameObject* object) {
  onGraphic_ = object;
  // Applied at once, so a newly assigned object matches the current value.
  ShowState();
}

void Toggle::SetOffGraphic(GameObject* object) {
  offGraphic_ = object;
  ShowState();
}

void Toggle::ShowState() const {
  if (GameObject* on = onGraphic_.Get()) on->SetActive(isOn_);
  if (GameObject* off = offGraphic_.Get()) off->SetActive(!isOn_);
}

bool Toggle::HandlesPointer(PointerEventType type) const {
  // Press and release are accepted too, but only a click flips the value.
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::PointerClick;
}

void Toggle::OnPointer(PointerEventType type, PointerEventData&) {
  if (type == PointerEventType::PointerClick && IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

} // namespace engine::ui
