/*
 * Fills a minion's stats from its master's in one of two ways. The override takes the master's
 * base values for shared stats and then lays its listed records on top. The percentage setter lets
 * the stat group copy scaled values and then rewrites single stats from the master's final values.
 * In both, the later step wins over the earlier one.
 */
#include "actors/stats/MinionAttributeSetter.h"

#include <algorithm>
#include <string>

#include "actors/core/Actor.h"
#include "actors/core/TemplateRecords.h"
#include "engine/templates/ComponentFields.h"

namespace actors {

void MinionAttributeOverride::SetAttributes(Actor* minion, Actor* master) {
  if (!overrideAttributes_ || !minion || !master) return;
  IStatGroup& own = minion->Stats();
  const IStatGroup& theirs = master->Stats();
  for (const std::string& name : theirs.StatNames()) {
    // The bounds are not taken over, so the minion's own stat may clamp the master's base.
    if (own.HasStat(name)) own.SetBaseValue(name, theirs.GetBaseValue(name));
  }
  for (const AttributeInspectorData& record : *overrideAttributes_)
    own.SetBaseValue(record.Name(), record.Stat().BaseValue());
}

void MinionAttributeOverride::ReadFields(MinionAttributeOverride& setter, engine::ComponentFields& fields) {
  std::vector<AttributeInspectorData> records;
  if (ReadRecords(fields, "overrideAttributes",
                  [&](engine::ComponentFields& r) { records.push_back(AttributeInspectorData::Read(r)); })) {
    setter.overrideAttributes_ = std::move(records);
  }
}

bool MinionAttributePercentage::IsIgnore(const framework::Keyword& key) const {
  if (!ignoreKeys_) return false;
  // Keywords are compared by their text, the same form that is used as the stat name.
  const std::string text = key.ToString();
  return std::any_of(ignoreKeys_->begin(), ignoreKeys_->end(),
                     [&](const framework::Keyword& ignored) { return ignored.ToString() == text; });
}

void MinionAttributePercentage::SetAttributes(Actor* minion, Actor* master) {
  if (!master || !minion) return;
  IStatGroup& own = minion->Stats();
  const IStatGroup& theirs = master->Stats();
  // The two copies differ in more than the ignored names: with a list, even an empty one, no stats
  // or modifiers are added to the minion.
  if (ignoreKeys_) {
    std::vector<std::string> names;
    for (const framework::Keyword& key : *ignoreKeys_)
      names.push_back(key.ToString());
    own.Copy(theirs, names, globalPercentage_);
  } else {
    own.Copy(theirs, globalPercentage_);
  }
  for (const MinionAttributeModifier& mod : mods_) {
    if (IsIgnore(mod.ModifierName)) continue;
    const std::string name = mod.ModifierName.ToString();
    // Takes the master's final value, modifiers included, and replaces what the copy set: a master
    // value of 40 at 0.5 gives a base of 20, whatever the global percentage. A stat the master
    // lacks counts as 0.
    own.SetBaseValue(name, theirs.GetValue(name, 0) * mod.Percentage);
  }
}

void MinionAttributePercentage::ReadFields(MinionAttributePercentage& setter, engine::ComponentFields& fields) {
  fields.Read("globalPercentage", setter.globalPercentage_);
  ReadRecords(fields, "mods", [&](engine::ComponentFields& r) {
    MinionAttributeModifier mod;
    std::string name;
    r.Read("name", name);
    mod.ModifierName = framework::Keyword(name);
    r.Read("percentage", mod.Percentage);
    // Records are appended to the modifiers the setter already holds.
    setter.mods_.push_back(std::move(mod));
  });
  std::vector<std::string> keys;
  if (ReadTexts(fields, "ignoreKeys", keys)) {
    setter.ignoreKeys_ = std::vector<framework::Keyword>(keys.begin(), keys.end());
  }
}

} // namespace actors
