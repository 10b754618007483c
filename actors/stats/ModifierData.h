#pragma once

#include <limits>
#include <memory>
#include <string>

#include "actors/stats/Stat.h"
#include "actors/stats/StatModifier.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// A template record: a modifier for the stat of a name. The modifier object is shared by
// whoever applies the record, as the one authored object would be.
class ModifierData {
public:
  ModifierData() = default;
  ModifierData(std::string attributeName, std::shared_ptr<StatModifier> modifier)
      : attributeName_(std::move(attributeName)), modifier_(std::move(modifier)) {}

  const std::string& AttributeName() const { return attributeName_; }
  // Null for an empty record.
  const std::shared_ptr<StatModifier>& Modifier() const { return modifier_; }

  // {"attribute": "Damage", "value": 5, "type": "Flat" | "PercentAdd" | "PercentMult",
  // "order": 0}; "order" defaults to the kind's number. An unknown kind text reads as Flat,
  // with a warning.
  static ModifierData Read(engine::ComponentFields& record);

private:
  std::string attributeName_;
  std::shared_ptr<StatModifier> modifier_;
};

// A template record: a named stat with its base and bounds, and a label for editing.
class AttributeInspectorData {
public:
  AttributeInspectorData() : stat_(std::make_shared<actors::Stat>()) {}
  AttributeInspectorData(std::string name, float baseValue, float min = 0,
                         float max = std::numeric_limits<float>::max())
      : name_(std::move(name)), stat_(std::make_shared<actors::Stat>(baseValue, min, max)) {}

  const std::string& EditorName() const { return editorName_; }
  const std::string& Name() const { return name_; }
  const actors::Stat& Stat() const { return *stat_; }
  actors::Stat& Stat() { return *stat_; }

  // The shared empty record.
  static const AttributeInspectorData& NullAttribute();

  // {"editorName": "...", "name": "Hp", "base": 100, "min": 0, "max": 500}; the bounds default
  // to 0 and the largest float.
  static AttributeInspectorData Read(engine::ComponentFields& record);

private:
  std::string editorName_;
  std::string name_;
  // Shared so that records copy; a stat itself cannot be copied.
  std::shared_ptr<actors::Stat> stat_;
};

} // namespace actors
