#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "actors/stats/Stat.h"

namespace game {

// A bounded amount with change listeners; every addition passes through the gain stat.
class ResourceValue {
public:
  using Listener = std::function<void(float)>;
  using ListenerId = std::uint64_t;

  explicit ResourceValue(float maxValue);
  virtual ~ResourceValue() = default;
  ResourceValue(const ResourceValue&) = delete;
  ResourceValue& operator=(const ResourceValue&) = delete;

  // Rounded up to a whole number, clamped to the int range.
  int TotalAmount() const;
  float TotalAmountFloat() const { return totalAmount_; }
  float MaxValue() const { return maxValue_; }
  const std::vector<actors::Stat::ModifierPtr>& Modifiers() const { return GainCalculator.Modifiers(); }

  virtual void SetAmount(float amount, bool invokeEvent);
  virtual void Add(float amount, bool invokeEvent);
  virtual void Substract(float amount, bool invokeEvent);

  ListenerId AddListener(Listener listener);
  void RemoveListenter(ListenerId id);
  void ClearListeners();

  void AddModifier(const actors::Stat::ModifierPtr& modifier);
  void RemoveModifier(const actors::Stat::ModifierPtr& modifier);
  // Removes every modifier of `source`, whatever `modifier` is.
  void RemoveModifierFromSource(const actors::Stat::ModifierPtr& modifier, actors::StatModifier::SourceId source);
  void ClearModifiers();
  void SetConstrainMax(float max);

  actors::Stat GainCalculator;

protected:
  void SetMaxValue(float maxValue) { maxValue_ = maxValue; }
  void Notify();

  float totalAmount_ = 0.0f;

private:
  struct ListenerEntry {
    ListenerId id;
    Listener callback;
  };

  float maxValue_;
  std::vector<ListenerEntry> listeners_;
  ListenerId nextListenerId_ = 1;
};

} // namespace game
