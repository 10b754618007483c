#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Calls the entries added for each pointer event type, in the order added. Like any handler
// of every type, it takes the presses, drags and clicks of the objects below it that have no
// handler of their own.
class EventTrigger : public Component, public IPointerHandler {
public:
  using Callback = std::function<void(PointerEventData&)>;
  struct Entry {
    PointerEventType eventID;
    Callback callback;
  };

  // Entries live as long as the trigger.
  void AddEntry(PointerEventType type, Callback callback);
  void RemoveEntries(PointerEventType type);
  void ClearEntries() { entries_.clear(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  bool HandlesPointer(PointerEventType) const override { return true; }
  void OnPointer(PointerEventType type, PointerEventData& data) override;

private:
  std::vector<Entry> entries_;
};

} // namespace engine::ui
