#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Raises onClick when a finger goes down and comes up over it while it is interactable (itself
// and every canvas group above it) and live.
class Button : public Component, public IPointerHandler {
public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Its own flag and the canvas groups above it.
  bool IsInteractable() const;
  // A finger that went down on it is still down.
  bool IsPressed() const { return pressed_; }

  Event<> onClick;

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, PointerEventData& data) override;

protected:
  void OnDisable() override { pressed_ = false; }

private:
  bool interactable_ = true;
  bool pressed_ = false;
};

} // namespace engine::ui
