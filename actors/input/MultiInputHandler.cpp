/*
 * Presents several input handlers as one. Subscriptions are spread over the handlers in the list,
 * while signals, joystick values and the active switch go to the current control alone. The two
 * are set separately: a current control that was not also added to the list does not get the
 * listeners subscribed here. Add handlers after Initialize, which empties the list, and before
 * subscribing, because a later addition receives no earlier subscriptions.
 */
#include "actors/input/MultiInputHandler.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace actors {

// Searches depth first through the current control and the list, descending into nested multi
// handlers. The recursion ends because RefusesCycle keeps loops from being formed.
bool MultiInputHandler::Reaches(const IInputHandler* handler) const {
  if (handler == this) return true;
  auto reaches = [handler](IInputHandler* held) {
    if (!held) return false;
    if (held == handler) return true;
    auto* multi = dynamic_cast<const MultiInputHandler*>(held);
    return multi && multi->Reaches(handler);
  };
  if (reaches(currentControl_.Get())) return true;
  return std::any_of(inputHandlers_.begin(), inputHandlers_.end(),
                     [&](const InterfaceRef<IInputHandler>& held) { return reaches(held.Get()); });
}

// If A already holds B, adding A to B is refused, because A reaches B. Without this, forwarded
// calls could go round forever. Null is not refused here; the callers deal with it.
bool MultiInputHandler::RefusesCycle(IInputHandler* handler) const {
  auto* multi = dynamic_cast<const MultiInputHandler*>(handler);
  if (handler != this && !(multi && multi->Reaches(this))) return false;
  engine::Log::Error("Input handler on " + Owner()->Name() + " cannot hold itself, directly or through another");
  return true;
}

void MultiInputHandler::Initialize(Actor& actor) {
  BaseInputHandler::Initialize(actor);
  inputHandlers_.clear();
}

// Duplicates are accepted: a handler added twice is subscribed twice, and RemoveControl takes out
// one entry at a time.
void MultiInputHandler::AddControl(IInputHandler* handler) {
  if (handler && !RefusesCycle(handler)) inputHandlers_.emplace_back(handler);
}

void MultiInputHandler::RemoveControl(IInputHandler* handler) {
  auto it = std::find_if(inputHandlers_.begin(), inputHandlers_.end(),
                         [handler](const InterfaceRef<IInputHandler>& h) { return h.Is(handler); });
  if (it != inputHandlers_.end()) inputHandlers_.erase(it);
}

// The previous control is switched off before the new one is switched on, so setting the same
// active handler again runs both of its hooks. Null leaves no current control, and a refused
// handler leaves the present one untouched.
void MultiInputHandler::SetControl(IInputHandler* handler) {
  if (handler && RefusesCycle(handler)) return;
  if (IInputHandler* previous = currentControl_.Get()) previous->SetActive(false);
  currentControl_ = InterfaceRef<IInputHandler>(handler);
  if (handler) handler->SetActive(true);
}

void MultiInputHandler::InvokeControl(ControlCode code) {
  if (IInputHandler* current = currentControl_.Get()) current->InvokeControl(code);
}

engine::Subscription MultiInputHandler::SubscribeControl(ControlCode code, std::function<void()> action) {
  // The closing action shares this vector, so the single subscription returned holds those of all
  // the handlers and drops them together.
  auto subscriptions = std::make_shared<std::vector<engine::Subscription>>();
  // A copy: a handler may change the list while it subscribes.
  const auto handlers = inputHandlers_;
  for (const auto& handler : handlers) {
    if (IInputHandler* live = handler.Get()) subscriptions->push_back(live->SubscribeControl(code, action));
  }
  return engine::Subscription([subscriptions] { subscriptions->clear(); });
}

void MultiInputHandler::UnsubscribeControl(ControlCode /*code*/, engine::Subscription& subscription) {
  subscription.Reset();
}

bool MultiInputHandler::IsUsingJoystick() const {
  const IInputHandler* current = currentControl_.Get();
  return current && current->IsUsingJoystick();
}

void MultiInputHandler::SetIsUsingJoystick(bool value) {
  if (IInputHandler* current = currentControl_.Get()) current->SetIsUsingJoystick(value);
}

// The joystick values are those of the current control, not the ones stored in the base. Without a
// control, reads give zero or false and writes are lost.
engine::Vec2 MultiInputHandler::JoystickDirection() const {
  const IInputHandler* current = currentControl_.Get();
  return current ? current->JoystickDirection() : engine::Vec2{};
}

void MultiInputHandler::SetJoystickDirection(engine::Vec2 direction) {
  if (IInputHandler* current = currentControl_.Get()) current->SetJoystickDirection(direction);
}

float MultiInputHandler::JoystickDirectionScalar() const {
  const IInputHandler* current = currentControl_.Get();
  return current ? current->JoystickDirectionScalar() : 0.0f;
}

void MultiInputHandler::SetJoystickDirectionScalar(float scalar) {
  if (IInputHandler* current = currentControl_.Get()) current->SetJoystickDirectionScalar(scalar);
}

// Only the current control follows the switch; the other handlers in the list keep their own
// state.
void MultiInputHandler::OnActivate() {
  if (IInputHandler* current = currentControl_.Get()) current->SetActive(true);
}

void MultiInputHandler::OnDeactivate() {
  if (IInputHandler* current = currentControl_.Get()) current->SetActive(false);
}

} // namespace actors
