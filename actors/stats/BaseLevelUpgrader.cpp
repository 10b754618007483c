/*
 * Keeps a level per skill id and passes an accepted level on to the derived class, which reads the
 * actor found on waking.
 */
#include "actors/stats/BaseLevelUpgrader.h"

#include <string>

#include "actors/core/Actor.h"
#include "engine/core/Log.h"

namespace actors {

void BaseLevelUpgrader::Awake() { actor_ = GetComponent<Actor>(); }

void BaseLevelUpgrader::SetLevel(int skillId, int level) {
  if (skillId < 0 || skillId >= SkillCount) {
    engine::Log::Error("Skill id " + std::to_string(skillId) + " is outside 0.." + std::to_string(SkillCount - 1) +
                       " on " + Owner()->Name() + "; its level is not set");
    return;
  }
  // Stored before the hook runs, so Level(skillId) already answers the new level inside
  // OnSetUpgrade.
  levelSkills_[static_cast<std::size_t>(skillId)] = level;
  OnSetUpgrade(skillId, level);
}

int BaseLevelUpgrader::Level(int skillId) const {
  if (skillId < 0 || skillId >= SkillCount) return 0;
  return levelSkills_[static_cast<std::size_t>(skillId)];
}

} // namespace actors
