#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Selectable.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/actors/NullParts.h"

namespace level {

// Touches on the object that carries an actor's graphic. Inactive at first: no collider, no
// selectable. SetActive(true) gives the object a trigger box collider (unless it has a box
// collider already) and a selectable that lets go when its finger lifts, whose select and
// deselect raise OnSelected and OnDeselected; SetActive(false) destroys both. Handlers stay
// through deactivation.
class TouchInput : public IInput {
public:
  explicit TouchInput(engine::GameObject* graphicObject) : graphicObject_(graphicObject) {}

  void AddOnSelected(const framework::Callback<>& handler) override { onSelected_.Add(handler); }
  void RemoveOnSelected(const framework::Callback<>& handler) override { onSelected_.Remove(handler); }
  void AddOnDeselected(const framework::Callback<>& handler) override { onDeselected_.Add(handler); }
  void RemoveOnDeselected(const framework::Callback<>& handler) override { onDeselected_.Remove(handler); }
  bool IsActive() const override { return isActive_; }
  // The held selectable's state; false without one.
  bool IsSelected() const override;
  bool Draggable() const override { return draggable_; }
  void SetDraggable(bool draggable) override { draggable_ = draggable; }
  void SetActive(bool active) override;

  engine::Selectable* Selectable() const { return selectable_.Get(); }

private:
  engine::Ref<engine::GameObject> graphicObject_;
  engine::Ref<engine::Selectable> selectable_;
  InputEvents onSelected_;
  InputEvents onDeselected_;
  bool isActive_ = false;
  bool draggable_ = false;
  engine::Subscription selectedSubscription_;
  engine::Subscription deselectedSubscription_;
};

} // namespace level
