#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actors/stats/StatModifier.h"

namespace actors {

// A value computed from a base and ordered modifiers, kept within bounds. Not copyable:
// modifiers point back at the stat that holds them.
class Stat {
public:
  using Listener = std::function<void(float)>;
  using ListenerId = std::uint64_t;
  using ModifierPtr = std::shared_ptr<StatModifier>;

  Stat() = default;
  explicit Stat(float baseValue);
  Stat(float baseValue, float min, float max);
  virtual ~Stat();
  Stat(const Stat&) = delete;
  Stat& operator=(const Stat&) = delete;

  float BaseValue() const { return baseValue_; }
  void SetBaseValue(float value);
  float Value() const { return value_; }
  float ConstraintMin() const { return minValue_; }
  float ConstraintMax() const { return maxValue_; }
  const std::vector<ModifierPtr>& Modifiers() const { return modifiers_; }

  // Bounds take effect at the next recalculation or base change.
  void SetConstraintMin(float min);
  void SetConstraintMax(float max);

  // Calls the listener at once with the present value; an empty listener is ignored.
  ListenerId AddListener(Listener listener);
  void RemoveListener(ListenerId id);
  void ClearAllListeners();

  // Null outside the list.
  virtual ModifierPtr GetModifier(int index) const;
  virtual void AddModifier(const ModifierPtr& mod);
  virtual bool RemoveModifier(const ModifierPtr& mod);
  bool HasModifier(const ModifierPtr& mod) const;
  // Also clears the holder marks that point here.
  void ClearModifiers();
  virtual bool RemoveAllModifiersFromSource(StatModifier::SourceId source);
  virtual int CountModifiersFromSource(StatModifier::SourceId source) const;
  virtual int CompareModifierOrder(const StatModifier& a, const StatModifier& b) const;

  void RecalculateValue();
  virtual float CalculateFinalValuePOE(float baseValue) const;
  virtual float CalculateFinalValue(float baseValue) const;
  float CalculateTemporaryValue(float baseValue) const;
  virtual std::string ToString() const;

  float LastValue = 0.0f;

private:
  struct ListenerEntry {
    ListenerId id;
    Listener callback;
  };

  float baseValue_ = 0.0f;
  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = std::numeric_limits<float>::max();
  std::vector<ModifierPtr> modifiers_;
  float notifiedValue_ = 0.0f;
  std::vector<ListenerEntry> listeners_;
  ListenerId nextListenerId_ = 1;
};

} // namespace actors
