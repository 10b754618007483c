#pragma once

#include <string>
#include <utility>
#include <vector>

#include "actors/core/ActorEngines.h"

namespace actors {

// Modifiers queued for one damage calculation, one per stat name: the first queued for a
// name wins until the queue is cleared. The holder is the source under which they enter a
// stat group.
class TemporaryModifier {
public:
  TemporaryModifier() = default;
  TemporaryModifier(const TemporaryModifier&) = delete;
  TemporaryModifier& operator=(const TemporaryModifier&) = delete;

  void Add(const std::string& statName, const ModifierPtr& mod);
  // Each queued modifier goes on the stat of its name (a stat the group lacks takes
  // nothing). A copy goes on, with the holder as its source, so that a modifier queued on
  // two calculators at once (a reflected hit inside a hit) comes off with each.
  void Apply(IStatGroup& group) const;
  // Every modifier of this holder off the group, and the queue emptied.
  void Clear(IStatGroup& group);
  bool Empty() const { return tempDict_.empty(); }
  const std::vector<std::pair<std::string, ModifierPtr>>& Entries() const { return tempDict_; }

private:
  std::vector<std::pair<std::string, ModifierPtr>> tempDict_;
};

} // namespace actors
