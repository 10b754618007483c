/*
 * Keeps a float amount between zero and a maximum and tells listeners about changes on request.
 * Additions go through the gain stat, so modifiers can alter them; setting and subtracting use the
 * given number directly. Refused amounts are logged and leave the value untouched, with no
 * notification.
 */
#include "game/currency/ResourceValue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace game {

// The maximum is applied twice: to the gain of a single addition here, and to the running total in
// Add.
ResourceValue::ResourceValue(float maxValue) : GainCalculator(1.0f), maxValue_(maxValue) {
  GainCalculator.SetConstraintMax(maxValue);
}

int ResourceValue::TotalAmount() const {
  // Clamped before conversion: the amount may reach the largest float.
  return engine::math::ToIntClamped(std::ceil(static_cast<double>(totalAmount_)));
}

void ResourceValue::SetAmount(float amount, bool invokeEvent) {
  // NaN stores 0 rather than poisoning every later sum.
  totalAmount_ = std::isnan(amount) ? 0.0f : engine::math::Clamp(amount, 0.0f, maxValue_);
  if (invokeEvent) Notify();
}

void ResourceValue::Add(float amount, bool invokeEvent) {
  // The negated test also refuses NaN.
  if (!(amount >= 0.0f)) {
    engine::Log::Error("Added amount need to be greater than 0");
    return;
  }
  GainCalculator.SetBaseValue(amount);
  // With a maximum of 100, 90 held and a gain of 25, the result is min(115, 100) = 100. A sum that
  // overflows to infinity is brought back to the maximum in the same way.
  totalAmount_ = std::min(totalAmount_ + GainCalculator.Value(), maxValue_);
  if (invokeEvent) Notify();
}

void ResourceValue::Substract(float amount, bool invokeEvent) {
  if (!(amount >= 0.0f)) {
    engine::Log::Error("Substracted amount need to be greater than 0");
    return;
  }
  // No gain modifier applies here. Taking 50 from 30 stores 0, and the shortfall is not reported.
  totalAmount_ = std::max(0.0f, totalAmount_ - amount);
  if (invokeEvent) Notify();
}

ResourceValue::ListenerId ResourceValue::AddListener(Listener listener) {
  // Real ids start at 1, so 0 tells the caller that an empty callback was not registered.
  if (!listener) return 0;
  const ListenerId id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void ResourceValue::RemoveListenter(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const ListenerEntry& e) { return e.id == id; });
  // An unknown id, 0 included, is ignored.
  if (it != listeners_.end()) listeners_.erase(it);
}

void ResourceValue::ClearListeners() { listeners_.clear(); }

void ResourceValue::AddModifier(const actors::Stat::ModifierPtr& modifier) { GainCalculator.AddModifier(modifier); }

void ResourceValue::RemoveModifier(const actors::Stat::ModifierPtr& modifier) {
  GainCalculator.RemoveModifier(modifier);
}

void ResourceValue::RemoveModifierFromSource(const actors::Stat::ModifierPtr& /*modifier*/,
                                             actors::StatModifier::SourceId source) {
  GainCalculator.RemoveAllModifiersFromSource(source);
}

void ResourceValue::ClearModifiers() { GainCalculator.ClearModifiers(); }

// Moves only the ceiling on a single gain; maxValue_, which bounds the total, stays as it was.
void ResourceValue::SetConstrainMax(float max) { GainCalculator.SetConstraintMax(max); }

void ResourceValue::Notify() {
  // A snapshot, so a listener may remove itself while being told.
  const auto snapshot = listeners_;
  // A listener removed during this loop is still called once, and one added waits for the next
  // change. The amount is read anew for each call, so if a listener changes it, those after it
  // receive the new amount.
  for (const auto& entry : snapshot)
    entry.callback(totalAmount_);
}

} // namespace game
