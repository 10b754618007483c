#pragma once

#include <map>
#include <memory>

#include "actors/core/ActorEngines.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// The source of an actor's control signals, its active switch, its lock and its joystick
// values. Listeners are kept per control code and called in subscription order;
// Initialize starts over with no listeners (a subscription made before then ends there).
class BaseInputHandler : public engine::Component, public IInputHandler {
public:
  BaseInputHandler();
  ~BaseInputHandler() override;

  bool Active() const override { return active_; }
  // A change calls OnActivate or OnDeactivate; setting the present value calls neither.
  void SetActive(bool active) override;
  bool Lock() const override { return lock_; }
  void SetLock(bool lock) override { lock_ = lock; }
  bool IsUsingJoystick() const override { return isUsingJoystick_; }
  void SetIsUsingJoystick(bool value) override { isUsingJoystick_ = value; }
  engine::Vec2 JoystickDirection() const override { return joystickDirection_; }
  void SetJoystickDirection(engine::Vec2 direction) override { joystickDirection_ = direction; }
  float JoystickDirectionScalar() const override { return joystickDirectionScalar_; }
  void SetJoystickDirectionScalar(float scalar) override { joystickDirectionScalar_ = scalar; }

  // The actor is not kept.
  void Initialize(Actor& actor) override;
  void Tick() override {}
  engine::Subscription SubscribeControl(ControlCode code, std::function<void()> action) override;
  // Ends the subscription.
  void UnsubscribeControl(ControlCode code, engine::Subscription& subscription) override;
  // A code nobody subscribed to does nothing.
  void InvokeControl(ControlCode code) override;

  // "active" (the stored flag, without OnActivate), "lock".
  static void ReadFields(BaseInputHandler& handler, engine::ComponentFields& fields);

protected:
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

private:
  using ListenerTable = std::map<ControlCode, std::shared_ptr<engine::Event<>>>;

  std::unique_ptr<ListenerTable> listenerLookup_;
  bool active_ = false;
  bool lock_ = false;
  bool isUsingJoystick_ = false;
  engine::Vec2 joystickDirection_;
  float joystickDirectionScalar_ = 0;
};

} // namespace actors
