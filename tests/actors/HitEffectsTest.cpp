// Damage dealers and the hit effects around them, on actors made in code. Every draw of the
// shared generator is scripted to 1: chances below 1 fail, chances of 1 succeed, and the
// spread is at its top (x1.1).
#include "actors/damage/HitEffects.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "actors/damage/DamageDealer.h"
#include "actors/status/StatusEngine.h"
#include "actors/status/Statuses.h"
#include "engine/templates/Template.h"
#include "framework/pool/PoolManager.h"

namespace {

using actors::Actor;
using actors::HitEffectApplyOrder;
using actors::ModifierData;
using actors::StatKey;
using actortest::Stats;

// Expected damages are written as the plain amount times this factor, so 10 is expected as 11 and
// 14 as 15.4.
constexpr float kSpread = 1.1f;

// Makes a new modifier on each call, so two effects in a test do not share one object.
actors::ModifierPtr Flat(float value) {
  return std::make_shared<actors::StatModifier>(value, actors::StatModType::Flat, nullptr);
}

// Counts its own calls. The order is a plain field, so one class can stand on either side of the
// hit.
class Probe : public actors::BaseDamageEffect {
public:
  HitEffectApplyOrder ApplyOrder() const override { return order; }
  void Apply(Actor*, Actor*) override { ++applied; }
  HitEffectApplyOrder order = HitEffectApplyOrder::Before;
  int applied = 0;
};

class HitEffectsTest : public actortest::CombatTest {
protected:
  // The base fixture must run first, because it provides the scene used here.
  void SetUp() override {
    CombatTest::SetUp();
    effects = scene->CreateGameObject("Effects");
  }
  void TearDown() override {
    framework::PoolManager::Instance()->Reset();
    CombatTest::TearDown();
  }
  // There is one dealer per test, and each call initializes it from the stats of the newest
  // attacker. A test that loops over cases therefore gets a fresh actor but keeps the dealer, with
  // its effects and switches.
  Actor* Attacker(Stats stats = {{StatKey::Damage, 10}}) {
    Actor* actor = Fighter("Attacker", 100, stats);
    dealer.Initialize(actor->Stats());
    return actor;
  }
  // The status engine is added while the fighter is being built; the status tests look up their
  // results in it.
  Actor* Defender(Stats stats = {}) {
    return Fighter("Defender", 100, stats, [](engine::GameObject& o) { o.AddComponent<actors::StatusEngine>(); });
  }
  // Creates the effect on the shared object and lists it with the dealer. It stays listed until
  // RemoveEffect, so loops must remove it or the next case would run with the old effect as well.
  template <class E> E* Effect() {
    E* effect = effects->AddComponent<E>();
    dealer.AddEffect(effect);
    return effect;
  }
  // Lays down 64 draws of 1.0 before each deal, so a hit does not depend on how many draws the one
  // before it used up.
  actors::HitResult Hit(Actor* attacker, Actor* defender) {
    engine::Random::Script(std::deque<double>(64, 1.0));
    return dealer.DealDamage(attacker, defender);
  }
  float Lost(Actor* actor) const { return actor->Health().MaxHealth() - actor->Health().CurrentHealth(); }

  engine::GameObject* effects = nullptr;
  actors::DamageDealer dealer;
};

// Evasion and BlockChance of 1 succeed on the scripted draw. Such hits have already run the Before
// effects and only skip the After ones, while a dead defender or the switch stops both.
TEST_F(HitEffectsTest, TheDealerRunsBeforeEffectsAlwaysAndAfterEffectsOnlyOnSuccess) {
  struct Case {
    std::string name;
    Stats defender;
    bool dead;
    bool applyEffect;
    int before;
    int after;
  };
  const std::vector<Case> cases = {
      {"a plain hit", {}, false, true, 1, 1},
      {"an evaded hit", {{StatKey::Evasion, 1}}, false, true, 1, 0},
      {"a blocked hit", {{StatKey::BlockChance, 1}}, false, true, 1, 0},
      {"a dead defender", {}, true, true, 0, 0},
      {"effects switched off", {}, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    Actor* attacker = Attacker();
    Actor* defender = Defender(c.defender);
    defender->Die = c.dead;
    auto* before = Effect<Probe>();
    auto* after = Effect<Probe>();
    after->order = HitEffectApplyOrder::After;
    // Set for each row because the dealer is kept between rows.
    dealer.SetApplyEffect(c.applyEffect);
    const actors::HitResult result = Hit(attacker, defender);
    EXPECT_EQ(before->applied, c.before) << c.name;
    EXPECT_EQ(after->applied, c.after) << c.name;
    if (c.dead) {
      // Compared by text: a dead defender has to give the same result as the shared failed one.
      EXPECT_EQ(result.ToString(), actors::HitResult::FailedResult.ToString()) << c.name;
    }
    dealer.RemoveEffect(before);
    dealer.RemoveEffect(after);
  }
}

// The dealer's source tracks the owner's stat rather than a value read once: a new base of 14 is
// seen at once and gives a hit of 15.4.
TEST_F(HitEffectsTest, TheDealerFollowsItsOwnersDamageAndListsAnEffectOnce) {
  Actor* attacker = Attacker();
  EXPECT_FLOAT_EQ(dealer.DamageSource().Value(), 10);
  attacker->Stats().SetBaseValue(StatKey::Damage, 14);
  EXPECT_FLOAT_EQ(dealer.DamageSource().Value(), 14);
  Actor* defender = Defender();
  EXPECT_NEAR(Hit(attacker, defender).Damage, 14 * kSpread, 1e-4);

  auto* probe = Effect<Probe>();
  // The probe is already listed by Effect, so this second add must leave the list at one entry.
  dealer.AddEffect(probe);
  ASSERT_NE(dealer.DamageEffects(), nullptr);
  EXPECT_EQ(dealer.DamageEffects()->size(), 1u);

  actors::DamageDealer copy;
  // Given another type on purpose, so that finding Physical afterwards proves the type was copied.
  copy.DamageSource().SetType(actors::DamageType::Raw);
  dealer.DamageSource().SetDamageHealthPercentage(0.25f);
  copy.CopyData(dealer);
  EXPECT_FLOAT_EQ(copy.DamageSource().Value(), 14);
  EXPECT_EQ(copy.DamageSource().Type(), actors::DamageType::Physical);
  EXPECT_FLOAT_EQ(copy.DamageSource().DamageHealthPercentage(), 0.25f);
  ASSERT_NE(copy.DamageEffects(), nullptr);
  EXPECT_EQ(copy.DamageEffects()->size(), 1u);

  // After the release the source keeps its last value of 14 and no longer hears the change to 30.
  dealer.Release(attacker->Stats());
  attacker->Stats().SetBaseValue(StatKey::Damage, 30);
  EXPECT_FLOAT_EQ(dealer.DamageSource().Value(), 14) << "released";
}

// The first effect's +5 on Damage wins and the second's +100 is dropped, so the hit works with 15
// and not 115. The Armor modifier is for another stat and still counts.
TEST_F(HitEffectsTest, OnlyTheFirstQueuedModifierOfAStatCountsForTheHit) {
  Actor* attacker = Attacker();
  Actor* defender = Defender({{StatKey::Armor, 0}});
  auto* first = Effect<actors::TemporaryAttributeEffect>();
  first->AttackerTemp = {ModifierData(StatKey::Damage, Flat(5))};
  first->DefenderTemp = {ModifierData(StatKey::Armor, Flat(1000))};
  auto* second = Effect<actors::TemporaryAttributeEffect>();
  second->AttackerTemp = {ModifierData(StatKey::Damage, Flat(100))};
  // The share taken off is armour / (armour + 10 * damage). With 15 * 1.1 = 16.5 that is 1000 /
  // 1165, which leaves about 2.34 of the 16.5.
  const float armoured = 15 * kSpread * (1 - 1000 / (1000 + 10 * 15 * kSpread));
  EXPECT_NEAR(Hit(attacker, defender).Damage, armoured, 1e-3);
  // The dealer follows this stat too, so both must be back at 10, or the next hit would start from
  // a raised value.
  EXPECT_FLOAT_EQ(attacker->Stats().GetValue(StatKey::Damage), 10) << "the modifiers were for one hit";
  EXPECT_FLOAT_EQ(defender->Stats().GetValue(StatKey::Armor), 0);
  EXPECT_FLOAT_EQ(dealer.DamageSource().Value(), 10);
}

// With a maximum of 100 and a threshold of 0.3, 31 is just above and 30 exactly on the line. In
// the last row the result still reports 22 against 5 health, so the reported damage is not cut to
// what was left.
TEST_F(HitEffectsTest, TheHealthThresholdActsAtAndBelowItsShare) {
  struct Case {
    float health;
    bool acts;
  };
  for (const Case& c : {Case{31, false}, Case{30, true}, Case{5, true}}) {
    Actor* attacker = Attacker();
    Actor* defender = Defender();
    defender->Health().SetCurrentHealth(c.health);
    auto* effect = Effect<actors::TempAttributeHealthThreshold>();
    effect->HealthPercentageThreshold = 0.3f;
    effect->AttackerTemp = {ModifierData(StatKey::Damage, Flat(10))};
    EXPECT_NEAR(Hit(attacker, defender).Damage, (c.acts ? 20 : 10) * kSpread, 1e-4) << c.health;
    dealer.RemoveEffect(effect);
  }
}

// Two uses raise 10 to 20, the third hit falls back to 10, and Reset grants the two uses again.
TEST_F(HitEffectsTest, ALimitedEffectChangesItsFirstHitsUntilReset) {
  Actor* attacker = Attacker();
  Actor* defender = Defender();
  auto* effect = Effect<actors::LimitUseTempAttribute>();
  effect->MaxUse = 2;
  effect->AttackerTemp = {ModifierData(StatKey::Damage, Flat(10))};
  std::vector<int> damage;
  // Takes the spread out again and adds 0.5 before the cast, so that a float such as 19.9999 is
  // noted as 20 and not 19.
  auto hit = [&] { damage.push_back(static_cast<int>(Hit(attacker, defender).Damage / kSpread + 0.5f)); };
  hit(), hit(), hit();
  effect->Reset();
  // With the spread the first five hits add up to 99 of the defender's 100 health, so the sixth
  // still finds it alive. A further hit would need a stronger defender.
  hit(), hit(), hit();
  EXPECT_EQ(damage, (std::vector<int>{20, 20, 10, 20, 20, 10}));
}

TEST_F(HitEffectsTest, DamageModifiersFromHealthShareAndAgainstDebuffedTargets) {
  Actor* attacker = Attacker();
  Actor* defender = Defender();
  auto* byHealth = Effect<actors::BuffDamageByHealth>();
  byHealth->HealthPercentToDamage = 0.5f;
  Frame(); // the effect makes its modifier when it starts
  // At full health a factor of 0.5 turns 10 into 15, which the spread makes 16.5.
  EXPECT_NEAR(Hit(attacker, defender).Damage, 15 * kSpread, 1e-4);
  // Removed so that the next expectation of 10 + 3 = 13 holds without the health bonus.
  dealer.RemoveEffect(byHealth);
  auto* debuffed = Effect<actors::DamageOnDebuffTarget>();
  debuffed->Mod = Flat(3);
  EXPECT_NEAR(Hit(attacker, defender).Damage, 13 * kSpread, 1e-4);
  // A repeat checks that the modifier neither stays behind, which would give 16, nor is used up by
  // the first hit.
  EXPECT_NEAR(Hit(attacker, defender).Damage, 13 * kSpread, 1e-4) << "on every hit";
}

// HurtChance is 0 in the rows that have it, and a draw of 1 fails any chance below 1, so a hurt
// defender can only come from the effect. Without the stat there is nothing to raise, and
// CannotHurt overrules the effect.
TEST_F(HitEffectsTest, TheHurtEffectMakesTheHurtRollSureWhenTheAttackerHasTheStat) {
  struct Case {
    std::string name;
    Stats attacker;
    bool cannotHurt;
    bool hurt;
  };
  const std::vector<Case> cases = {
      {"with the stat", {{StatKey::Damage, 10}, {StatKey::HurtChance, 0}}, false, true},
      {"without the stat", {{StatKey::Damage, 10}}, false, false},
      {"a source that cannot hurt", {{StatKey::Damage, 10}, {StatKey::HurtChance, 0}}, true, false},
  };
  for (const Case& c : cases) {
    Actor* attacker = Attacker(c.attacker);
    Actor* defender = Defender();
    auto* effect = Effect<actors::DamageHurtEffect>();
    dealer.DamageSource().SetCannotHurt(c.cannotHurt);
    (void)Hit(attacker, defender);
    EXPECT_EQ(defender->IsHurt, c.hurt) << c.name;
    dealer.RemoveEffect(effect);
  }
}

// The result says evaded, yet the status is there with the attacker as its source: landing it does
// not depend on the outcome of the hit.
TEST_F(HitEffectsTest, AStatusEffectLandsEvenWhenTheHitIsEvaded) {
  Actor* attacker = Attacker();
  Actor* defender = Defender({{StatKey::Evasion, 1}});
  auto* effect = Effect<actors::StatusDamageEffect>();
  effect->StatusPrefab = actors::StatusTemplate(engine::Template::FromBuilder(
      "Mark", [](engine::GameObject& root) { root.AddComponent<actors::RestoreHpStatus>()->SetDuration(5); }));
  EXPECT_TRUE(Hit(attacker, defender).Evade);
  ASSERT_NE(defender->StatusEngine().GetStatus(actors::RestoreHpStatus::kName), nullptr);
  EXPECT_EQ(defender->StatusEngine().GetStatus(actors::RestoreHpStatus::kName)->Source(), attacker);
  effect->SetChance(0.5f); // the scripted draw of 1 fails it
  // The status of the first hit is cleared, and a frame is run, before the second hit; otherwise
  // an old status could be mistaken for a new one.
  defender->StatusEngine().ClearAllStatus(true);
  Frame();
  (void)Hit(attacker, defender);
  EXPECT_TRUE(defender->StatusEngine().Statuses().empty());
}

// The effect adds its own dealer's values to a status it has just created: 2 + 4 = 6. On the
// second hit the same status is found and refreshed, and adding again would give 10.
TEST_F(HitEffectsTest, ADamageOverTimeEffectRaisesOnlyANewStatus) {
  Actor* attacker = Attacker();
  Actor* defender = Defender();
  auto* effect = Effect<actors::DamageOvertimeEffect>();
  // This is the dealer inside the effect, separate from the fixture's dealer that strikes the
  // blow.
  effect->Dealer().DamageSource().SetValue(4);
  effect->Dealer().DamageSource().SetDamageHealthPercentage(0.01f);
  effect->DotEffect = actors::StatusTemplate(engine::Template::FromBuilder("Burn", [](engine::GameObject& root) {
    auto* dot = root.AddComponent<actors::DamageOvertime>();
    dot->SetDuration(5);
    dot->SetDamage(2);
  }));
  (void)Hit(attacker, defender);
  auto* dot = static_cast<actors::DamageOvertime*>(defender->StatusEngine().GetStatus(actors::DamageOvertime::kName));
  ASSERT_NE(dot, nullptr);
  EXPECT_FLOAT_EQ(dot->Dealer().DamageSource().Value(), 6) << "its own 2 and the effect's 4";
  EXPECT_FLOAT_EQ(dot->Dealer().DamageSource().DamageHealthPercentage(), 0.01f);
  (void)Hit(attacker, defender);
  EXPECT_EQ(defender->StatusEngine().CountStatus(actors::DamageOvertime::kName), 1);
  EXPECT_FLOAT_EQ(dot->Dealer().DamageSource().Value(), 6) << "a refresh is not raised";

  auto* set = Effect<actors::SetDamageOvertimeValue>();
  set->SourceDealer().DamageSource().SetValue(9);
  (void)Hit(attacker, defender);
  // Damage() still reads 2 although the status's dealer holds 6: the two numbers are kept apart,
  // and this effect replaces the first one.
  EXPECT_FLOAT_EQ(dot->Damage(), 2) << "no status given yet";
  set->Status = dot;
  (void)Hit(attacker, defender);
  EXPECT_FLOAT_EQ(dot->Damage(), 9);
}

// Half of the 11 dealt comes back, 5.5 or 5 * 1.1. The attacker starts at full health, so its loss
// is the reflected part alone.
TEST_F(HitEffectsTest, ReflectToSelfHitsTheAttackerOnlyAfterASuccessfulHit) {
  struct Case {
    std::string name;
    Stats defender;
    float attackerLost;
  };
  const std::vector<Case> cases = {
      {"a successful hit", {}, 5 * kSpread},
      {"an evaded hit", {{StatKey::Evasion, 1}}, 0},
  };
  for (const Case& c : cases) {
    Actor* attacker = Attacker();
    Actor* defender = Defender(c.defender);
    auto* effect = Effect<actors::ReflectDamageToSelf>();
    effect->DamagePercentage = 0.5f;
    (void)Hit(attacker, defender);
    EXPECT_NEAR(Lost(attacker), c.attackerLost, 1e-4) << c.name;
    dealer.RemoveEffect(effect);
  }
}

// This effect is added without the dealer, because it works from the hit events alone. Both the
// attacker and the skill id must match: the wrong actor or skill 8 neither applies the -4 nor
// takes it off, while skill 7 moves Armor from 10 to 6 and back.
TEST_F(HitEffectsTest, TheAttributeEffectHoldsItsModifierFromBeforeToAfterItsAttackersSkill) {
  Actor* attacker = Attacker();
  Actor* other = Attacker();
  Actor* defender = Defender({{StatKey::Armor, 10}});
  auto* effect = effects->AddComponent<actors::AttributeDamageEffect>();
  effect->SetModData(ModifierData(StatKey::Armor, Flat(-4)));
  effect->Attacker = attacker;
  effect->SkillId = 7;
  // Raises the event by hand, so no blow is struck and only the effect can change the defender's
  // Armor.
  auto before = [&](Actor* who, int skill) { actors::HitEvents::BeforeHit().Invoke(who, defender, nullptr, skill); };
  auto after = [&](Actor* who, int skill) { actors::HitEvents::AfterHit().Invoke(who, defender, 1.0f, skill); };
  before(other, 7);
  before(attacker, 8);
  EXPECT_FLOAT_EQ(defender->Stats().GetValue(StatKey::Armor), 10);
  before(attacker, 7);
  EXPECT_FLOAT_EQ(defender->Stats().GetValue(StatKey::Armor), 6);
  after(attacker, 8);
  EXPECT_FLOAT_EQ(defender->Stats().GetValue(StatKey::Armor), 6);
  after(attacker, 7);
  EXPECT_FLOAT_EQ(defender->Stats().GetValue(StatKey::Armor), 10);
  effect->SetEnabled(false);
  before(attacker, 7);
  EXPECT_FLOAT_EQ(defender->Stats().GetValue(StatKey::Armor), 10) << "a disabled effect listens to nothing";
}

} // namespace
