/*
 * Computes a stat's value from its base and its modifiers and tells listeners when it has moved
 * far enough. Changes to the base or the modifier list end in RecalculateValue, which combines
 * them, clamps the result and notifies. Setting a bound only stores it. Modifiers are shared
 * objects that carry a plain pointer back to their holder, so the code that drops them also clears
 * that pointer, but only while it still names this stat.
 */
#include "actors/stats/Stat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/utils/InvariantNumber.h"

namespace actors {
namespace {

// General format with up to 7 significant digits: 3.402823E+38, 10, 0.5, 1E-05.
std::string General7(float value) {
  // Handled apart because to_chars would write these values in lower case, as nan and inf.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[48];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 7);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

} // namespace

Stat::Stat(float baseValue) : Stat() { SetBaseValue(baseValue); }

Stat::Stat(float baseValue, float min, float max) : Stat() {
  SetBaseValue(baseValue);
  SetConstraintMin(min);
  SetConstraintMax(max);
}

// Shared modifiers can outlive the stat, so their pointer to it must go. One that was later added
// to another stat names that stat and is left alone.
Stat::~Stat() {
  for (const auto& mod : modifiers_) {
    if (mod->HolderStat() == this) mod->SetStat(nullptr);
  }
}

void Stat::SetBaseValue(float value) {
  value = engine::math::Clamp(value, minValue_, maxValue_);
  // A base that hardly changes, after clamping, skips the recalculation. Setting the same base
  // again therefore does not apply new bounds; RecalculateValue does.
  if (std::fabs(value - baseValue_) <= engine::math::Epsilon) return;
  baseValue_ = value;
  RecalculateValue();
}

void Stat::SetConstraintMin(float min) {
  // A refused bound leaves the old one in place, which keeps min <= max for the clamp. Order
  // matters when both move: going from 0..500 to 600..900 needs the maximum set first, because a
  // minimum of 600 is refused while the maximum is 500.
  if (maxValue_ < min) {
    engine::Log::Error("Min value " + General7(min) + " cannot be greater than Max value  " + General7(maxValue_));
    return;
  }
  minValue_ = min;
}

void Stat::SetConstraintMax(float max) {
  if (minValue_ > max) {
    engine::Log::Error("Max value " + General7(max) + " cannot be smaller than Min value  " + General7(minValue_));
    return;
  }
  maxValue_ = max;
}

Stat::ListenerId Stat::AddListener(Listener listener) {
  // Ids start at 1, so 0 means that nothing was registered.
  if (!listener) return 0;
  const ListenerId id = nextListenerId_++;
  listeners_.push_back({id, listener});
  // Calls the local function, not the stored entry, since a callback that adds listeners may make
  // the vector move its entries.
  listener(value_);
  return id;
}

void Stat::RemoveListener(ListenerId id) {
  // An unknown id, 0 included, changes nothing.
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const ListenerEntry& e) { return e.id == id; });
  if (it != listeners_.end()) listeners_.erase(it);
}

void Stat::ClearAllListeners() { listeners_.clear(); }

Stat::ModifierPtr Stat::GetModifier(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= modifiers_.size()) return nullptr;
  return modifiers_[static_cast<std::size_t>(index)];
}

void Stat::AddModifier(const ModifierPtr& mod) {
  if (!mod) return;
  // The mark follows the latest stat the modifier was added to; an earlier stat still keeps it in
  // its list.
  mod->SetStat(this);
  modifiers_.push_back(mod);
  // The stable sort keeps modifiers of equal order in the sequence they were added.
  std::stable_sort(modifiers_.begin(), modifiers_.end(),
                   [this](const ModifierPtr& a, const ModifierPtr& b) { return CompareModifierOrder(*a, *b) < 0; });
  RecalculateValue();
}

bool Stat::RemoveModifier(const ModifierPtr& mod) {
  // Matches the same object, not one with equal values.
  auto it = std::find(modifiers_.begin(), modifiers_.end(), mod);
  if (it == modifiers_.end()) return false;
  // Only the holder mark that points here is ours to clear.
  if ((*it)->HolderStat() == this) (*it)->SetStat(nullptr);
  modifiers_.erase(it);
  RecalculateValue();
  return true;
}

bool Stat::HasModifier(const ModifierPtr& mod) const {
  return std::find(modifiers_.begin(), modifiers_.end(), mod) != modifiers_.end();
}

void Stat::ClearModifiers() {
  // Holder marks pointing here are cleared too: a kept mark would dangle once this stat dies.
  for (const auto& mod : modifiers_) {
    if (mod->HolderStat() == this) mod->SetStat(nullptr);
  }
  modifiers_.clear();
  RecalculateValue();
}

bool Stat::RemoveAllModifiersFromSource(StatModifier::SourceId source) {
  bool removed = false;
  // Walks backwards so that an erase shifts only entries already visited. The holder mark is
  // cleared before the erase, which may destroy the modifier.
  for (std::size_t i = modifiers_.size(); i-- > 0;) {
    if (modifiers_[i]->Source != source) continue;
    if (modifiers_[i]->HolderStat() == this) modifiers_[i]->SetStat(nullptr);
    modifiers_.erase(modifiers_.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  // Runs once after the loop, so listeners see one change however many modifiers went.
  RecalculateValue();
  return removed;
}

int Stat::CountModifiersFromSource(StatModifier::SourceId source) const {
  return static_cast<int>(std::count_if(modifiers_.begin(), modifiers_.end(),
                                        [source](const ModifierPtr& m) { return m->Source == source; }));
}

int Stat::CompareModifierOrder(const StatModifier& a, const StatModifier& b) const {
  if (a.Order < b.Order) return -1;
  if (a.Order > b.Order) return 1;
  return 0;
}

void Stat::RecalculateValue() {
  // Overwritten at each recalculation, so it equals the present value after one that changed
  // nothing.
  LastValue = value_;
  value_ = engine::math::Clamp(CalculateFinalValuePOE(baseValue_), minValue_, maxValue_);
  // Compared with the last value told to listeners, not with LastValue, so small steps add up:
  // from 0, a step of 0.00006 stays silent and a second one, 0.00012 in all, notifies.
  if (std::fabs(value_ - notifiedValue_) > 0.0001f) {
    // Set before the callbacks, so a recalculation started by a listener compares with the new
    // value.
    notifiedValue_ = value_;
    // A snapshot, so listeners may add or remove listeners; changes apply from the next round.
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot)
      entry.callback(value_);
  }
}

// Sums each kind first, so the list order has no effect beyond float rounding. Base 100, Flat 20,
// PercentAdd 0.1 and 0.2, PercentMul 0.5 and -0.25: 120 * 1.3 = 156, * 1.5 = 234, * 0.75 = 175.5.
// Positive PercentMul values add up among themselves, as do negative ones, so two of 0.5 give 2,
// not 2.25.
float Stat::CalculateFinalValuePOE(float baseValue) const {
  float flat = baseValue;
  float increased = 0.0f;
  float more = 0.0f;
  float less = 0.0f;
  for (const auto& mod : modifiers_) {
    switch (mod->Type()) {
    case StatModType::Flat: flat += mod->Value(); break;
    case StatModType::PercentAdd: increased += mod->Value(); break;
    case StatModType::PercentMul:
      if (mod->Value() >= 0.0f) {
        more += mod->Value();
      } else {
        less += mod->Value();
      }
      break;
    }
  }
  const float inner = flat * (1.0f + increased);
  const float withMore = (1.0f + more) * inner;
  return (1.0f + less) * withMore;
}

// Applies modifiers in list order, without clamping; RecalculateValue does not use it. Base 100
// with PercentAdd 0.1, Flat 10, PercentAdd 0.2 gives 110, 120, 144.
float Stat::CalculateFinalValue(float baseValue) const {
  float result = baseValue;
  float sumPercentAdd = 0.0f;
  for (std::size_t i = 0; i < modifiers_.size(); ++i) {
    const StatModifier& mod = *modifiers_[i];
    switch (mod.Type()) {
    case StatModType::Flat: result += mod.Value(); break;
    case StatModType::PercentMul: result *= 1.0f + mod.Value(); break;
    case StatModType::PercentAdd:
      sumPercentAdd += mod.Value();
      // Neighbouring PercentAdd entries form one factor, applied at the end of the run: 0.1 then
      // 0.2 multiply by 1.3.
      if (i + 1 >= modifiers_.size() || modifiers_[i + 1]->Type() != StatModType::PercentAdd) {
        result *= 1.0f + sumPercentAdd;
        sumPercentAdd = 0.0f;
      }
      break;
    }
  }
  // Two decimals, halves to even (the default rounding mode of nearbyint).
  return static_cast<float>(std::nearbyint(static_cast<double>(result) * 100.0) / 100.0);
}

float Stat::CalculateTemporaryValue(float baseValue) const {
  // Tries another base with the present modifiers and bounds; nothing is stored and no listener is
  // called.
  return engine::math::Clamp(CalculateFinalValuePOE(baseValue), minValue_, maxValue_);
}

std::string Stat::ToString() const {
  using framework::InvariantNumber;
  return "_baseValue: " + InvariantNumber::ToText(baseValue_) + ", _value: " + InvariantNumber::ToText(value_) +
         ", _minValue: " + InvariantNumber::ToText(minValue_) + ", _maxValue: " + InvariantNumber::ToText(maxValue_) +
         ", attributeModifiers count: " + InvariantNumber::ToText(static_cast<int>(modifiers_.size()));
}

} // namespace actors
