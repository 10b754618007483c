/*
 * Queues modifiers by stat name, lends copies to a stat group and takes them off again.
 */
#include "actors/damage/TemporaryModifier.h"

#include <algorithm>

namespace actors {

void TemporaryModifier::Add(const std::string& statName, const ModifierPtr& mod) {
  if (!mod) return;
  const bool queued = std::any_of(tempDict_.begin(), tempDict_.end(),
                                  [&](const std::pair<std::string, ModifierPtr>& e) { return e.first == statName; });
  if (!queued) tempDict_.emplace_back(statName, mod);
}

void TemporaryModifier::Apply(IStatGroup& group) const {
  for (const auto& [name, mod] : tempDict_)
    group.AddModifier(name, mod->Clone(), this);
}

// Needs the same group that Apply was given, since the copies are found there by their source,
// this holder.
void TemporaryModifier::Clear(IStatGroup& group) {
  group.RemoveModifiersFromSource(this);
  tempDict_.clear();
}

} // namespace actors
