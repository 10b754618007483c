// The attribute classes around the stat group: stat names, formulas, minion setters and
// the level upgrader.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "actors/core/Actor.h"
#include "actors/stats/BaseLevelUpgrader.h"
#include "actors/stats/EnumCollection.h"
#include "actors/stats/Formula.h"
#include "actors/stats/MinionAttributeSetter.h"
#include "actors/stats/ModifierData.h"
#include "actors/stats/StatKey.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/ComponentFields.h"

namespace {

using actors::Actor;
using actors::Formula;
using actors::StatKey;
using engine::LogCapture;
using engine::LogLevel;

// The set drops repeated texts, so its size counts distinct names. Adding a stat with a new text
// changes the 66, while adding one that reuses a text leaves it as it is.
TEST(StatKey, NamesAreDistinctAndTheRenamedConstantsKeepTheirTexts) {
  std::set<std::string_view> names(StatKey::All.begin(), StatKey::All.end());
  EXPECT_EQ(names.size(), 66u);
  struct Case {
    const char* constant;
    std::string_view text;
  };
  const Case cases[] = {
      {StatKey::MovementSpeed, "MoveSpeed"},
      {StatKey::MagicArmor, "Antimagic"},
      {StatKey::CritMul, "CritDamageMul"},
      {StatKey::LifeStealPercentage, "LifeSteal"},
      {StatKey::CooldownModifier, "CdMod"},
      {StatKey::PhysicalDamageReduction, "PhysicalDmgMul"},
      {StatKey::ReflectDamageMul, "ReflectDmgPercentage"},
      {StatKey::ExtraMonsterDamageReduction, "MonsterDmgReduction"},
      {StatKey::StorageCapacityModifier, "StorageCap"},
      {StatKey::MonsterItemRarity, "MonItemRarityMul"},
  };
  // One side is a string_view, so the comparison is by characters. With two const char* values
  // EXPECT_EQ would compare addresses.
  for (const Case& c : cases)
    EXPECT_EQ(c.constant, c.text);
  EXPECT_EQ(StatKey::All.front(), "DropWeaponChance");
  EXPECT_EQ(StatKey::All.back(), "MonItemRarityMul");
}

TEST(EnumCollection, DamageTypesAreListedInValueOrder) {
  // ASSERT rather than EXPECT, because the loop below indexes three entries and must not run on a
  // shorter list.
  ASSERT_EQ(actors::EnumCollection::DamageTypes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<std::size_t>(actors::EnumCollection::DamageTypes[i]), i);
}

// The cases fix operator meaning as well as results. With baseVal 1 and tier 3, "baseVal + tier ^
// 2" gives 1 + 9 = 10, so ^ is a power that binds tighter than +. With 9 and 0, the min/max case
// gives 4 + 1 = 5.
TEST(Formula, EvaluatesArithmeticOverBaseValAndTier) {
  struct Case {
    const char* expression;
    float baseVal;
    int tier;
    float expected;
  };
  const Case cases[] = {
      {"baseVal", 7, 3, 7},
      {"baseVal * (1 + 0.5 * tier)", 10, 2, 20},
      {"baseVal + tier ^ 2", 1, 3, 10},
      {"tier > 2 ? baseVal * 2 : baseVal", 5, 3, 10},
      {"min(baseVal, 4) + max(tier, 1)", 9, 0, 5},
      {"sqrt(baseVal) * tier", 16, 2, 8},
      {"1.5e1 - baseVal", 5, 0, 10},
  };
  for (const Case& c : cases) {
    // A new capture for each expression keeps an error from one case out of the next one's count.
    LogCapture log;
    EXPECT_FLOAT_EQ(Formula(c.expression).Calculate(c.baseVal, c.tier), c.expected) << c.expression;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.expression;
  }
}

// Each formula is calculated twice but may log only one error, so it has to remember that it
// failed. The fallback is the base value of the current call, 12 and then 3, not a result kept
// from the first call.
TEST(Formula, ATextThatCannotBeEvaluatedIsLoggedOnceAndGivesTheBaseValue) {
  const char* bad[] = {
      "",                 // nothing to evaluate
      "baseVal *",        // cut short
      "hp + 1",           // only baseVal and tier are defined
      "floor(baseVal)",   // no functions beyond the built-in maths
      "os.execute('ls')", // script text is just an unknown name here
      "baseVal / 0",      // not a finite number
      "(baseVal + 1",     // unbalanced
  };
  for (const char* expression : bad) {
    // The capture starts before the formula is built, so the error is counted whether construction
    // or the first calculation reports it.
    LogCapture log;
    Formula formula(expression);
    EXPECT_FLOAT_EQ(formula.Calculate(12, 1), 12) << expression;
    EXPECT_FLOAT_EQ(formula.Calculate(3, 2), 3) << expression;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << expression;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be evaluated")) << expression;
  }
}

TEST(Formula, ACopyEvaluatesOnItsOwnAfterTheOriginalIsGone) {
  auto original = std::make_unique<Formula>("baseVal * tier");
  // Evaluating first means the copies below are taken from a formula that has already been used,
  // not from a fresh one.
  EXPECT_FLOAT_EQ(original->Calculate(2, 3), 6); // compiled in the original
  Formula copy(*original);
  Formula assigned;
  assigned = *original;
  original.reset();
  EXPECT_FLOAT_EQ(copy.Calculate(4, 5), 20);
  EXPECT_FLOAT_EQ(assigned.Calculate(1, 7), 7);
  // A new text must replace what the object evaluated before: 10 - 4 gives 6, where the old
  // product would give 40.
  assigned.SetExpression("baseVal - tier");
  EXPECT_FLOAT_EQ(assigned.Calculate(10, 4), 6);
}

// GoogleTest builds a new fixture for each test, so each test has its own engine and the actors of
// one are gone before the next starts.
class AttributesTest : public ::testing::Test {
protected:
  Actor* MakeActor(const std::string& name) {
    engine::GameObject* object = engine.Scenes().ActiveScene()->CreateGameObject(name);
    return object->AddComponent<Actor>();
  }
  engine::Engine engine;
};

// Damage is 30 on the master and 5 in the record, so ending at 5 shows that the record is applied
// after the copy. Armor exists only on the master and must not appear on the minion.
TEST_F(AttributesTest, OverrideCopiesSharedBasesThenTheRecords) {
  Actor* master = MakeActor("Master");
  Actor* minion = MakeActor("Minion");
  master->Stats().AddStat(StatKey::Hp, 200, 0, 1000);
  master->Stats().AddStat(StatKey::Damage, 30, 0, 100);
  master->Stats().AddStat(StatKey::Armor, 8, 0, 100);
  minion->Stats().AddStat(StatKey::Hp, 10, 0, 1000);
  minion->Stats().AddStat(StatKey::Damage, 1, 0, 100);

  auto* setter = minion->Owner()->AddComponent<actors::MinionAttributeOverride>();
  setter->SetAttributes(minion, master); // no list: nothing
  EXPECT_EQ(minion->Stats().GetBaseValue(StatKey::Hp), 10);

  setter->SetOverrideAttributes({actors::AttributeInspectorData(StatKey::Damage, 5)});
  setter->SetAttributes(minion, master);
  EXPECT_EQ(minion->Stats().GetBaseValue(StatKey::Hp), 200);
  EXPECT_EQ(minion->Stats().GetBaseValue(StatKey::Damage), 5);
  EXPECT_FALSE(minion->Stats().HasStat(StatKey::Armor));
}

// Single percentages apply to the master's value, not to the globally scaled one: 30 * 0.1 = 3,
// whereas scaling the halved 15 would give 1.5. Armor arrives as 8, not 4, because a stat the
// minion lacks is copied unscaled.
TEST_F(AttributesTest, PercentageScalesTheMasterAndThenSingleStats) {
  Actor* master = MakeActor("Master");
  Actor* minion = MakeActor("Minion");
  master->Stats().AddStat(StatKey::Hp, 200, 0, 1000);
  master->Stats().AddStat(StatKey::Damage, 30, 0, 100);
  master->Stats().AddStat(StatKey::Armor, 8, 0, 100);
  minion->Stats().AddStat(StatKey::Hp, 10, 0, 1000);
  minion->Stats().AddStat(StatKey::Damage, 1, 0, 100);
  auto* setter = minion->Owner()->AddComponent<actors::MinionAttributePercentage>();
  setter->SetGlobalPercentage(0.5f);
  setter->SetModifiers({{framework::Keyword("Stats/Damage"), 0.1f}});

  // Without ignore keys the whole group is copied: missing stats come whole.
  setter->SetAttributes(minion, master);
  EXPECT_EQ(minion->Stats().GetBaseValue(StatKey::Hp), 100);
  EXPECT_FLOAT_EQ(minion->Stats().GetBaseValue(StatKey::Damage), 3); // the single stat wins
  EXPECT_EQ(minion->Stats().GetBaseValue(StatKey::Armor), 8);

  // With ignore keys only shared stats are scaled, and ignored ones are left.
  Actor* second = MakeActor("Second");
  second->Stats().AddStat(StatKey::Hp, 10, 0, 1000);
  second->Stats().AddStat(StatKey::Damage, 1, 0, 100);
  auto* ignoring = second->Owner()->AddComponent<actors::MinionAttributePercentage>();
  ignoring->SetGlobalPercentage(0.5f);
  ignoring->SetModifiers({{framework::Keyword("Stats/Damage"), 0.1f}});
  // Damage is also listed in the modifiers above, so its staying at 1 instead of becoming 3 shows
  // that an ignore key beats a single percentage.
  ignoring->SetIgnoreKeys(std::vector<framework::Keyword>{"Stats/Damage"});
  ignoring->SetAttributes(second, master);
  EXPECT_EQ(second->Stats().GetBaseValue(StatKey::Hp), 100);
  EXPECT_EQ(second->Stats().GetBaseValue(StatKey::Damage), 1);
  EXPECT_FALSE(second->Stats().HasStat(StatKey::Armor));
  EXPECT_TRUE(ignoring->IsIgnore("Other/Damage")); // by the key's name only

  // No master: nothing.
  ignoring->SetAttributes(second, nullptr);
  EXPECT_EQ(second->Stats().GetBaseValue(StatKey::Hp), 100);
}

// Records what reaches the OnSetUpgrade hook, so the test can tell a refused id from one that was
// stored and passed on.
class CountingUpgrader : public actors::BaseLevelUpgrader {
public:
  std::vector<std::pair<int, int>> calls;

protected:
  void OnSetUpgrade(int skillId, int level) override { calls.emplace_back(skillId, level); }
};

TEST_F(AttributesTest, TheLevelUpgraderStoresSixLevelsAndRefusesOtherIds) {
  Actor* actor = MakeActor("Hero");
  auto* upgrader = actor->Owner()->AddComponent<CountingUpgrader>();
  EXPECT_EQ(upgrader->GetActor(), actor);
  upgrader->SetLevel(0, 3);
  upgrader->SetLevel(5, 9);
  // The capture begins after the two valid calls, so the two errors counted below belong to ids 6
  // and -1, just outside the accepted range of 0 to 5.
  LogCapture log;
  upgrader->SetLevel(6, 1);
  upgrader->SetLevel(-1, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(upgrader->calls, (std::vector<std::pair<int, int>>{{0, 3}, {5, 9}}));
  EXPECT_EQ(upgrader->Level(0), 3);
  EXPECT_EQ(upgrader->Level(5), 9);
  // The result is the part above 1. In float, 1.2f - 1 lands three representable steps from 0.2f,
  // which EXPECT_FLOAT_EQ tolerates and EXPECT_EQ would not.
  EXPECT_FLOAT_EQ(upgrader->ConvertPercentageToAttributeValue(1.2f), 0.2f);
}

// Without an "order" field the order follows the kind, 0 for Flat and 1 for PercentAdd, while a
// written order such as 7 wins. A missing type gives Flat silently, but an unknown type gives Flat
// with a warning.
TEST(ModifierData, RecordsReadTheirKindAndOrderAsTemplatesWriteThem) {
  struct Case {
    const char* json;
    actors::StatModType type;
    int order;
    bool warns;
  };
  const Case cases[] = {
      {R"({"attribute": "Damage", "value": 5})", actors::StatModType::Flat, 0, false},
      {R"({"attribute": "Damage", "value": 5, "type": "PercentAdd"})", actors::StatModType::PercentAdd, 1, false},
      {R"({"attribute": "Damage", "value": 5, "type": "PercentMult", "order": 7})", actors::StatModType::PercentMul, 7,
       false},
      // Only "PercentMult" names the multiplicative kind.
      {R"({"attribute": "Damage", "value": 5, "type": "PercentMul"})", actors::StatModType::Flat, 0, true},
  };
  for (const Case& c : cases) {
    const nlohmann::json json = nlohmann::json::parse(c.json);
    engine::ComponentFields fields(json, nullptr, "test");
    LogCapture log;
    const actors::ModifierData data = actors::ModifierData::Read(fields);
    EXPECT_EQ(data.AttributeName(), "Damage");
    // The checks below dereference the modifier, so a missing one has to end the test here.
    ASSERT_TRUE(data.Modifier());
    EXPECT_EQ(data.Modifier()->Value(), 5);
    EXPECT_EQ(data.Modifier()->Type(), c.type) << c.json;
    EXPECT_EQ(data.Modifier()->Order, c.order) << c.json;
    EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns) << c.json;
  }
}

} // namespace
