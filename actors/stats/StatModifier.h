#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace actors {

class Stat;

enum class StatModType : std::int32_t { Flat = 0, PercentAdd = 1, PercentMul = 2 };

struct StatModTypeHelper {
  // Display pattern of a modifier value; throws std::out_of_range naming "modType" for
  // a value outside the three kinds.
  static std::string_view FormatString(StatModType modType);
  static std::string_view Name(StatModType modType);
};

// One modifier. Shared between holders by shared_ptr; `stat` is the last stat that added
// it, cleared when that stat removes it or is destroyed.
class StatModifier {
public:
  // Who applied a modifier, compared by identity; null means none.
  using SourceId = const void*;

  StatModifier(float value, StatModType type, int order, SourceId source = nullptr);
  StatModifier(float value, StatModType type, SourceId source);

  float Value() const { return value_; }
  // Recalculates the holding stat, if any.
  void SetValue(float value);
  StatModType Type() const { return type_; }
  void SetStat(Stat* stat) { stat_ = stat; }
  Stat* HolderStat() const { return stat_; }
  std::shared_ptr<StatModifier> Clone() const;
  std::string ToString() const;

  // "Flat" or empty -> Flat, "PercentAdd", "PercentMult"; anything else -> Flat.
  static StatModType StringToType(std::string_view text);

  int Order;
  SourceId Source;

private:
  float value_;
  StatModType type_;
  Stat* stat_ = nullptr;
};

} // namespace actors
