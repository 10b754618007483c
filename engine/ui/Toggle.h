#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// An on/off switch: a click flips it while it is interactable (itself and every canvas
// group above it). onValueChanged is raised only when the value really changes, with the
// new value; SetIsOnWithoutNotify changes it silently. The "on" object shows while on and
// the "off" object while off, so a toggle can carry a picture for each state.
class Toggle : public Component, public IPointerHandler {
public:
  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the value differs.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool IsInteractable() const;

  GameObject* OnGraphic() const { return onGraphic_.Get(); }
  void SetOnGraphic(GameObject* object);
  GameObject* OffGraphic() const { return offGraphic_.Get(); }
  void SetOffGraphic(GameObject* object);

  Event<bool> onValueChanged;

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, PointerEventData& data) override;

protected:
  void Awake() override { ShowState(); }

private:
  void ShowState() const;

  bool isOn_ = false;
  bool interactable_ = true;
  Ref<GameObject> onGraphic_;
  Ref<GameObject> offGraphic_;
};

} // namespace engine::ui
