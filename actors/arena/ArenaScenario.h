#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actors/arena/Arena.h"
#include "actors/core/Actor.h"
#include "actors/core/TeamModel.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace actors {

// Two teams of arena fighters made from templates, facing each other in a row, fighting on
// the engine's step until one team is down. Every random draw comes from the shared
// generator, seeded when the teams are built, so a run repeats itself.
class ArenaScenario {
public:
  struct Options {
    int perSide = 3;
    std::uint32_t seed = 1;
    std::string left = "Actors/Arena/Knight";
    std::string right = "Actors/Arena/Raider";
    float spacing = 1.5f;
    float gap = 4;
  };

  explicit ArenaScenario(Options options);
  ~ArenaScenario();
  ArenaScenario(const ArenaScenario&) = delete;
  ArenaScenario& operator=(const ArenaScenario&) = delete;

  // In the active scene; false, logged, when a template cannot be made into a fighter.
  [[nodiscard]] bool Build();

  // The fighters still standing on a side (0 left, 1 right).
  int Standing(int side) const;
  bool Over() const { return Standing(0) == 0 || Standing(1) == 0; }
  // The side still standing, -1 while both are.
  int Winner() const;
  const std::vector<engine::Ref<Actor>>& Side(int side) const { return sides_[side]; }
  // One line per hit dealt, in order: attacker, defender, the result's flags and damage.
  const std::vector<std::string>& HitLog() const { return hitLog_; }

private:
  Options options_;
  std::shared_ptr<TeamModel> teams_[2];
  std::vector<engine::Ref<Actor>> sides_[2];
  std::vector<engine::Subscription> subscriptions_;
  std::vector<std::string> hitLog_;
};

} // namespace actors
