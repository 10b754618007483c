// The concrete statuses on actors made in code: the stat modifier, the heal, damage over
// time and its hit count, the shield that stops once used up, the tag-immunity threshold,
// and the placements.
#include "actors/status/Statuses.h"

#include <functional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "actors/health/BaseHealth.h"
#include "actors/status/StatusEngine.h"
#include "engine/templates/Template.h"
#include "framework/pool/PoolManager.h"

namespace {

using actors::Actor;
using actors::StatKey;
using actors::StatusTemplate;
using actortest::Stats;

// Builds a template whose root carries one S, lets setup configure it and preloads the pool with
// `pooled` objects. type_identity_t keeps S out of deduction, so the caller names S and a plain
// lambda converts to the std::function. The builder holds setup by value, but a setup that
// captures by reference still needs its variables alive whenever the builder runs.
template <class S> StatusTemplate Template(std::type_identity_t<std::function<void(S&)>> setup = {}, int pooled = 2) {
  auto templ = engine::Template::FromBuilder(std::string(S::kName), [setup](engine::GameObject& root) {
    S* status = root.AddComponent<S>();
    if (setup) setup(*status);
  });
  // Parked in the pool once collected, so a test may still look at it.
  framework::PoolManager::Instance()->Preload(templ, pooled);
  return StatusTemplate(templ);
}

// Fixture whose actors carry a StatusEngine, with statuses coming from pooled templates.
class StatusesTest : public actortest::CombatTest {
protected:
  void TearDown() override {
    // The pool is reached through a global Instance(), so objects preloaded by one test would
    // otherwise be left for the next. It is emptied before the base fixture takes its own things
    // down.
    framework::PoolManager::Instance()->Reset();
    CombatTest::TearDown();
  }
  // Makes a fighter with 100 Hp and a StatusEngine. extra runs in the same setup callback, after
  // the engine is added, so a test can put further components on the object while it is being
  // built.
  Actor* Carrier(Stats stats = {}, std::function<void(engine::GameObject&)> extra = {}) {
    return Fighter("Carrier", 100, stats, [extra](engine::GameObject& o) {
      o.AddComponent<actors::StatusEngine>();
      if (extra) extra(o);
    });
  }
  // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, since
  // a product such as 4.9f * 60 may land just under 294 and would otherwise lose a frame.
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
      Frame();
  }
};

// Armor goes from 10 to 15 as soon as the status is added, with no frame in between, and back to
// 10 once the status has run out.
TEST_F(StatusesTest, AStatStatusHoldsItsModifierOnTheCarrierWhileItRuns) {
  Actor* carrier = Carrier({{StatKey::Armor, 10}});
  const StatusTemplate templ = Template<actors::StatStatus>([](actors::StatStatus& s) {
    s.SetDuration(0.5f);
    s.SetModifierData(actors::ModifierData(
        StatKey::Armor, std::make_shared<actors::StatModifier>(5.0f, actors::StatModType::Flat, nullptr)));
  });
  auto* status = carrier->StatusEngine().AddStatus(carrier, templ, false);
  ASSERT_NE(status, nullptr);
  EXPECT_FLOAT_EQ(carrier->Stats().GetValue(StatKey::Armor), 15);
  // The modifier was built with nullptr as its last argument, yet it is found under the status
  // itself as source. That link ties it to this one status.
  EXPECT_EQ(carrier->Stats().CountModifierFromSource(StatKey::Armor, status), 1);
  // 60 frames, twice the status's 0.5 s, so the check does not hang on the exact frame of expiry.
  Seconds(1);
  EXPECT_FLOAT_EQ(carrier->Stats().GetValue(StatKey::Armor), 10);
  EXPECT_TRUE(carrier->StatusEngine().Statuses().empty());
}

// The status gets no setup, so its defaults alone take the health from 20 to the full 100, and
// they do so inside AddStatus: no frame runs before the check.
TEST_F(StatusesTest, RestoringFillsTheHealth) {
  Actor* carrier = Carrier();
  carrier->Health().SetCurrentHealth(20);
  ASSERT_NE(carrier->StatusEngine().AddStatus(carrier, Template<actors::RestoreHpStatus>(), false), nullptr);
  EXPECT_FLOAT_EQ(carrier->Health().CurrentHealth(), 100);
}

TEST_F(StatusesTest, DamageOverTimeHitsAtOnceAndThenEveryPeriod) {
  struct Case {
    float duration;
    float period;
    int hits;
  };
  // The first hit comes at time 0 and the others at multiples of the period that fall within the
  // duration. 3.5 s by 1 s hits at 0, 1, 2 and 3; 1 s by 0.3 s hits at 0, 0.3, 0.6 and 0.9; 0.5 s
  // by 1 s hits only at 0.
  const Case cases[] = {{3.5f, 1, 4}, {1, 0.3f, 4}, {0.5f, 1, 1}};
  for (const Case& c : cases) {
    // Fresh actors for each case, so lost health and hit counts do not add up across cases.
    Actor* owner = Fighter("Owner", 100);
    Actor* carrier = Carrier({{StatKey::Armor, 1000}});
    int hits = 0;
    // Subscribed before the status is added, so a hit dealt during AddStatus is counted as well.
    auto listen = carrier->Health().SubscribeRecieveDamageEvent([&](float, actors::DamageType) { ++hits; });
    // The cast is unchecked and relies on the template holding a DamageOvertime. A null result
    // stays null through it, so the assertion below still catches a refused status.
    auto* dot = static_cast<actors::DamageOvertime*>(
        carrier->StatusEngine().AddStatus(owner, Template<actors::DamageOvertime>([&](actors::DamageOvertime& s) {
                                            s.SetDuration(c.duration);
                                            s.SetPeriod(c.period);
                                            s.SetDamage(3);
                                          }),
                                          false));
    ASSERT_NE(dot, nullptr);
    const actors::DamageSource& source = dot->Dealer().DamageSource();
    EXPECT_EQ(source.Method(), actors::MethodType::Overtime);
    EXPECT_TRUE(source.CannotEvade());
    EXPECT_TRUE(source.CannotHurt());
    EXPECT_FLOAT_EQ(source.Value(), 3);
    EXPECT_EQ(dot->TargetId(), carrier->Owner()->InstanceId());
    // Runs one second past the end, so a hit that came after the duration would show up in the
    // count.
    Seconds(c.duration + 1);
    EXPECT_EQ(hits, c.hits) << "duration " << c.duration << ", period " << c.period;
    // Armour does not count over time: every hit takes its three points and the spread.
    const float lost = 100 - carrier->Health().CurrentHealth();
    // The spread adds at most a tenth to the 3 points: four hits take between 12 and 13.2, one hit
    // between 3 and 3.3. The 1e-4 on the upper bound absorbs float rounding from the repeated
    // subtraction.
    EXPECT_GE(lost, 3.0f * static_cast<float>(c.hits));
    EXPECT_LE(lost, 3.3f * static_cast<float>(c.hits) + 1e-4f);
  }
}

// Damage set on a pooled status adds to what is already on it. With a single object in the pool,
// the second use gets the first one's object, and its source value reads 2 + 2 = 4.
TEST_F(StatusesTest, APooledDamageOverTimeKeepsWhatEarlierUsesAdded) {
  Actor* carrier = Carrier();
  const StatusTemplate templ = Template<actors::DamageOvertime>(
      [](actors::DamageOvertime& s) {
        s.SetDuration(0.1f);
        s.SetDamage(2);
      },
      1);
  auto* first = static_cast<actors::DamageOvertime*>(carrier->StatusEngine().AddStatus(carrier, templ, false));
  ASSERT_NE(first, nullptr);
  // Well past the 0.1 s duration, so the first use is over and its object is back in the pool
  // before the second AddStatus asks for one.
  Seconds(0.5f);
  auto* second = static_cast<actors::DamageOvertime*>(carrier->StatusEngine().AddStatus(carrier, templ, false));
  ASSERT_EQ(second, first) << "the pool hands the same object out again";
  EXPECT_FLOAT_EQ(second->Dealer().DamageSource().Value(), 4);
}

// The shield absorbs only its own damage type, and the status ends by itself once nothing of the
// shield is left.
TEST_F(StatusesTest, AShieldUsedUpStopsItselfAndLeavesNothing) {
  Actor* carrier = Carrier();
  auto* shield = carrier->StatusEngine().AddStatus(
      carrier, Template<actors::DamageProtectionShield>([](actors::DamageProtectionShield& s) {
        // Without an expiry time, the status can only vanish below because its shield is used up.
        s.SetExpirable(false);
        // A flat 5 plus 0.1 of the carrier's 100 Hp gives a shield of 15.
        s.SetShield(actors::DamageType::Magic, 5, 0.1f);
      }),
      false);
  ASSERT_NE(shield, nullptr);
  // The shield reading is taken through BaseHealth. The reference cast throws std::bad_cast if the
  // carrier's health is some other class, which fails the test.
  auto& health = dynamic_cast<actors::BaseHealth&>(carrier->Health());
  EXPECT_FLOAT_EQ(health.GetShieldDamageType(actors::DamageType::Magic), 15) << "5 and a tenth of Hp 100";
  carrier->Health().Damage(10, actors::DamageType::Physical);
  Frame();
  EXPECT_EQ(carrier->StatusEngine().Statuses().size(), 1u) << "another type leaves the shield";
  // The physical 10 has already brought the health to 90. Of this magic 20 the shield takes 15 and
  // the remaining 5 reach the health, leaving 85. The status is gone after the next frame.
  carrier->Health().Damage(20, actors::DamageType::Magic);
  EXPECT_FLOAT_EQ(carrier->Health().CurrentHealth(), 85);
  Frame();
  EXPECT_TRUE(carrier->StatusEngine().Statuses().empty());
  EXPECT_FLOAT_EQ(health.GetShieldDamageType(actors::DamageType::Magic), 0);
}

// Points gathered from added statuses open a spell of immunity to the listed tags. While it lasts,
// tagged statuses are refused and new points are dropped; when it ends, the tags are accepted
// again.
TEST_F(StatusesTest, TheImmunityThresholdShutsItsTagsForItsDurationAndIgnoresPointsMeanwhile) {
  actors::ImmuneStatusTagThreshold* threshold = nullptr;
  Actor* carrier = Carrier({}, [&](engine::GameObject& o) {
    threshold = o.AddComponent<actors::ImmuneStatusTagThreshold>();
    threshold->SetThreshold(2);
    // Points are keyed by the status's class name, so an added StatStatus is worth 1 and the
    // second one reaches the threshold of 2.
    threshold->SetStatusPoints({{std::string(actors::StatStatus::kName), 1}});
    threshold->SetDuration(5);
    threshold->SetImmuneTags({"poison"});
  });
  // Switched on before the first status is added, so both additions count towards the threshold.
  carrier->StatusEngine().SetUsingStatusThreshold(true);
  const StatusTemplate poison = Template<actors::StatStatus>([](actors::StatStatus& s) {
    s.SetDuration(100);
    // Room for ten stacks and a duration of 100 s keep the stack limit and expiry out of the test:
    // the refusal of the third status can then only come from the immunity.
    s.SetMaxLocalStack(10);
    s.Tagger().AddTag("poison");
  });
  ASSERT_NE(carrier->StatusEngine().AddStatus(carrier, poison, false), nullptr);
  EXPECT_FALSE(threshold->Active);
  ASSERT_NE(carrier->StatusEngine().AddStatus(carrier, poison, false), nullptr);
  EXPECT_TRUE(threshold->Active);
  EXPECT_TRUE(carrier->StatusEngine().IsImmuneTag("poison"));
  EXPECT_EQ(carrier->StatusEngine().AddStatus(carrier, poison, false), nullptr);
  threshold->AddPoint(10);
  // Also shows that activation left no points over, since the two gathered before it are gone too.
  EXPECT_FLOAT_EQ(threshold->Point(), 0) << "points are ignored while active";
  // 294 frames, just short of the 5 s duration. The 12 frames of the next wait bring the total to
  // 306, or 5.1 s, just past it.
  Seconds(4.9f);
  EXPECT_TRUE(carrier->StatusEngine().IsImmuneTag("poison"));
  Seconds(0.2f);
  EXPECT_FALSE(carrier->StatusEngine().IsImmuneTag("poison"));
  EXPECT_FALSE(threshold->Active);
  EXPECT_NE(carrier->StatusEngine().AddStatus(carrier, poison, false), nullptr);
}

// A placement component sits beside the status on the same object and moves it to a spot on the
// target. The carrier stands at (3, 1) with height 2, so the head case expects y = 1 + 2 + 0.5 =
// 3.5.
TEST_F(StatusesTest, PlacementsSetTheStatusOnItsTarget) {
  Actor* carrier = Carrier();
  carrier->SetHeight(2);
  carrier->GetTransform()->SetPosition({3, 1, 0});
  struct Case {
    std::string name;
    std::function<void(engine::GameObject&)> add;
    engine::Vec3 world;
  };
  const std::vector<Case> cases = {
      {"on the head",
       [](engine::GameObject& o) {
         o.AddComponent<actors::StatusOnHead>()->Offset = {0, 0.5f, 0};
       },
       {3, 3.5f, 0}},
      {"at the center",
       [](engine::GameObject& o) {
         // The expected y below is read from the carrier's own center transform, so the case does
         // not depend on how the center follows from the height.
         o.AddComponent<actors::StatusAtCenter>()->Offset = {0.25f, 0, 0};
       },
       {3.25f, 1 + carrier->CenterTransform()->LocalPosition().y, 0}},
      {"on a bone the target lacks",
       [](engine::GameObject& o) { o.AddComponent<actors::StatusFollowSkeletalBone>()->BoneName = "head"; },
       {3, 1, 0}},
  };
  for (const Case& c : cases) {
    auto templ = engine::Template::FromBuilder("Placed", [&](engine::GameObject& root) {
      // The placement needs a status to travel with; this one only serves as its host.
      root.AddComponent<actors::RestoreHpStatus>()->SetDuration(1);
      c.add(root);
    });
    actors::BaseStatus* status = carrier->StatusEngine().AddStatus(carrier, StatusTemplate(templ), false);
    ASSERT_NE(status, nullptr) << c.name;
    // The position is read after a frame has run, once the placement has had its turn. Only x and
    // y are compared.
    Frame();
    const engine::Vec3 p = status->GetTransform()->Position();
    EXPECT_NEAR(p.x, c.world.x, 1e-5) << c.name;
    EXPECT_NEAR(p.y, c.world.y, 1e-5) << c.name;
    // Clears the host status at once, so the next case does not start with this one still on the
    // carrier.
    carrier->StatusEngine().ClearStatusesOfClassAtOnce(actors::RestoreHpStatus::kName, true);
  }
}

} // namespace
