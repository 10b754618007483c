#pragma once

#include <vector>

#include "actors/core/InterfaceRef.h"
#include "actors/input/BaseInputHandler.h"

namespace actors {

// Several input handlers, one of them current. Control codes and joystick values go to the
// current one (without one they are dropped and read as zero); subscriptions go to every
// listed handler. Its own lock and active switch are its own, and switching it on or off
// switches the current one.
class MultiInputHandler : public BaseInputHandler {
public:
  // The base's, then an empty list (the current control stays).
  void Initialize(Actor& actor) override;
  // The list does not hold the current control unless it was added. A handler that is this
  // one, or holds it, is refused (logged): forwarding would never end.
  void AddControl(IInputHandler* handler);
  // The first occurrence.
  void RemoveControl(IInputHandler* handler);
  // The previous current control is switched off, the new one on; refused as AddControl.
  void SetControl(IInputHandler* handler);
  IInputHandler* CurrentControl() const { return currentControl_.Get(); }
  std::size_t ControlCount() const { return inputHandlers_.size(); }

  void InvokeControl(ControlCode code) override;
  // One subscription to every listed handler; ending it ends them all.
  engine::Subscription SubscribeControl(ControlCode code, std::function<void()> action) override;
  void UnsubscribeControl(ControlCode code, engine::Subscription& subscription) override;
  bool IsUsingJoystick() const override;
  void SetIsUsingJoystick(bool value) override;
  engine::Vec2 JoystickDirection() const override;
  void SetJoystickDirection(engine::Vec2 direction) override;
  float JoystickDirectionScalar() const override;
  void SetJoystickDirectionScalar(float scalar) override;

protected:
  void OnActivate() override;
  void OnDeactivate() override;

private:
  // Whether `handler` is this one or reached from it through lists and current controls.
  bool Reaches(const IInputHandler* handler) const;
  bool RefusesCycle(IInputHandler* handler) const;

  std::vector<InterfaceRef<IInputHandler>> inputHandlers_;
  InterfaceRef<IInputHandler> currentControl_;
};

} // namespace actors
