#pragma once

#include <set>
#include <string_view>

#include "engine/core/Event.h"

namespace game {

// The level cursor. The world count includes the mansion intro row "0", so the highest
// level number is NumberOfLevels() - 1.
class LevelProgression {
public:
  explicit LevelProgression(int numberOfLevels) : numberOfLevels_(numberOfLevels) {}

  int CurrentStageId() const { return currentStageId_; }
  int CurrentSelectLevelId() const { return currentSelectLevelId_; }
  int NumberOfLevels() const { return numberOfLevels_; }

  // Raised before the stage is stored: listeners still read the previous stage.
  engine::Event<int>& OnChangeCurrentLevel() { return onChangeCurrentLevel_; }

  void SetCurrentLevelId(int level);
  // Stores the next stage first, so its listeners already read it; returns it.
  int NextLevelId();
  void SetCurrentSelectLevelId(int level) { currentSelectLevelId_ = level; }

  bool LastLevel() const { return currentStageId_ >= numberOfLevels_ - 1; }
  bool IsSelectCurrentLevel() const { return currentStageId_ >= currentSelectLevelId_; }

private:
  int currentStageId_ = 1;
  int currentSelectLevelId_ = 1;
  int numberOfLevels_;
  engine::Event<int> onChangeCurrentLevel_;
};

// The levels at which the rate prompt may appear.
class LevelConfig {
public:
  // Comma-separated decimal numbers; pieces that do not parse are skipped.
  void ParseConfig(std::string_view config);
  bool IsRateLevel(int level) const { return rateLevels_.contains(level); }
  const std::set<int>& rateLevels() const { return rateLevels_; }

private:
  std::set<int> rateLevels_;
};

} // namespace game
