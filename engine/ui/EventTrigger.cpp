#include "engine/ui/EventTrigger.h"

namespace engine::ui {

void EventTrigger::AddEntry(PointerEventType type, Callback callback) {
  entries_.push_back({type, std::move(callback)});
}

void EventTrigger::RemoveEntries(PointerEventType type) {
  std::erase_if(entries_, [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::OnPointer(PointerEventType type, PointerEventData& data) {
  // A callback may add or remove entries: run the ones present when the event came.
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& entry : snapshot) {
    if (entry.eventID == type && entry.callback) entry.callback(data);
  }
}

} // namespace engine::ui
