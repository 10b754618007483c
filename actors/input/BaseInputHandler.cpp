/*
 * Routes control codes to their listeners through a table that holds one event per code, and keeps
 * the active switch. Initialize replaces the whole table, so listeners have to subscribe after it.
 */
#include "actors/input/BaseInputHandler.h"

#include "engine/templates/ComponentFields.h"

namespace actors {

BaseInputHandler::BaseInputHandler() : listenerLookup_(std::make_unique<ListenerTable>()) {}

BaseInputHandler::~BaseInputHandler() = default;

// The flag is stored before the hook runs, so OnActivate and OnDeactivate already see the new
// value.
void BaseInputHandler::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    OnActivate();
  } else {
    OnDeactivate();
  }
}

void BaseInputHandler::Initialize(Actor& /*actor*/) { listenerLookup_ = std::make_unique<ListenerTable>(); }

// The event for a code is created by its first subscriber.
engine::Subscription BaseInputHandler::SubscribeControl(ControlCode code, std::function<void()> action) {
  auto& event = (*listenerLookup_)[code];
  if (!event) event = std::make_shared<engine::Event<>>();
  return event->Subscribe(std::move(action));
}

void BaseInputHandler::UnsubscribeControl(ControlCode /*code*/, engine::Subscription& subscription) {
  subscription.Reset();
}

void BaseInputHandler::InvokeControl(ControlCode code) {
  // Looked up with find, since indexing would add an empty entry for a code without subscribers.
  auto it = listenerLookup_->find(code);
  if (it == listenerLookup_->end()) return;
  // A listener may start the table over; the event it runs in stays alive until it returns.
  const std::shared_ptr<engine::Event<>> event = it->second;
  event->Invoke();
}

void BaseInputHandler::ReadFields(BaseInputHandler& handler, engine::ComponentFields& fields) {
  fields.Read("active", handler.active_);
  fields.Read("lock", handler.lock_);
}

} // namespace actors
