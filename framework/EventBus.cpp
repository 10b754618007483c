/*
 * Keeps the listener tables of the event bus and does the work that needs no template: finding or
 * creating a key's entry, clearing, dumping and wording the errors. The templates in the header
 * pick a table, get the entry from here and fill in its typed list themselves. Both tables number
 * their keys from one shared counter.
 */
#include "framework/EventBus.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace framework {

namespace {

// Creation order of keys, so the table dump reads in the order keys were first used.
std::uint64_t& KeyCounter() {
  static std::uint64_t counter = 0;
  return counter;
}

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

} // namespace

EventBus::Table& EventBus::SceneTable() {
  static Table table;
  return table;
}

EventBus::Table& EventBus::PermanentTable() {
  static Table table;
  return table;
}

EventBus::Entry& EventBus::FindOrCreate(Table& table, std::string_view eventType) {
  auto it = table.find(eventType);
  if (it != table.end()) return it->second;
  Entry entry;
  // The first key gets 1. Cleanup leaves the counter alone, so a key that was erased and comes
  // back gets a new, higher number.
  entry.order = ++KeyCounter();
  return table.emplace(std::string(eventType), std::move(entry)).first->second;
}

void EventBus::Cleanup(bool includePermanent) {
  // Broadcasts in progress hold their own snapshots, so clearing under them is safe.
  SceneTable().clear();
  if (includePermanent) PermanentTable().clear();
}

void EventBus::PrintEventTable() {
  std::vector<const Table::value_type*> rows;
  rows.reserve(SceneTable().size());
  for (const auto& row : SceneTable())
    rows.push_back(&row);
  std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->second.order < b->second.order; });

  engine::Log::Info("=== EventBus PrintEventTable ===");
  for (const auto* row : rows) {
    const Entry& entry = row->second;
    std::string line = "  " + row->first + " -> ";
    // typeName is null until a list is set, so the list is tested first. The count includes
    // listeners of ended scopes that no later AddListener has swept out.
    if (entry.list) {
      line += std::to_string(entry.list->Size()) + " x " + entry.typeName();
    } else {
      line += "empty";
    }
    engine::Log::Info(line);
  }
  engine::Log::Info("");
}

std::string EventBus::AddMismatchMessage(std::string_view eventType, const std::string& current,
                                         const std::string& added) {
  return "Attempting to add listener with inconsistent signature for event type " + std::string(eventType) +
         ". Current listeners have type " + current + " and listener being added has type " + added;
}

// Also used once the last listener is gone, since RemoveListener then erases the key: removing a
// sole handler twice throws, while with other listeners left the second call does nothing.
std::string EventBus::RemoveUnknownMessage(std::string_view eventType) {
  return "Attempting to remove listener for type " + Quoted(eventType) +
         " but EventBus doesn't know about this event type.";
}

std::string EventBus::RemoveEmptyMessage(std::string_view eventType) {
  return "Attempting to remove listener with for event type " + Quoted(eventType) + " but current listener is null.";
}

std::string EventBus::RemoveMismatchMessage(std::string_view eventType, const std::string& current,
                                            const std::string& removed) {
  return "Attempting to remove listener with inconsistent signature for event type " + std::string(eventType) +
         ". Current listeners have type " + current + " and listener being removed has type " + removed;
}

// Dispatch serves the scene table first, so a mismatch in the permanent table is thrown after the
// scene listeners have run.
std::string EventBus::BroadcastMismatchMessage(std::string_view eventType) {
  return "Broadcasting message " + Quoted(eventType) +
         " but listeners have a different signature than the broadcaster.";
}

} // namespace framework
