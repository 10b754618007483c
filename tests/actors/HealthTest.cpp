// Health: the two minimums, the NaN guard, shields per damage type, the raised maximum,
// the hit counter, and the stat bridge that keeps health and speed equal to the stats.
#include "actors/health/Health.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "actors/core/Actor.h"
#include "actors/core/TeamModel.h"
#include "actors/health/HealthHit.h"
#include "actors/movement/SimpleMovementEngine.h"
#include "actors/stats/ActorStatBridge.h"
#include "actors/stats/StatKey.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

using actors::DamageType;
using actors::Health;
using actors::StatKey;

// One damage event as the listener got it. The defaulted equality compares both fields exactly, so
// a whole vector of events can be checked in one expectation.
struct Heard {
  float damage;
  DamageType type;
  bool operator==(const Heard&) const = default;
};

class HealthTest : public ::testing::Test {
protected:
  void SetUp() override {
    object = engine.Scenes().ActiveScene()->CreateGameObject("Hero");
    health = object->AddComponent<Health>();
    // Initialize has to come before the subscriptions below, because it drops the listeners
    // already there.
    health->Initialize();
    // The maximum goes first, since an assignment to the current value is cut to the maximum in
    // force at that moment.
    health->SetMaxHealth(100);
    health->SetCurrentHealth(100);
    damageSub = health->SubscribeRecieveDamageEvent([this](float d, DamageType t) { heard.push_back({d, t}); });
    valueSub = health->SubscribeValueChanged([this](actors::IHealth&) { ++changes; });
  }

  engine::Engine engine;
  engine::GameObject* object = nullptr;
  Health* health = nullptr;
  std::vector<Heard> heard;
  int changes = 0;
  // Both handles are declared after the engine and the data their callbacks write to, so they are
  // destroyed first.
  engine::Subscription damageSub;
  engine::Subscription valueSub;
};

// The floor of SetMinHealth limits what Damage can take away, not what may be assigned. For 12
// with floor 10, a hit of 5 would give 7 and is held at 10; at or below the floor the hit changes
// nothing and raises no event.
TEST_F(HealthTest, DamageStopsAtTheFloorAndIsIgnoredThere) {
  struct Case {
    float floor;
    float current;
    float damage;
    float after;
    bool heard;
  };
  const Case cases[] = {
      {10, 12, 5, 10, true},  // stops at the floor
      {10, 10, 5, 10, false}, // at the floor: ignored entirely
      {10, 9, 5, 9, false},   // below it too
      {0, 30, 40, 0, true},   // the default floor is 0
      {0, 30, 12.5f, 17.5f, true},
  };
  for (const Case& c : cases) {
    health->SetMinHealth(c.floor);
    // The third row needs this assignment to keep 9 although the floor is 10, which is how this
    // minimum differs from the one set by SetMinHp.
    health->SetCurrentHealth(c.current);
    heard.clear();
    health->Damage(c.damage, DamageType::Physical);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after) << c.current << " - " << c.damage;
    EXPECT_EQ(!heard.empty(), c.heard) << c.current << " - " << c.damage;
  }
}

// SetMinHp bounds assignments themselves: -20 becomes 5, and later 0 once the minimum is back at
// 0. IsZero follows the value 0, not the minimum, so resting on a minimum of 5 does not set it.
TEST_F(HealthTest, TheAuthoredMinimumClampsEveryAssignmentAndTheEndsSetTheFlags) {
  health->SetMinHp(5);
  health->SetCurrentHealth(-20);
  EXPECT_EQ(health->CurrentHealth(), 5);
  EXPECT_FALSE(health->IsZero());
  health->SetMinHp(0);
  health->SetCurrentHealth(-20);
  EXPECT_EQ(health->CurrentHealth(), 0);
  EXPECT_TRUE(health->IsZero());
  health->SetCurrentHealth(250);
  EXPECT_EQ(health->CurrentHealth(), 100);
  EXPECT_TRUE(health->IsFull());
  EXPECT_TRUE(health->IsZero()); // a flag is only cleared between the ends
  health->SetCurrentHealth(50);
  EXPECT_FALSE(health->IsFull());
  EXPECT_FALSE(health->IsZero());
  health->Kill();
  EXPECT_EQ(health->CurrentHealth(), 0);
  // From 0, healing by 500 is cut to the maximum of 100.
  health->Healing(500);
  EXPECT_EQ(health->CurrentHealth(), 100);
}

// A NaN compares false with any number, so it can slip through ordinary range checks and then
// spoil later arithmetic. Both setters must leave the value, the maximum and the listeners
// untouched.
TEST_F(HealthTest, NotANumberChangesNothingAndRaisesNothing) {
  health->SetCurrentHealth(40);
  // The assignment of 40 above is a real change, so the count starts over before the NaN calls.
  changes = 0;
  health->SetCurrentHealth(std::numeric_limits<float>::quiet_NaN());
  health->SetMaxHealth(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(health->CurrentHealth(), 40);
  EXPECT_EQ(health->MaxHealth(), 100);
  EXPECT_EQ(changes, 0);
  health->Healing(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(health->CurrentHealth(), 40);
}

// The rows run on one health object, so their order matters. Adding 20 and 10 gives a Physical
// shield of 30; 25 leaves 5 of it, Magic takes 10 health, then 8 uses up the last 5 and passes 3
// on (90 to 87), and 7 goes through whole.
TEST_F(HealthTest, ShieldsTakeTheirTypesDamageFirstAndListenersHearTheWholeHit) {
  health->AddShieldDamageType(DamageType::Physical, 20);
  health->AddShieldDamageType(DamageType::Physical, 10);
  health->SetShieldDamageType(DamageType::Raw, 5);
  struct Case {
    DamageType type;
    float damage;
    float after;
    float physicalShield;
  };
  const Case cases[] = {
      {DamageType::Physical, 25, 100, 5}, // swallowed whole
      {DamageType::Magic, 10, 90, 5},     // another type's shield does not help
      {DamageType::Physical, 8, 87, 0},   // the rest goes through
      {DamageType::Physical, 7, 80, 0},   // an empty shield passes everything
  };
  for (const Case& c : cases) {
    health->Damage(c.damage, c.type);
    EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after);
    EXPECT_FLOAT_EQ(health->GetShieldDamageType(DamageType::Physical), c.physicalShield);
  }
  // The amounts are those passed to Damage, before the shield: the first hit is heard as 25
  // although no health was lost.
  EXPECT_EQ(
      heard,
      (std::vector<Heard>{
          {25, DamageType::Physical}, {10, DamageType::Magic}, {8, DamageType::Physical}, {7, DamageType::Physical}}));
  EXPECT_EQ(health->GetShieldDamageType(DamageType::Raw), 5);

  // Initialize again drops the shields and the listeners.
  health->Initialize();
  EXPECT_EQ(health->GetShieldDamageType(DamageType::Raw), 0);
  heard.clear();
  // The Raw shield of 5 is gone, so this point goes straight through: 80 becomes 79. It also shows
  // that Initialize leaves the current health as it was.
  health->Damage(1, DamageType::Raw);
  EXPECT_TRUE(heard.empty());
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 79);
}

// Raising the maximum adds the difference to the current value: 100 to 150 turns 80 into 130.
// Lowering it to 50 does not touch the value, so the share is 130 / 50 = 2.6 until an assignment
// clamps it.
TEST_F(HealthTest, RaisingTheMaximumLiftsTheValueAndLoweringItLeavesIt) {
  health->SetCurrentHealth(80);
  health->SetMaxHealth(150);
  EXPECT_EQ(health->CurrentHealth(), 130);
  health->SetMaxHealth(50);
  EXPECT_EQ(health->CurrentHealth(), 130); // above the maximum until the next assignment
  EXPECT_FLOAT_EQ(health->HealthPercentage(), 2.6f);
  health->SetCurrentHealth(health->CurrentHealth());
  EXPECT_EQ(health->CurrentHealth(), 50);
  health->SetMaxHealth(0);
  EXPECT_EQ(health->HealthPercentage(), 0); // no maximum: no share
}

TEST_F(HealthTest, InvincibleIgnoresDamageAndResetKeepsTheValue) {
  health->SetInvincible(true);
  health->Damage(50, DamageType::Raw);
  EXPECT_EQ(health->CurrentHealth(), 100);
  EXPECT_TRUE(heard.empty());
  health->SetInitialized(true);
  // Reset clears the flags and not the value: IsFull turns false while the health still stands at
  // 100, so the flag cannot be read as a comparison with the maximum.
  health->Reset();
  EXPECT_FALSE(health->Initialized());
  EXPECT_FALSE(health->IsFull());
  EXPECT_EQ(health->CurrentHealth(), 100);
}

// A call to Damage costs one point whatever its amount or type, and Healing gives one back: 3 goes
// to 2 and 1 for hits of 1000 and 0.1, and healing 50 lifts 0 to 1. At 0 further hits change
// nothing.
TEST_F(HealthTest, TheHitCounterCountsCallsNotAmounts) {
  auto* hits = object->AddComponent<actors::HealthHit>();
  hits->Initialize();
  hits->SetMaxHealth(3);
  hits->SetCurrentHealth(3);
  int hitChanges = 0;
  // Both subscriptions feed one counter, which must still be 0 at the end: this class raises
  // neither event for these calls.
  auto sub = hits->SubscribeValueChanged([&](actors::IHealth&) { ++hitChanges; });
  auto damage = hits->SubscribeRecieveDamageEvent([&](float, DamageType) { ++hitChanges; });
  hits->AddShieldDamageType(DamageType::Physical, 100); // never used
  hits->Damage(1000, DamageType::Physical);
  hits->Damage(0.1f, DamageType::Magic);
  EXPECT_EQ(hits->CurrentHealth(), 1);
  hits->Damage(5, DamageType::Raw);
  EXPECT_EQ(hits->CurrentHealth(), 0);
  hits->Damage(5, DamageType::Raw);
  EXPECT_EQ(hits->CurrentHealth(), 0);
  hits->Healing(50);
  EXPECT_EQ(hits->CurrentHealth(), 1);
  EXPECT_EQ(hitChanges, 0);
  hits->SetMaxHealth(1); // plain assignment
  EXPECT_EQ(hits->CurrentHealth(), 1);
  EXPECT_EQ(hits->HealthPercentage(), 1);
}

class StatBridgeTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject("Hero");
    // The object stays off while its components are added, so that it is switched on with all
    // three in place.
    object->SetActive(false);
    health = object->AddComponent<Health>();
    mover = object->AddComponent<actors::SimpleMovementEngine>();
    actor = object->AddComponent<actors::Actor>();
    object->SetActive(true);
    actor->InitializeActor(actors::TeamModel::NullModel());
  }

  engine::Engine engine;
  Health* health = nullptr;
  actors::SimpleMovementEngine* mover = nullptr;
  actors::Actor* actor = nullptr;
};

TEST_F(StatBridgeTest, HealthAndSpeedFollowTheStatsUntilDisposed) {
  actor->Stats().AddStat(StatKey::Hp, 100, 0, 1000);
  actor->Stats().AddStat(StatKey::MovementSpeed, 3, 0, 10);
  // Building the bridge already copies the stats into the health and the mover; no stat has to
  // change first.
  auto bridge = std::make_unique<actors::ActorStatBridge>(*actor);
  EXPECT_EQ(health->MaxHealth(), 100);
  EXPECT_EQ(health->CurrentHealth(), 100);
  EXPECT_TRUE(health->Initialized());
  EXPECT_EQ(mover->Speed(), 3);

  auto more = std::make_shared<actors::StatModifier>(50.0f, actors::StatModType::Flat, nullptr);
  // The flat 50 lifts the maximum to 150 and the current value with it. After 30 damage the value
  // is 120, and removing the modifier lowers only the maximum, leaving 120 over 100.
  actor->Stats().AddModifier(StatKey::Hp, more, nullptr);
  EXPECT_EQ(health->MaxHealth(), 150);
  EXPECT_EQ(health->CurrentHealth(), 150);
  health->Damage(30, DamageType::Physical);
  actor->Stats().RemoveModifier(StatKey::Hp, more);
  EXPECT_EQ(health->MaxHealth(), 100);
  EXPECT_EQ(health->CurrentHealth(), 120);
  actor->Stats().SetBaseValue(StatKey::MovementSpeed, 5);
  EXPECT_EQ(mover->Speed(), 5);

  // This is the bridge's own Reset, which refills the health to the stat's 100; the lower-case
  // reset further down destroys the bridge and ends the following.
  bridge->Reset();
  EXPECT_EQ(health->CurrentHealth(), 100);
  EXPECT_TRUE(health->Initialized());

  bridge.reset();
  actor->Stats().SetBaseValue(StatKey::Hp, 400);
  actor->Stats().SetBaseValue(StatKey::MovementSpeed, 1);
  EXPECT_EQ(health->MaxHealth(), 100);
  EXPECT_EQ(mover->Speed(), 5);
}

// The 70 is set beforehand to show that the bridge overwrites it with 0 when the stat is absent,
// instead of keeping the old health.
TEST_F(StatBridgeTest, WithoutAnHpStatTheHealthIsEmptyButInitialized) {
  health->SetMaxHealth(70);
  health->SetCurrentHealth(70);
  actors::ActorStatBridge bridge(*actor);
  EXPECT_EQ(health->MaxHealth(), 0);
  EXPECT_EQ(health->CurrentHealth(), 0);
  EXPECT_TRUE(health->Initialized());
}

// No expectation is needed here: the test passes if Reset and the destructor both finish after the
// actor's object has been destroyed and a frame has run.
TEST_F(StatBridgeTest, ABridgeOutlivingItsActorDoesNothing) {
  actor->Stats().AddStat(StatKey::Hp, 10, 0, 100);
  auto bridge = std::make_unique<actors::ActorStatBridge>(*actor);
  engine::Destroy(actor->Owner());
  engine.Step(1.0f / 60.0f);
  bridge->Reset();
  bridge.reset();
}

} // namespace
