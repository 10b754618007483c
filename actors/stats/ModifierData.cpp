/*
 * Builds modifier and stat records from template fields. Locals are given their defaults first,
 * then the fields are read over them, and the results go into a shared modifier or stat object.
 */
#include "actors/stats/ModifierData.h"

#include "engine/templates/ComponentFields.h"

namespace actors {

ModifierData ModifierData::Read(engine::ComponentFields& record) {
  std::string name;
  (void)record.Read("attribute", name); // an unnamed record changes no stat
  float value = 0;
  (void)record.Read("value", value);
  std::string kind;
  if (record.Read("type", kind) && kind != "Flat" && kind != "PercentAdd" && kind != "PercentMult") {
    record.Warn("modifier type '" + kind + "' is none of Flat, PercentAdd and PercentMult; it counts as Flat");
  }
  const StatModType type = StatModifier::StringToType(kind);
  // Set from the kind before the field is read, so a given order replaces it.
  int order = static_cast<int>(type);
  (void)record.Read("order", order);
  return ModifierData(std::move(name), std::make_shared<StatModifier>(value, type, order));
}

const AttributeInspectorData& AttributeInspectorData::NullAttribute() {
  // Built at the first call and kept, so the returned reference stays valid. A copy of the record
  // still points to the same stat object.
  static const AttributeInspectorData empty;
  return empty;
}

AttributeInspectorData AttributeInspectorData::Read(engine::ComponentFields& record) {
  AttributeInspectorData data;
  (void)record.Read("editorName", data.editorName_);
  (void)record.Read("name", data.name_);
  float base = 0;
  float min = 0;
  float max = std::numeric_limits<float>::max();
  (void)record.Read("base", base);
  (void)record.Read("min", min);
  (void)record.Read("max", max);
  // The group's order: base first (clamped by the default bounds), then the bounds.
  data.stat_->SetBaseValue(base);
  // Setting a bound does not clamp again: base -5 with min -10 has already become 0 and stays 0.
  data.stat_->SetConstraintMin(min);
  data.stat_->SetConstraintMax(max);
  return data;
}

} // namespace actors
