#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "actors/core/ActorEngines.h"

namespace actors {

// Named stats in the order they were added. Every actor makes an empty one when it wakes.
class StatGroup : public IStatGroup {
public:
  StatGroup() = default;
  StatGroup(const StatGroup&) = delete;
  StatGroup& operator=(const StatGroup&) = delete;

  std::vector<std::string> StatNames() const override;
  int TotalStat() const { return static_cast<int>(stats_.size()); }
  // Nothing when the name is present; else a new stat with the base set first (clamped
  // by the default bounds), then the minimum, then the maximum.
  void AddStat(const std::string& statName, float baseValue, float min, float max) override;
  // The same, answering the new stat; null when the name is present.
  Stat* CreateStat(const std::string& statName, float baseValue, float min, float max);
  // Null for a missing name.
  Stat* FindStat(const std::string& statName) const;

  Stat::ListenerId AddListener(const std::string& statName, Stat::Listener listener) override;
  void RemoveListener(const std::string& statName, Stat::ListenerId listener) override;
  IStatGroup& SetBaseValue(const std::string& statName, float value, bool callUpdater = true) override;
  IStatGroup& SetMinValue(const std::string& statName, float min) override;
  IStatGroup& SetMaxValue(const std::string& statName, float max) override;
  float GetBaseValue(const std::string& statName, float defaultValue = 0) const override;
  float GetValue(const std::string& statName, float defaultValue = 0) const override;
  float GetLastValue(const std::string& statName, float defaultValue = 0) const override;
  float GetTemporaryValue(const std::string& statName, float baseValue) const;
  float GetMinConstraint(const std::string& statName) const override;
  float GetMaxConstraint(const std::string& statName) const override;
  const std::vector<ModifierPtr>& GetModifiers(const std::string& statName) const override;
  // Needs a present, non-empty name; the modifier's source becomes `source`.
  void AddModifier(const std::string& statName, const ModifierPtr& mod, ModifierSource source) override;
  void RemoveModifier(const std::string& statName, const ModifierPtr& mod) override;
  void RemoveModifiersFromSource(ModifierSource source) override;
  void ClearAllModifiers() override;
  int CountModifierFromSource(const std::string& statName, ModifierSource source) const override;
  bool HasStat(const std::string& statName) const override;
  bool HasModifier(const std::string& statName, const ModifierPtr& modifier) const override;
  // For each of the other group's stats: a present stat takes its base times
  // `percentage`, a missing one is added with its unscaled base and its bounds; then its
  // modifiers are added here too (the same objects, which now count this group's stat as
  // their holder).
  void Copy(const IStatGroup& statGroup, float percentage) override;
  // Only the base values of stats both groups have, times `percentage`, skipping the
  // ignored names; nothing is added.
  void Copy(const IStatGroup& statGroup, const std::vector<std::string>& ignoreKeys, float percentage) override;
  void CalculateStats() override;

  std::vector<std::pair<std::string, float>> ConvertToDictionary() const;
  std::string ToString() const;

private:
  std::vector<std::pair<std::string, std::unique_ptr<Stat>>> stats_;
  std::unordered_map<std::string, std::size_t> index_;
};

} // namespace actors
