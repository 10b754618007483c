/*
 * Holds stats by name and forwards calls to the stat found. The stats sit in a vector that keeps
 * the order of adding, and a map gives the position of a name in it. Lookups go through FindStat,
 * and a missing name is answered with a default or ignored, not treated as an error. The code only
 * appends to the vector, which keeps the stored positions right.
 */
#include "actors/stats/StatGroup.h"

#include <algorithm>
#include <limits>

#include "framework/utils/InvariantNumber.h"

namespace actors {
namespace {

const std::vector<ModifierPtr>& NoModifiers() {
  // GetModifiers returns a reference, so the empty answer needs an object that outlives the call.
  static const std::vector<ModifierPtr> none;
  return none;
}

} // namespace

std::vector<std::string> StatGroup::StatNames() const {
  // Returns copies of the names, so a caller can loop over them while stats are added to this
  // group.
  std::vector<std::string> names;
  names.reserve(stats_.size());
  for (const auto& [name, stat] : stats_)
    names.push_back(name);
  return names;
}

Stat* StatGroup::FindStat(const std::string& statName) const {
  auto it = index_.find(statName);
  // A const group still hands out a changeable stat, because constness does not pass through the
  // unique_ptr.
  return it == index_.end() ? nullptr : stats_[it->second].second.get();
}

Stat* StatGroup::CreateStat(const std::string& statName, float baseValue, float min, float max) {
  if (HasStat(statName)) return nullptr;
  auto stat = std::make_unique<Stat>();
  // The base goes in under the default bounds and is not clamped again by the next two calls: base
  // 700 with max 500 stays 700 until a recalculation or a base change.
  stat->SetBaseValue(baseValue);
  stat->SetConstraintMin(min);
  stat->SetConstraintMax(max);
  // Taken before the move empties the unique_ptr. The stat lives on the heap, so the pointer holds
  // when the vector grows.
  Stat* made = stat.get();
  // The size before the append is the position the new stat will get; swapping these two lines
  // would store one too many.
  index_.emplace(statName, stats_.size());
  stats_.emplace_back(statName, std::move(stat));
  return made;
}

void StatGroup::AddStat(const std::string& statName, float baseValue, float min, float max) {
  (void)CreateStat(statName, baseValue, min, max); // a present name keeps its stat
}

Stat::ListenerId StatGroup::AddListener(const std::string& statName, Stat::Listener listener) {
  Stat* stat = FindStat(statName);
  // A missing stat gives 0, the same answer as for an empty listener.
  return stat ? stat->AddListener(std::move(listener)) : 0;
}

void StatGroup::RemoveListener(const std::string& statName, Stat::ListenerId listener) {
  if (Stat* stat = FindStat(statName)) stat->RemoveListener(listener);
}

IStatGroup& StatGroup::SetBaseValue(const std::string& statName, float value, bool /*callUpdater*/) {
  // Returns the group even for a missing name, so calls can be chained.
  if (Stat* stat = FindStat(statName)) stat->SetBaseValue(value);
  return *this;
}

IStatGroup& StatGroup::SetMinValue(const std::string& statName, float min) {
  if (Stat* stat = FindStat(statName)) stat->SetConstraintMin(min);
  return *this;
}

IStatGroup& StatGroup::SetMaxValue(const std::string& statName, float max) {
  if (Stat* stat = FindStat(statName)) stat->SetConstraintMax(max);
  return *this;
}

float StatGroup::GetBaseValue(const std::string& statName, float defaultValue) const {
  const Stat* stat = FindStat(statName);
  return stat ? stat->BaseValue() : defaultValue;
}

float StatGroup::GetValue(const std::string& statName, float defaultValue) const {
  const Stat* stat = FindStat(statName);
  return stat ? stat->Value() : defaultValue;
}

float StatGroup::GetLastValue(const std::string& statName, float defaultValue) const {
  const Stat* stat = FindStat(statName);
  return stat ? stat->LastValue : defaultValue;
}

float StatGroup::GetTemporaryValue(const std::string& statName, float baseValue) const {
  const Stat* stat = FindStat(statName);
  // Without the stat the given base comes back as it is, with no bounds applied.
  return stat ? stat->CalculateTemporaryValue(baseValue) : baseValue;
}

float StatGroup::GetMinConstraint(const std::string& statName) const {
  const Stat* stat = FindStat(statName);
  // The fallback here and in GetMaxConstraint equals the default bounds of a new Stat.
  return stat ? stat->ConstraintMin() : 0.0f;
}

float StatGroup::GetMaxConstraint(const std::string& statName) const {
  const Stat* stat = FindStat(statName);
  return stat ? stat->ConstraintMax() : std::numeric_limits<float>::max();
}

const std::vector<ModifierPtr>& StatGroup::GetModifiers(const std::string& statName) const {
  const Stat* stat = FindStat(statName);
  return stat ? stat->Modifiers() : NoModifiers();
}

void StatGroup::AddModifier(const std::string& statName, const ModifierPtr& mod, ModifierSource source) {
  if (statName.empty() || !mod) return;
  Stat* stat = FindStat(statName);
  if (!stat) return;
  // Marked before the recalculation that adding triggers, and only once the stat is known to
  // exist; a missing name leaves the modifier untouched. Removing and counting by source depend on
  // this mark.
  mod->Source = source;
  stat->AddModifier(mod);
}

void StatGroup::RemoveModifier(const std::string& statName, const ModifierPtr& mod) {
  if (Stat* stat = FindStat(statName)) (void)stat->RemoveModifier(mod); // whether it was there does not matter here
}

void StatGroup::RemoveModifiersFromSource(ModifierSource source) {
  // Recalculates stats without a match too, so their LastValue becomes the value they had before
  // this call.
  for (auto& [name, stat] : stats_)
    (void)stat->RemoveAllModifiersFromSource(source);
}

void StatGroup::ClearAllModifiers() {
  for (auto& [name, stat] : stats_)
    stat->ClearModifiers();
}

int StatGroup::CountModifierFromSource(const std::string& statName, ModifierSource source) const {
  const Stat* stat = FindStat(statName);
  return stat ? stat->CountModifiersFromSource(source) : 0;
}

bool StatGroup::HasStat(const std::string& statName) const { return index_.contains(statName); }

bool StatGroup::HasModifier(const std::string& statName, const ModifierPtr& modifier) const {
  const Stat* stat = FindStat(statName);
  return stat && stat->HasModifier(modifier);
}

// The percentage scales only the base of a stat already present: base 100 at 0.5 gives 50 there,
// but a stat created here starts at 100. Modifiers are added with their own values unscaled.
void StatGroup::Copy(const IStatGroup& statGroup, float percentage) {
  for (const std::string& name : statGroup.StatNames()) {
    const float base = statGroup.GetBaseValue(name);
    if (Stat* stat = FindStat(name)) {
      stat->SetBaseValue(base * percentage);
    } else {
      AddStat(name, base, statGroup.GetMinConstraint(name), statGroup.GetMaxConstraint(name));
    }
    // Present after either branch, so it needs no null check. Adding straight to the stat, not
    // through the group's AddModifier, keeps each modifier's Source.
    Stat* stat = FindStat(name);
    // A copy of the list: adding to this group's stat may reorder nothing of the other's,
    // but the other group may be this one.
    const std::vector<ModifierPtr> mods = statGroup.GetModifiers(name);
    for (const ModifierPtr& mod : mods)
      stat->AddModifier(mod);
  }
}

void StatGroup::Copy(const IStatGroup& statGroup, const std::vector<std::string>& ignoreKeys, float percentage) {
  for (const std::string& name : statGroup.StatNames()) {
    if (std::find(ignoreKeys.begin(), ignoreKeys.end(), name) != ignoreKeys.end()) continue;
    // The scaled base is clamped by this group's own bounds, since the other group's bounds and
    // modifiers are not read.
    if (Stat* stat = FindStat(name)) stat->SetBaseValue(statGroup.GetBaseValue(name) * percentage);
  }
}

void StatGroup::CalculateStats() {
  // Makes bounds changed since the last recalculation take effect.
  for (auto& [name, stat] : stats_)
    stat->RecalculateValue();
}

// Final values, not bases, as pairs in the order the stats were added, which a map would not
// promise.
std::vector<std::pair<std::string, float>> StatGroup::ConvertToDictionary() const {
  std::vector<std::pair<std::string, float>> out;
  out.reserve(stats_.size());
  for (const auto& [name, stat] : stats_)
    out.emplace_back(name, stat->Value());
  return out;
}

std::string StatGroup::ToString() const {
  return "StatGroup: TotalStat: " + framework::InvariantNumber::ToText(TotalStat());
}

} // namespace actors
