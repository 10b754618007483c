#include "game/player/LevelProgression.h"

#include <limits>

#include "framework/utils/InvariantNumber.h"

namespace game {

void LevelProgression::SetCurrentLevelId(int level) {
  onChangeCurrentLevel_.Invoke(level);
  currentStageId_ = level;
}

int LevelProgression::NextLevelId() {
  // The stage never wraps past the largest int.
  if (currentStageId_ < std::numeric_limits<int>::max()) ++currentStageId_;
  SetCurrentLevelId(currentStageId_);
  return currentStageId_;
}

void LevelConfig::ParseConfig(std::string_view config) {
  rateLevels_.clear();
  // The text may come from the remote configuration: a runaway list is cut short.
  constexpr std::size_t kMaxRateLevels = 1000;
  while (rateLevels_.size() < kMaxRateLevels) {
    const auto comma = config.find(',');
    int level = 0;
    if (framework::InvariantNumber::TryParse(config.substr(0, comma), level)) rateLevels_.insert(level);
    if (comma == std::string_view::npos) break;
    config.remove_prefix(comma + 1);
  }
}

} // namespace game
