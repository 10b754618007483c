/*
 * Turns pointer events into the pressed flag and the click event, asking the button's own flag and
 * the canvas groups above it afresh each time.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(*Owner()); }

bool Button::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::PointerClick;
}

void Button::OnPointer(PointerEventType type, PointerEventData&) {
  switch (type) {
  case PointerEventType::PointerDown: pressed_ = IsInteractable(); break;
  case PointerEventType::PointerUp: pressed_ = false; break;
  case PointerEventType::PointerClick:
    // Checked again, as the button may have been disabled or made non-interactable since the
    // finger went down.
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
    break;
  default: break;
  }
}

} // namespace engine::ui
