#pragma once

#include <array>

#include "actors/core/Actor.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace actors {

// Skill levels of the actor on its own object, six of them, each turned into upgrades by
// the derived class.
class BaseLevelUpgrader : public engine::Component {
public:
  static constexpr int SkillCount = 6;

  // Stores the level, then OnSetUpgrade. A skill id outside 0..5 is logged and ignored.
  virtual void SetLevel(int skillId, int level);
  // A factor as a modifier value: 1.2 gives 0.2.
  virtual float ConvertPercentageToAttributeValue(float percentage) const { return percentage - 1; }

  int Level(int skillId) const;
  // The actor taken when the component woke; null before, or when there is none.
  Actor* GetActor() const { return actor_.Get(); }

protected:
  void Awake() override;
  virtual void OnSetUpgrade(int skillId, int level) = 0;

private:
  std::array<int, SkillCount> levelSkills_{};
  engine::Ref<Actor> actor_;
};

} // namespace actors
