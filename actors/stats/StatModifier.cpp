/*
 * Implements a modifier that knows the stat holding it, so a change of value reaches that stat at
 * once, along with the text forms of the modifier kinds.
 */
#include "actors/stats/StatModifier.h"

#include <stdexcept>

#include "actors/stats/Stat.h"
#include "framework/utils/InvariantNumber.h"

namespace actors {

std::string_view StatModTypeHelper::FormatString(StatModType modType) {
  switch (modType) {
  case StatModType::Flat: return "{0:0}";
  case StatModType::PercentAdd:
  case StatModType::PercentMul: return "{0:p}";
  }
  throw std::out_of_range("modType");
}

std::string_view StatModTypeHelper::Name(StatModType modType) {
  switch (modType) {
  case StatModType::Flat: return "Flat";
  case StatModType::PercentAdd: return "PercentAdd";
  case StatModType::PercentMul: return "PercentMul";
  }
  // An unknown kind gives empty text here, where FormatString throws, so ToString still works on
  // it.
  return "";
}

StatModifier::StatModifier(float value, StatModType type, int order, SourceId source)
    : Order(order), Source(source), value_(value), type_(type) {}

// Order defaults to the kind's number: Flat 0, PercentAdd 1, PercentMul 2.
StatModifier::StatModifier(float value, StatModType type, SourceId source)
    : StatModifier(value, type, static_cast<int>(type), source) {}

// The value is stored first, so the recalculation already sees it.
void StatModifier::SetValue(float value) {
  value_ = value;
  if (stat_ != nullptr) stat_->RecalculateValue();
}

// The copy keeps order and source but has no holder: SetValue on it recalculates nothing until
// SetStat is called.
std::shared_ptr<StatModifier> StatModifier::Clone() const {
  return std::make_shared<StatModifier>(value_, type_, Order, Source);
}

std::string StatModifier::ToString() const {
  using framework::InvariantNumber;
  // A source is an opaque identity with no text of its own.
  return "value: " + InvariantNumber::ToText(value_) + ", type: " + std::string(StatModTypeHelper::Name(type_)) +
         ", Order: " + InvariantNumber::ToText(Order) + ", Source: " + (Source != nullptr ? "Object" : "") +
         ", stat: " + (stat_ != nullptr ? stat_->ToString() : std::string());
}

StatModType StatModifier::StringToType(std::string_view text) {
  if (text == "PercentAdd") return StatModType::PercentAdd;
  if (text == "PercentMult") return StatModType::PercentMul;
  return StatModType::Flat;
}

} // namespace actors
