// Two small teams made from the shipped arena templates fight on the fixed step: movement,
// brain-driven input, health with a shield, dealers with hit effects, statuses, targeting
// and decisions together. A seeded fight repeats itself hit for hit.
#include "actors/arena/ArenaScenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/health/BaseHealth.h"
#include "actors/status/BaseStatus.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"
#include "framework/pool/PoolManager.h"

namespace {

// What one fight leaves behind for the checks. A winner of -1 means no side has won, and
// statusesSeen adds up over frames: one status lasting ten frames counts ten.
struct Outcome {
  int winner = -1;
  int frames = 0;
  std::vector<std::string> hits;
  int statusesSeen = 0;
  bool shieldSeen = false;
  std::vector<std::string> boundBreaks;
};

constexpr float kStep = 1.0f / 60.0f;
// 10800 steps, or three minutes of game time, so a fight that never ends fails the test instead of
// hanging it.
constexpr int kMaxFrames = 60 * 180;

Outcome Fight(std::uint32_t seed) {
  Outcome out;
  engine::Engine engine;
  actors::ArenaScenario arena({.perSide = 3, .seed = seed});
  EXPECT_TRUE(arena.Build());
  for (; out.frames < kMaxFrames && !arena.Over(); ++out.frames) {
    engine.Step(kStep);
    for (int side = 0; side < 2; ++side) {
      for (const auto& actor : arena.Side(side)) {
        if (!actor) continue;
        const actors::IHealth& health = actor->Health();
        // Written as a negated range check so that a NaN, which fails every comparison, would also
        // count as a break. Five reports at most are kept.
        if (!(health.CurrentHealth() >= 0 && health.CurrentHealth() <= health.MaxHealth()) &&
            out.boundBreaks.size() < 5) {
          out.boundBreaks.push_back(actor->Owner()->Name() + " at " + std::to_string(health.CurrentHealth()) + " of " +
                                    std::to_string(health.MaxHealth()) + " in frame " + std::to_string(out.frames));
        }
        out.statusesSeen += static_cast<int>(actor->StatusEngine().Statuses().size());
        // The shield is read through BaseHealth, so an actor with another kind of health is
        // skipped here.
        if (auto* base = dynamic_cast<const actors::BaseHealth*>(&health);
            base && base->GetShieldDamageType(actors::DamageType::Physical) > 0) {
          out.shieldSeen = true;
        }
      }
    }
  }
  out.winner = arena.Winner();
  out.hits = arena.HitLog();
  // The pool manager is reached through a global instance, so it is reset here, while this fight's
  // engine and arena still exist and before another fight can start.
  framework::PoolManager::Instance()->Reset();
  return out;
}

class ArenaScenarioTest : public ::testing::Test {
protected:
  void TearDown() override {
    framework::EventBus::Cleanup(true);
    engine::Templates::Reset();
  }
};

TEST_F(ArenaScenarioTest, TwoTeamsFightUntilOneIsDownAndTheSeededRunRepeatsHitForHit) {
  const Outcome first = Fight(20261228);
  ASSERT_LT(first.frames, kMaxFrames) << "no team went down";
  EXPECT_NE(first.winner, -1);
  // The message is built only when the check fails, and then the list has a first element, so
  // front() is not called on an empty list.
  EXPECT_TRUE(first.boundBreaks.empty()) << first.boundBreaks.front();
  EXPECT_GT(first.statusesSeen, 0) << "no hit effect put a status on anyone";
  EXPECT_TRUE(first.shieldSeen) << "the starting ward never shielded a raider";
  // Six fighters, each beaten down by more than one blow.
  EXPECT_GT(first.hits.size(), 6u);
  // Counts the log entries marked with 'L', the last hits. A beaten side has three fighters, hence
  // at least three.
  int lastHits = 0;
  for (const std::string& hit : first.hits)
    lastHits += hit.find('L') != std::string::npos ? 1 : 0;
  EXPECT_GE(lastHits, 3) << "a whole side went down, each fighter by one last hit";

  // Runs in the same process as the first fight, so anything carried over between them would show
  // as a difference.
  const Outcome again = Fight(20261228);
  EXPECT_EQ(again.winner, first.winner);
  EXPECT_EQ(again.frames, first.frames);
  EXPECT_EQ(again.hits, first.hits);
}

TEST_F(ArenaScenarioTest, AnotherSeedFightsAnotherFight) {
  const Outcome one = Fight(1);
  const Outcome two = Fight(2);
  // Only the hit logs must differ; the winner may well be the same.
  EXPECT_NE(one.hits, two.hits);
}

} // namespace
