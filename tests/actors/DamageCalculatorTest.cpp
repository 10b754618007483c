// The damage pipelines step by step, on scripted draws of the shared generator: evasion,
// spread, reflection, piercing and block, criticals, armour, method reductions, general
// reduction, life steal, the hurt roll, the health share and the floors; then immunity,
// temporary modifiers, the last hit and a seeded run.
#include "actors/damage/DamageCalculator.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "actors/damage/DamageDealer.h"
#include "actors/stats/StatKey.h"

namespace {

using actors::DamageType;
using actors::HitResult;
using actors::MethodType;
using actors::StatKey;
using actortest::Stats;

// Draws that fail every roll of a chance below 1: evasion, spread (low end), pierce, block,
// critical, hurt.
const std::deque<double> kMissAll = {1, 0, 1, 1, 1, 1};

// The outcome wanted from one hit. The defaults describe a hit that lands and hurts, so {10} is
// enough for an ordinary case. Cases fill the fields by position, so reordering the flags would
// change their meaning without a compile error.
struct Expect {
  float damage;
  bool success = true;
  bool evade = false;
  bool block = false;
  bool critical = false;
  bool hurt = true;
};

// One dealer serves all hits of a test, and what is set on its damage source stays until it is set
// again. Hit overwrites value, type and method but leaves the health percentage alone.
class DamageCalculatorTest : public actortest::CombatTest {
protected:
  HitResult Hit(actors::Actor* attacker, actors::Actor* defender, float value, std::deque<double> draws,
                DamageType type = DamageType::Physical, MethodType method = MethodType::Melee) {
    dealer.DamageSource().SetValue(value);
    dealer.DamageSource().SetType(type);
    dealer.DamageSource().SetMethod(method);
    // A marker after the case's draws: the next draw after the hit must be it, else the
    // pipeline rolled fewer or more times than the case says.
    draws.push_back(kMarker);
    // Script receives the case's draws plus the marker. Too few rolls leave a case draw at the
    // front, and too many have already eaten the marker, so both show up in ExpectAllDrawsUsed.
    engine::Random::Script(std::move(draws));
    return dealer.DealDamage(attacker, defender);
  }
  // Call this once, directly after the hit: reading the marker consumes it, and any draw made in
  // between would take it instead.
  static void ExpectAllDrawsUsed(const std::string& name) {
    EXPECT_FLOAT_EQ(engine::Random::Value(), static_cast<float>(kMarker))
        << name << ": the hit did not use exactly the scripted draws";
  }

  // Must differ from every draw the cases use, or a leftover draw could pass for the marker.
  static constexpr double kMarker = 0.123;

  actors::DamageDealer dealer;
};

// Compares the flags of a hit that was calculated. It expects Immune to be false, so immune
// results are checked directly in their own test, and it does not look at LastHit or the damage
// type.
void Check(const HitResult& r, const Expect& e, const std::string& name) {
  EXPECT_NEAR(r.Damage, e.damage, 1e-4) << name;
  EXPECT_EQ(r.Success, e.success) << name;
  EXPECT_EQ(r.Evade, e.evade) << name;
  EXPECT_EQ(r.Block, e.block) << name;
  EXPECT_EQ(r.Critical, e.critical) << name;
  EXPECT_EQ(r.Hurt, e.hurt) << name;
  EXPECT_FALSE(r.Immune) << name;
}

// Most cases change one or two stats against the same base hit of 10, so a wrong number points at
// one step. Spread adds up to a tenth: draw 0 keeps 10 and draw 1 gives 11. The physical floor is
// 1, even for a value of 0 or a full block.
TEST_F(DamageCalculatorTest, EveryStepOfThePhysicalPipeline) {
  struct Case {
    std::string name;
    // The defender's stats come before the attacker's here, the reverse of the argument order of
    // Hit. Swapping the two braces in a case still compiles.
    Stats defender;
    Stats attacker;
    float value;
    MethodType method;
    // The list must match the rolls exactly. An evasion ends the hit after one draw, and a
    // successful pierce skips the block roll and so needs five. Over-time and reflected hits still
    // use up the evasion draw: with evasion 1 and draw 0.5 they land, and the following 0 is the
    // spread.
    std::deque<double> draws;
    // A blocked hit is expected with Success false even though its damage is still taken, as in
    // the case that deals 7. An evaded one deals 0 and does not hurt.
    Expect expect;
  };
  // Armour takes armour / (armour + 10 * damage): 100 / 200 halves a hit of 10, and piercing half
  // leaves 50 / 150. Over-piercing stops at no armour rather than adding damage. CritMul 2 with a
  // reduction of 0.25 gives 2 * 0.75 = 1.5, so the whole multiplier shrinks, not just the part
  // above 1. When a hit is blocked and critical, the bonus still comes from the unblocked damage:
  // 5 + (15 - 10) = 10, not 7.5.
  const std::vector<Case> cases = {
      {"plain", {}, {}, 10, MethodType::Melee, kMissAll, {10}},
      {"spread at its top", {}, {}, 10, MethodType::Melee, {1, 1, 1, 1, 1, 1}, {11}},
      {"evaded", {{StatKey::Evasion, 0.5f}}, {}, 10, MethodType::Melee, {0.3}, {0, false, true, false, false, false}},
      {"critical with the default multiplier",
       {},
       {{StatKey::CritChance, 1}},
       10,
       MethodType::Melee,
       kMissAll,
       {15, true, false, false, true}},
      {"critical partly refused",
       {{StatKey::CritDamageReduction, 0.25f}},
       {{StatKey::CritChance, 1}, {StatKey::CritMul, 2}},
       10,
       MethodType::Melee,
       kMissAll,
       {15, true, false, false, true}},
      {"armour", {{StatKey::Armor, 100}}, {}, 10, MethodType::Melee, kMissAll, {5}},
      {"armour half pierced",
       {{StatKey::Armor, 100}},
       {{StatKey::ArmorPen, 0.5f}},
       10,
       MethodType::Melee,
       kMissAll,
       {10 * (1 - 50.0f / 150.0f)}},
      {"armour over-pierced", {{StatKey::Armor, 100}}, {{StatKey::ArmorPen, 2}}, 10, MethodType::Melee, kMissAll, {10}},
      {"blocked",
       {{StatKey::BlockChance, 1}, {StatKey::BlockReduction, 0.3f}},
       {},
       10,
       MethodType::Melee,
       {1, 0, 1, 0.5, 1, 1},
       {7, false, false, true}},
      {"fully blocked",
       {{StatKey::BlockChance, 1}, {StatKey::BlockReduction, 1}},
       {},
       10,
       MethodType::Melee,
       {1, 0, 1, 0.5, 1, 1},
       {1, false, false, true}},
      {"blocked before the critical bonus",
       {{StatKey::BlockChance, 1}, {StatKey::BlockReduction, 0.5f}},
       {{StatKey::CritChance, 1}},
       10,
       MethodType::Melee,
       {1, 0, 1, 0.5, 1, 1},
       {10, false, false, true, true}},
      {"pierced: no block is tried",
       {{StatKey::BlockChance, 1}, {StatKey::BlockReduction, 0.5f}},
       {{StatKey::PiercingArmorChance, 1}},
       10,
       MethodType::Melee,
       {1, 0, 0.5, 1, 1},
       {10}},
      {"melee reduction", {{StatKey::MeleeDamageReduction, 0.2f}}, {}, 10, MethodType::Melee, kMissAll, {8}},
      {"range reduction",
       {{StatKey::MeleeDamageReduction, 0.2f}, {StatKey::RangeDamageReduction, 0.5f}},
       {},
       10,
       MethodType::Range,
       kMissAll,
       {5}},
      {"area hits take neither",
       {{StatKey::MeleeDamageReduction, 0.2f}, {StatKey::RangeDamageReduction, 0.5f}},
       {},
       10,
       MethodType::Aoe,
       kMissAll,
       {10}},
      {"general reduction and multiplier",
       {{StatKey::DamageReduction, 0.5f}},
       {{StatKey::PhysicalDamageReduction, 2}},
       10,
       MethodType::Melee,
       kMissAll,
       {10}},
      {"below the floor", {}, {}, 0.5f, MethodType::Melee, kMissAll, {1}},
      {"nothing at all is still one point", {}, {}, 0, MethodType::Melee, kMissAll, {1}},
      {"over time ignores evasion, criticals, blocks, armour and reductions",
       {{StatKey::Evasion, 1},
        {StatKey::BlockChance, 1},
        {StatKey::Armor, 100},
        {StatKey::DamageReduction, 0.5f},
        {StatKey::MeleeDamageReduction, 0.5f}},
       {{StatKey::CritChance, 1}},
       10,
       MethodType::Overtime,
       {0.5, 0, 0.5, 0.5, 1},
       {10}},
      {"a reflected hit is never evaded or critical",
       {{StatKey::Evasion, 1}},
       {{StatKey::CritChance, 1}},
       10,
       MethodType::Reflect,
       {0.5, 0, 1, 1, 0.5, 1},
       {10}},
  };
  for (const Case& c : cases) {
    // New fighters for each case start at full health and not yet hurt, so no state carries over
    // from the previous hit.
    actors::Actor* attacker = Fighter("Attacker", 100, c.attacker);
    actors::Actor* defender = Fighter("Defender", 100, c.defender);
    const HitResult result = Hit(attacker, defender, c.value, c.draws, DamageType::Physical, c.method);
    Check(result, c.expect, c.name);
    ExpectAllDrawsUsed(c.name);
    // The health must fall by exactly the damage reported, which ties the result to what was
    // applied.
    EXPECT_NEAR(defender->Health().CurrentHealth(), 100 - c.expect.damage, 1e-4) << c.name;
    EXPECT_EQ(result.DamageType, DamageType::Physical);
  }
}

TEST_F(DamageCalculatorTest, LifeStealHealsTheAttackerExceptOverTime) {
  actors::Actor* attacker = Fighter("Attacker", 100, {{StatKey::LifeStealPercentage, 0.5f}});
  actors::Actor* defender = Fighter("Defender", 100);
  // Starting at half health leaves room for the heal to show: half of 10 lifts 50 to 55.
  attacker->Health().SetCurrentHealth(50);
  Hit(attacker, defender, 10, kMissAll);
  EXPECT_FLOAT_EQ(attacker->Health().CurrentHealth(), 55);
  Hit(attacker, defender, 10, {1, 0, 0.5, 1}, DamageType::Physical, MethodType::Overtime); // hurt already rolled
  EXPECT_FLOAT_EQ(attacker->Health().CurrentHealth(), 55);
  // Two hits of 10 were taken, so the over-time hit did land and the missing heal is not down to a
  // miss.
  EXPECT_FLOAT_EQ(defender->Health().CurrentHealth(), 80);
}

// The share is taken from the defender: 10 + 0.1 * 200 = 30. The attacker's 100 health would give
// only 20. Raw damage gets the share too, although it rolls nothing.
TEST_F(DamageCalculatorTest, TheHealthShareAddsToEveryKindOfHit) {
  struct Case {
    DamageType type;
    std::deque<double> draws;
    float damage;
  };
  const Case cases[] = {
      {DamageType::Physical, kMissAll, 30},
      {DamageType::Magic, {0, 1, 1}, 30},
      {DamageType::Raw, {}, 30},
  };
  for (const Case& c : cases) {
    actors::Actor* attacker = Fighter("Attacker", 100);
    actors::Actor* defender = Fighter("Defender", 200);
    dealer.DamageSource().SetDamageHealthPercentage(0.1f);
    const HitResult result = Hit(attacker, defender, 10, c.draws, c.type);
    EXPECT_FLOAT_EQ(result.Damage, c.damage);
    EXPECT_EQ(result.DamageType, c.type);
    ExpectAllDrawsUsed("share");
  }
}

// Both sides reflect half. The defender sends 5 back, and the attacker's own stat would return
// part of that if reflected hits could reflect, taking the defender below 90. The order list shows
// that the reflected hit is applied in the middle of the outer calculation, before the outer
// damage lands.
TEST_F(DamageCalculatorTest, AReflectedShareHitsTheAttackerFirstAndNeverBouncesBack) {
  actors::Actor* attacker = Fighter("Attacker", 100, {{StatKey::ReflectDamageMul, 0.5f}});
  actors::Actor* defender = Fighter("Defender", 100, {{StatKey::ReflectDamageMul, 0.5f}});
  // The callbacks write to this by reference, so it is declared before the subscriptions and
  // therefore destroyed after them.
  std::vector<std::string> order;
  auto a = attacker->Health().SubscribeRecieveDamageEvent(
      [&](float d, DamageType) { order.push_back("attacker " + std::to_string(static_cast<int>(d))); });
  auto d = defender->Health().SubscribeRecieveDamageEvent(
      [&](float dmg, DamageType) { order.push_back("defender " + std::to_string(static_cast<int>(dmg))); });
  // Outer evasion and spread; the reflected hit's evasion, spread, pierce, block, critical and
  // hurt; then the outer pierce, block, critical and hurt.
  const HitResult result = Hit(attacker, defender, 10, {1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1});
  ExpectAllDrawsUsed("reflect");
  EXPECT_FLOAT_EQ(result.Damage, 10);
  EXPECT_FLOAT_EQ(attacker->Health().CurrentHealth(), 95);
  EXPECT_FLOAT_EQ(defender->Health().CurrentHealth(), 90);
  EXPECT_EQ(order, (std::vector<std::string>{"attacker 5", "defender 10"}));

  // Over time nothing is reflected.
  Hit(attacker, defender, 10, {1, 0, 0.5, 1, 1}, DamageType::Physical, MethodType::Overtime);
  ExpectAllDrawsUsed("over time");
  EXPECT_FLOAT_EQ(attacker->Health().CurrentHealth(), 95);
}

// Magic draws the spread and then two hurt rolls, with none for evasion, pierce, block or
// critical. Its floor is 2, not the 1 of physical hits.
TEST_F(DamageCalculatorTest, EveryStepOfTheMagicPipeline) {
  struct Case {
    std::string name;
    Stats defender;
    Stats attacker;
    float value;
    std::deque<double> draws;
    float damage;
  };
  // Anti-magic works only together with the attacker's penetration, as the factor 1 - antimagic *
  // penetration. With 0.5 and no penetration the factor is 1, with penetration 1 it is 0.5 and 10
  // becomes 5. Penetration 4 would give -1, so the factor stops at 0 and the floor makes the
  // damage 2.
  const std::vector<Case> cases = {
      {"plain", {}, {}, 10, {0, 1, 1}, 10},
      {"spread", {}, {}, 10, {1, 1, 1}, 11},
      {"anti-magic alone does nothing", {{StatKey::MagicArmor, 0.5f}}, {}, 10, {0, 1, 1}, 10},
      {"anti-magic against penetration", {{StatKey::MagicArmor, 0.5f}}, {{StatKey::MagicPen, 1}}, 10, {0, 1, 1}, 5},
      {"the factor stops at 0", {{StatKey::MagicArmor, 0.5f}}, {{StatKey::MagicPen, 4}}, 10, {0, 1, 1}, 2},
      {"magic multiplier", {}, {{StatKey::MagicalDmgMul, 2}}, 10, {0, 1, 1}, 20},
      {"boss reduction", {{StatKey::BossDamageReduction, 0.5f}}, {}, 10, {0, 1, 1}, 5},
      {"general reduction", {{StatKey::DamageReduction, 0.5f}}, {}, 10, {0, 1, 1}, 5},
      {"below the floor", {}, {}, 1, {0, 1, 1}, 2},
      {"never evaded, blocked or critical",
       {{StatKey::Evasion, 1}, {StatKey::BlockChance, 1}, {StatKey::ReflectDamageMul, 1}},
       {{StatKey::CritChance, 1}, {StatKey::LifeStealPercentage, 1}},
       10,
       {0, 1, 1},
       10},
  };
  for (const Case& c : cases) {
    actors::Actor* attacker = Fighter("Attacker", 100, c.attacker);
    actors::Actor* defender = Fighter("Defender", 100, c.defender);
    // Away from full health, both a heal from life steal and a loss from reflection would move
    // this 50, so the check at the end of the loop rules out both.
    attacker->Health().SetCurrentHealth(50);
    const HitResult result = Hit(attacker, defender, c.value, c.draws, DamageType::Magic);
    // Hurt is expected to be false throughout: a magic result does not report it, even when the
    // defender becomes hurt.
    Check(result, {c.damage, true, false, false, false, false}, c.name);
    ExpectAllDrawsUsed(c.name);
    EXPECT_NEAR(defender->Health().CurrentHealth(), 100 - c.damage, 1e-4) << c.name;
    EXPECT_EQ(attacker->Health().CurrentHealth(), 50) << c.name;
  }
}

TEST_F(DamageCalculatorTest, MagicRollsTheHurtChanceTwice) {
  actors::Actor* attacker = Fighter("Attacker", 100, {{StatKey::HurtChance, 0.5f}});
  actors::Actor* defender = Fighter("Defender", 100);
  // Draw 0 is the spread. With a chance of 0.5 the roll of 0.7 misses and 0.3 passes, so the
  // defender ends up hurt by the second roll.
  const HitResult result = Hit(attacker, defender, 10, {0, 0.7, 0.3}, DamageType::Magic);
  ExpectAllDrawsUsed("two rolls");
  EXPECT_TRUE(defender->IsHurt);
  EXPECT_FALSE(result.Hurt);
  // Once hurt, no roll at all.
  Hit(attacker, defender, 10, {0}, DamageType::Magic);
  ExpectAllDrawsUsed("hurt already");
}

// A reduction of 1 leaves before any draw and before the floor, so the damage is 0 rather than 2.
// The early way out must still empty the queue, or the modifier would leak into the next hit.
TEST_F(DamageCalculatorTest, FullMagicReductionDealsNothingButSucceedsAndDropsTheAttackerQueue) {
  actors::Actor* attacker = Fighter("Attacker", 100, {{StatKey::HurtChance, 0}});
  actors::Actor* defender = Fighter("Defender", 100, {{StatKey::DamageReduction, 1}});
  // Modifiers for both sides are queued on the defender's calculator, the attacker's included. The
  // cast reaches the concrete class that Fighter adds, which has the queue methods.
  auto* calculator = dynamic_cast<actors::DamageCalculator*>(&defender->DamageCalculator());
  calculator->AddAttackerTemporaryModifier(
      StatKey::HurtChance, std::make_shared<actors::StatModifier>(1.0f, actors::StatModType::Flat, nullptr));
  const HitResult result = Hit(attacker, defender, 10, {}, DamageType::Magic);
  ExpectAllDrawsUsed("nothing rolled");
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.Damage, 0);
  EXPECT_EQ(defender->Health().CurrentHealth(), 100);
  EXPECT_TRUE(calculator->AttackerTemporaryModifiers().Empty());
  EXPECT_EQ(attacker->Stats().GetValue(StatKey::HurtChance), 0);
}

TEST_F(DamageCalculatorTest, RawHitsBypassEverything) {
  actors::Actor* attacker = Fighter("Attacker", 100, {{StatKey::CritChance, 1}});
  actors::Actor* defender =
      Fighter("Defender", 100, {{StatKey::Evasion, 1}, {StatKey::Armor, 1000}, {StatKey::DamageReduction, 1}});
  // The script holds nothing but the marker, so a raw hit that rolled even once would be caught.
  // Armour 1000 and full reduction still let all 10 through.
  const HitResult result = Hit(attacker, defender, 10, {}, DamageType::Raw);
  ExpectAllDrawsUsed("raw");
  Check(result, {10, true, false, false, false, false}, "raw");
}

TEST_F(DamageCalculatorTest, InvincibleAndImmuneDefendersTakeNothing) {
  actors::Actor* attacker = Fighter("Attacker", 100);
  actors::Actor* defender = Fighter("Defender", 100);
  auto* calculator = dynamic_cast<actors::DamageCalculator*>(&defender->DamageCalculator());
  defender->Health().SetInvincible(true);
  HitResult result = Hit(attacker, defender, 10, {});
  EXPECT_TRUE(result.Immune);
  EXPECT_FALSE(result.Success);
  defender->Health().SetInvincible(false);

  // Type and method immunities are separate, and either one is enough. The magic hit below is
  // melee and stopped by its type, the ranged hit is physical and stopped by its method, and a
  // physical melee hit passes.
  calculator->SetImmuneDamageType(DamageType::Magic, true);
  calculator->SetImmuneDamageMethod(MethodType::Range, true);
  EXPECT_TRUE(Hit(attacker, defender, 10, {}, DamageType::Magic).Immune);
  EXPECT_TRUE(Hit(attacker, defender, 10, {}, DamageType::Physical, MethodType::Range).Immune);
  EXPECT_EQ(defender->Health().CurrentHealth(), 100);
  EXPECT_FALSE(Hit(attacker, defender, 10, kMissAll).Immune);
  EXPECT_FALSE(calculator->IsImmuneDamageType(DamageType::Raw));

  // Initializing again forgets them.
  calculator->Initialize(*defender);
  EXPECT_FALSE(calculator->IsImmuneDamageType(DamageType::Magic));
  // The calculator's own dealer for reflected damage must still carry the Reflect method after a
  // second Initialize, since that method exempts a reflected hit from evasion and criticals.
  EXPECT_EQ(calculator->ReflectDamageDealer().DamageSource().Method(), MethodType::Reflect);
}

TEST_F(DamageCalculatorTest, TheFirstQueuedModifierOfAStatWinsForOneCalculation) {
  actors::Actor* attacker = Fighter("Attacker", 100, {{StatKey::CritChance, 0}});
  // The stats start at 0 instead of being left out, because a temporary modifier takes effect only
  // on a stat the group already has.
  actors::Actor* defender = Fighter("Defender", 100, {{StatKey::Armor, 0}});
  auto* calculator = dynamic_cast<actors::DamageCalculator*>(&defender->DamageCalculator());
  auto sure = std::make_shared<actors::StatModifier>(1.0f, actors::StatModType::Flat, nullptr);
  auto never = std::make_shared<actors::StatModifier>(-1.0f, actors::StatModType::Flat, nullptr);
  calculator->AddAttackerTemporaryModifier(StatKey::CritChance, sure);
  // If both modifiers applied, +1 and -1 would cancel, and if the last one won the chance would be
  // -1. A critical hit is possible only when the first is used alone.
  calculator->AddAttackerTemporaryModifier(StatKey::CritChance, never);
  calculator->AddDefenderTemporaryModifier(
      StatKey::Armor, std::make_shared<actors::StatModifier>(100.0f, actors::StatModType::Flat, nullptr));
  // A stat the group lacks takes nothing.
  calculator->AddDefenderTemporaryModifier(
      StatKey::Evasion, std::make_shared<actors::StatModifier>(1.0f, actors::StatModType::Flat, nullptr));

  // The invincible return leaves the queues for the next calculated hit.
  defender->Health().SetInvincible(true);
  Hit(attacker, defender, 10, {});
  EXPECT_FALSE(calculator->AttackerTemporaryModifiers().Empty());
  defender->Health().SetInvincible(false);

  const HitResult result = Hit(attacker, defender, 10, kMissAll);
  EXPECT_TRUE(result.Critical);
  // The critical comes first, 10 * 1.5 = 15, so the armour term is 100 / (100 + 10 * 15) = 0.4 and
  // 9 points remain.
  EXPECT_FLOAT_EQ(result.Damage, 15 * (1 - 100.0f / (100 + 150)));
  EXPECT_TRUE(calculator->AttackerTemporaryModifiers().Empty());
  EXPECT_TRUE(calculator->DefenderTemporaryModifiers().Empty());
  // The modifiers are lent for one calculation, so both stats must read 0 again and hold no
  // leftover entry.
  EXPECT_EQ(attacker->Stats().GetValue(StatKey::CritChance), 0);
  EXPECT_EQ(defender->Stats().GetValue(StatKey::Armor), 0);
  EXPECT_TRUE(attacker->Stats().GetModifiers(StatKey::CritChance).empty());

  // The next hit is plain again.
  EXPECT_FALSE(Hit(attacker, defender, 10, kMissAll).Critical);
}

TEST_F(DamageCalculatorTest, TheHitThatEmptiesHealthIsTheLastAndMarksTheDefenderDead) {
  actors::Actor* attacker = Fighter("Attacker", 100);
  actors::Actor* defender = Fighter("Defender", 10);
  HitResult result = Hit(attacker, defender, 10, kMissAll);
  EXPECT_TRUE(result.LastHit);
  EXPECT_TRUE(defender->Die);
  // The calculator itself answers again, but no longer as the last hit.
  dealer.DamageSource().SetValue(10);
  engine::Random::Script({1, 0, 1, 1, 1});
  // Calling the calculator directly goes round the dealer, which would refuse a dead defender. The
  // arguments run defender first, unlike DealDamage.
  result = defender->DamageCalculator().CalculateDamage(*defender, *attacker, dealer.DamageSource(), dealer.Tagger());
  EXPECT_FALSE(result.LastHit);
  EXPECT_EQ(defender->Health().CurrentHealth(), 0);
  // A dealer refuses a dead defender.
  result = Hit(attacker, defender, 10, {});
  EXPECT_FALSE(result.Success);
  EXPECT_EQ(result.Damage, 0);
}

TEST_F(DamageCalculatorTest, ASeededRunRepeatsItsCriticalsAndLifeSteal) {
  auto run = [&] {
    // Seeding inside the lambda gives both runs the same sequence. They call the dealer directly,
    // because Hit would replace the generator's draws with a script.
    engine::Random::InitState(2024);
    actors::Actor* attacker =
        Fighter("Attacker", 1000, {{StatKey::CritChance, 0.4f}, {StatKey::LifeStealPercentage, 0.2f}});
    actors::Actor* defender = Fighter("Defender", 1000, {{StatKey::Evasion, 0.2f}, {StatKey::BlockChance, 0.2f}});
    attacker->Health().SetCurrentHealth(500);
    dealer.DamageSource().SetValue(10);
    std::vector<std::string> hits;
    // A hit is at most 11 * 1.5 = 16.5, so 40 of them take no more than 660 of the defender's 1000
    // health and it is alive for the whole loop.
    for (int i = 0; i < 40; ++i)
      hits.push_back(dealer.DealDamage(attacker, defender).ToString());
    // The last entry is the attacker's health, not a hit. The counting loop passes over it because
    // it contains neither searched text, and the final check reads it back.
    hits.push_back(std::to_string(attacker->Health().CurrentHealth()));
    return hits;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
  int criticals = 0;
  int evaded = 0;
  for (const std::string& hit : first) {
    criticals += hit.find("Critical: True") != std::string::npos;
    evaded += hit.find("Evade: True") != std::string::npos;
  }
  // The bounds make sure the runs really mixed outcomes. Two equal runs without a single critical
  // or evasion would prove little.
  EXPECT_GT(criticals, 0);
  EXPECT_LT(criticals, 40);
  EXPECT_GT(evaded, 0);
  EXPECT_GT(std::stof(first.back()), 500); // life steal healed
}

} // namespace
