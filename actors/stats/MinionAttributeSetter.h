#pragma once

#include <optional>
#include <vector>

#include "actors/stats/ModifierData.h"
#include "engine/core/Component.h"
#include "framework/text/Keyword.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

class Actor;

// Gives a minion its stats from its master's.
class BaseMinionAttributeSetter : public engine::Component {
public:
  virtual void SetAttributes(Actor* minion, Actor* master) = 0;
};

// The master's base values for every stat both have, then the listed records' base values.
class MinionAttributeOverride : public BaseMinionAttributeSetter {
public:
  // Without a list nothing happens.
  void SetAttributes(Actor* minion, Actor* master) override;

  void SetOverrideAttributes(std::vector<AttributeInspectorData> attributes) {
    overrideAttributes_ = std::move(attributes);
  }

  // "overrideAttributes": a list of attribute records (AttributeInspectorData::Read).
  static void ReadFields(MinionAttributeOverride& setter, engine::ComponentFields& fields);

private:
  std::optional<std::vector<AttributeInspectorData>> overrideAttributes_;
};

struct MinionAttributeModifier {
  framework::Keyword ModifierName;
  float Percentage = 0;
};

// The master's stats scaled by one percentage, then single stats by their own.
class MinionAttributePercentage : public BaseMinionAttributeSetter {
public:
  // Needs both actors.
  void SetAttributes(Actor* minion, Actor* master) override;
  bool IsIgnore(const framework::Keyword& key) const;

  float GlobalPercentage() const { return globalPercentage_; }
  void SetGlobalPercentage(float percentage) { globalPercentage_ = percentage; }
  const std::vector<MinionAttributeModifier>& Modifiers() const { return mods_; }
  void SetModifiers(std::vector<MinionAttributeModifier> mods) { mods_ = std::move(mods); }
  // Set (even empty), the copy takes only stats the minion has and skips these.
  void SetIgnoreKeys(std::optional<std::vector<framework::Keyword>> keys) { ignoreKeys_ = std::move(keys); }

  // "globalPercentage" (1), "mods": [{"name": "Stats/Damage", "percentage": 0.5}],
  // "ignoreKeys": ["Stats/Hp"].
  static void ReadFields(MinionAttributePercentage& setter, engine::ComponentFields& fields);

private:
  float globalPercentage_ = 1;
  std::vector<MinionAttributeModifier> mods_;
  std::optional<std::vector<framework::Keyword>> ignoreKeys_;
};

} // namespace actors
