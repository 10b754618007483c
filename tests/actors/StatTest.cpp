/*
 * Exercises a single stat, which turns a base value and an ordered list of modifiers into a
 * clamped final value and tells its listeners about it. Changing the base, the modifier list or a
 * held modifier's value triggers the recalculation, whereas changing a bound does not. A modifier
 * keeps a pointer back to the stat that holds it, and several tests pin when that pointer is set,
 * moved and cleared. The rest cover the two formulas, the listener threshold, the refused bounds
 * and the exact texts.
 */
#include "actors/stats/Stat.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using actors::Stat;
using actors::StatModifier;
using actors::StatModType;
using actors::StatModTypeHelper;

// Builds a modifier with an explicit order and no source, so it counts as coming from the null
// source.
std::shared_ptr<StatModifier> Mod(float value, StatModType type, int order) {
  return std::make_shared<StatModifier>(value, type, order);
}

struct ModRow {
  float value;
  StatModType type;
};

// One row of the formula table. The field poe is what both CalculateFinalValuePOE and Value() must
// give, and alternative is what CalculateFinalValue must give for the same modifiers.
struct FormulaCase {
  const char* name;
  float base;
  std::vector<ModRow> mods; // orders follow the list, so list order is kept
  float poe;
  float alternative;
};

TEST(StatFormula, BothFormulasOverModifierTables) {
  const float kHuge = std::numeric_limits<float>::max();
  // The interleaved row shows the difference. The main formula gathers each kind first: (10 + 5) *
  // (1 + 0.5 + 0.5) * 1.2 * 0.5 = 18. The alternative applies each separate run as it comes: 15 *
  // 1.5 * 1.2 * 1.5 * 0.5 = 20.25. In the same way a flat 3 after a doubling gives (2 + 3) * 2 =
  // 10 in the main formula, but 2 * 2 + 3 = 7 in the alternative.
  const std::vector<FormulaCase> cases = {
      {"no modifiers", 4.0f, {}, 4.0f, 4.0f},
      {"grouped kinds",
       10.0f,
       {{5, StatModType::Flat},
        {0.5f, StatModType::PercentAdd},
        {0.5f, StatModType::PercentAdd},
        {0.2f, StatModType::PercentMul},
        {-0.5f, StatModType::PercentMul}},
       18.0f,
       18.0f},
      {"interleaved percent-add runs",
       10.0f,
       {{5, StatModType::Flat},
        {0.5f, StatModType::PercentAdd},
        {0.2f, StatModType::PercentMul},
        {0.5f, StatModType::PercentAdd},
        {-0.5f, StatModType::PercentMul}},
       18.0f,
       20.25f},
      // The main formula sums every positive multiplier before applying it.
      {"two positive multipliers",
       10.0f,
       {{1.0f, StatModType::PercentMul}, {1.0f, StatModType::PercentMul}},
       30.0f,
       40.0f},
      {"alternative rounds to two decimals", 1.0f, {{0.005f, StatModType::Flat}}, 1.005f, 1.0f},
      {"flat after multiplier", 2.0f, {{1.0f, StatModType::PercentMul}, {3.0f, StatModType::Flat}}, 10.0f, 7.0f},
      {"huge value stays finite before clamping", kHuge, {}, kHuge, kHuge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stat stat(c.base);
    // The rising order keeps the modifiers in table order, which the alternative formula depends
    // on.
    int order = 0;
    for (const auto& m : c.mods)
      stat.AddModifier(Mod(m.value, m.type, order++));
    EXPECT_FLOAT_EQ(stat.CalculateFinalValuePOE(c.base), c.poe);
    // The stored value must agree with the main formula; the alternative is computed on request
    // and does not feed Value().
    EXPECT_FLOAT_EQ(stat.Value(), c.poe);
    EXPECT_FLOAT_EQ(stat.CalculateFinalValue(c.base), c.alternative);
  }
}

TEST(StatFormula, AlternativeRoundsHalvesToEven) {
  Stat stat;
  // 0.125 and 0.375 are exact in binary, so they are true halves at two decimals.
  EXPECT_FLOAT_EQ(stat.CalculateFinalValue(0.125f), 0.12f);
  // Both halves are needed: 12.5 hundredths goes down to 12 and 37.5 goes up to 38, so neither
  // always rounding up nor always rounding down would pass.
  EXPECT_FLOAT_EQ(stat.CalculateFinalValue(0.375f), 0.38f);
}

TEST(StatFormula, TemporaryValueClampsAndStoresNothing) {
  Stat stat(5.0f, 0.0f, 10.0f);
  std::vector<float> heard;
  stat.AddListener([&](float v) { heard.push_back(v); });
  // The result is held to the range 0 to 10, yet the stat keeps its value of 5.
  EXPECT_FLOAT_EQ(stat.CalculateTemporaryValue(50.0f), 10.0f);
  EXPECT_FLOAT_EQ(stat.CalculateTemporaryValue(-3.0f), 0.0f);
  EXPECT_FLOAT_EQ(stat.Value(), 5.0f);
  // The single call is the one made when the listener was added.
  EXPECT_EQ(heard.size(), 1u);
}

TEST(StatBounds, ConstructionClampsWithTheBoundsInForce) {
  // The base is clamped before the new minimum applies, while the lower bound is still 0. So -5
  // becomes 0 although the range -10 to 10 would admit it.
  Stat low(-5.0f, -10.0f, 10.0f);
  EXPECT_FLOAT_EQ(low.BaseValue(), 0.0f);
  EXPECT_FLOAT_EQ(low.ConstraintMin(), -10.0f);
  EXPECT_FLOAT_EQ(low.ConstraintMax(), 10.0f);

  Stat one(1.0f);
  EXPECT_FLOAT_EQ(one.BaseValue(), 1.0f);
  EXPECT_FLOAT_EQ(one.Value(), 1.0f);
  EXPECT_EQ(one.ConstraintMax(), std::numeric_limits<float>::max());
}

TEST(StatBounds, BaseAndValueAreClamped) {
  Stat stat(0.0f, 0.0f, 10.0f);
  stat.SetBaseValue(25.0f);
  EXPECT_FLOAT_EQ(stat.BaseValue(), 10.0f);
  stat.SetBaseValue(-4.0f);
  EXPECT_FLOAT_EQ(stat.BaseValue(), 0.0f);
  stat.SetBaseValue(8.0f);
  // A multiplier of 1 doubles the base: 8 * 2 = 16, which the maximum cuts to 10. LastValue then
  // holds 8, the value before this recalculation.
  stat.AddModifier(Mod(1.0f, StatModType::PercentMul, 0));
  EXPECT_FLOAT_EQ(stat.Value(), 10.0f);
  EXPECT_FLOAT_EQ(stat.LastValue, 8.0f);
}

TEST(StatBounds, NewBoundsWaitForTheNextRecalculation) {
  Stat stat(8.0f);
  // The value and the base both stay at 8, above the new maximum, because setting a bound only
  // stores it.
  stat.SetConstraintMax(5.0f);
  EXPECT_FLOAT_EQ(stat.Value(), 8.0f);
  EXPECT_FLOAT_EQ(stat.BaseValue(), 8.0f);
  // No matching source, yet the stat recalculates.
  EXPECT_FALSE(stat.RemoveAllModifiersFromSource(&stat));
  EXPECT_FLOAT_EQ(stat.Value(), 5.0f);
}

TEST(StatBounds, CrossedBoundsAreRefusedWithAnError) {
  engine::LogCapture log;
  Stat stat(0.0f, 2.0f, 10.0f);
  // A minimum above the current maximum, or a maximum below the current minimum, is logged and
  // dropped, so the old pair stays. The double space in the expected messages is part of the text.
  stat.SetConstraintMin(12.0f);
  stat.SetConstraintMax(1.0f);
  EXPECT_FLOAT_EQ(stat.ConstraintMin(), 2.0f);
  EXPECT_FLOAT_EQ(stat.ConstraintMax(), 10.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Min value 12 cannot be greater than Max value  10"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Max value 1 cannot be smaller than Min value  2"));

  // Emptied so that the checks below cannot match the messages logged above.
  log.Clear();
  Stat fresh;
  // Infinity exceeds even the default maximum, the largest float, so it is refused. The message
  // shows that bound with seven significant digits and an exponent.
  fresh.SetConstraintMin(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(log.Contains("cannot be greater than Max value  3.402823E+38"));
  fresh.SetConstraintMin(0.5f);
  // The minimum of 0.5 was accepted, so this smaller maximum is refused; very small numbers are
  // written with an exponent too.
  fresh.SetConstraintMax(0.0000125f);
  EXPECT_TRUE(log.Contains("Max value 1.25E-05 cannot be smaller than Min value  0.5"));
}

TEST(StatListeners, AddCallsAtOnceAndThresholdIsCumulative) {
  Stat stat(7.0f);
  std::vector<float> heard;
  stat.AddListener([&](float v) { heard.push_back(v); });
  // The listener hears the current value during AddListener, before anything changes.
  ASSERT_EQ(heard, std::vector<float>{7.0f});

  stat.SetBaseValue(0.5f);
  ASSERT_EQ(heard.size(), 2u);
  // Each step is below the threshold; together they cross it.
  stat.SetBaseValue(0.50005f);
  // The change is measured from the last announced value, 0.5, not from the previous value. The
  // distances are 0.00005, then 0.00009, and 0.00013 for the next step, which is the first to be
  // announced. Comparing neighbouring values would let a slow drift go unheard.
  stat.SetBaseValue(0.50009f);
  EXPECT_EQ(heard.size(), 2u);
  stat.SetBaseValue(0.50013f);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(heard.back(), 0.50013f);

  // Same base: nothing is recalculated, so LastValue stays put.
  stat.LastValue = -1.0f;
  stat.SetBaseValue(0.50013f);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_FLOAT_EQ(stat.LastValue, -1.0f);
}

TEST(StatListeners, RemovedAndClearedListenersAreNotCalled) {
  Stat stat(1.0f);
  int first = 0;
  int second = 0;
  auto id = stat.AddListener([&](float) { ++first; });
  stat.AddListener([&](float) { ++second; });
  stat.RemoveListener(id);
  stat.SetBaseValue(2.0f);
  // The first listener heard only the call made on adding it; the second heard that and the change
  // to 2.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  stat.ClearAllListeners();
  stat.SetBaseValue(3.0f);
  EXPECT_EQ(second, 2);
}

TEST(StatListeners, ListenerMayRemoveItselfWhileNotified) {
  Stat stat(1.0f);
  Stat::ListenerId id = 0;
  int calls = 0;
  // The callback already runs inside AddListener, before id has been assigned, so it must skip its
  // first call. It captures id by reference to see the real value on the second call, where it
  // removes itself in the middle of the notification. The change to 3 then goes unheard, which
  // leaves two calls.
  id = stat.AddListener([&](float) {
    ++calls;
    if (calls > 1) stat.RemoveListener(id);
  });
  stat.SetBaseValue(2.0f);
  stat.SetBaseValue(3.0f);
  EXPECT_EQ(calls, 2);
}

TEST(StatModifiers, KeptInOrderAndRemovedByIdentity) {
  Stat stat(10.0f);
  auto late = Mod(1.0f, StatModType::Flat, 5);
  // The lower order puts this one first, although it is added second.
  auto early = Mod(2.0f, StatModType::Flat, -1);
  auto twin = Mod(1.0f, StatModType::Flat, 5); // equal but distinct
  stat.AddModifier(late);
  stat.AddModifier(early);
  EXPECT_EQ(stat.GetModifier(0), early);
  EXPECT_EQ(stat.GetModifier(1), late);
  // An index outside the list, on either side, gives null.
  EXPECT_EQ(stat.GetModifier(2), nullptr);
  EXPECT_EQ(stat.GetModifier(-1), nullptr);
  EXPECT_FLOAT_EQ(stat.Value(), 13.0f);

  // Lookup and removal compare the object itself, so a modifier with the same value, kind and
  // order is not found.
  EXPECT_FALSE(stat.HasModifier(twin));
  EXPECT_FALSE(stat.RemoveModifier(twin));
  // Removal also clears the modifier's holder. The value falls from 10 + 2 + 1 = 13 to 12.
  EXPECT_TRUE(stat.RemoveModifier(late));
  EXPECT_EQ(late->HolderStat(), nullptr);
  EXPECT_FLOAT_EQ(stat.Value(), 12.0f);
}

TEST(StatModifiers, ValueChangeRecalculatesHolder) {
  Stat stat(10.0f);
  auto mod = Mod(0.5f, StatModType::PercentAdd, 1);
  stat.AddModifier(mod);
  EXPECT_EQ(mod->HolderStat(), &stat);
  // The modifier passes the change on to its holder, so the stat is up to date without another
  // call: 10 * (1 + 1) = 20.
  mod->SetValue(1.0f);
  EXPECT_FLOAT_EQ(stat.Value(), 20.0f);

  // A clone takes the value, kind and order but belongs to no stat until it is added to one.
  auto copy = mod->Clone();
  EXPECT_EQ(copy->HolderStat(), nullptr);
  EXPECT_FLOAT_EQ(copy->Value(), 1.0f);
  EXPECT_EQ(copy->Type(), StatModType::PercentAdd);
  EXPECT_EQ(copy->Order, 1);
}

TEST(StatModifiers, SourcesCountAndRemoveTogether) {
  int ownerA = 0;
  int ownerB = 0;
  Stat stat(10.0f);
  stat.AddModifier(std::make_shared<StatModifier>(1.0f, StatModType::Flat, &ownerA));
  stat.AddModifier(std::make_shared<StatModifier>(0.5f, StatModType::PercentMul, &ownerA));
  stat.AddModifier(std::make_shared<StatModifier>(2.0f, StatModType::Flat, &ownerB));
  stat.AddModifier(Mod(3.0f, StatModType::Flat, 0));
  // Built with a source instead of an order, a modifier takes its order from its kind. PercentMul
  // gets 2 and so sorts behind the three flat ones.
  EXPECT_EQ(stat.GetModifier(3)->Order, 2); // order from the kind
  EXPECT_EQ(stat.CountModifiersFromSource(&ownerA), 2);
  // Null is matched like any other source and finds the modifier that was built without one.
  EXPECT_EQ(stat.CountModifiersFromSource(nullptr), 1);

  EXPECT_TRUE(stat.RemoveAllModifiersFromSource(&ownerA));
  EXPECT_EQ(stat.Modifiers().size(), 2u);
  // Both modifiers of the first owner go in one call, leaving 10 + 2 + 3 = 15. Removing the null
  // source then takes off the 3.
  EXPECT_FLOAT_EQ(stat.Value(), 15.0f);
  EXPECT_TRUE(stat.RemoveAllModifiersFromSource(nullptr));
  EXPECT_FLOAT_EQ(stat.Value(), 12.0f);
}

TEST(StatModifiers, NoHolderMarkOutlivesItsStat) {
  auto cleared = Mod(5.0f, StatModType::Flat, 0);
  auto held = Mod(3.0f, StatModType::Flat, 0);
  {
    Stat stat(1.0f);
    stat.AddModifier(cleared);
    stat.ClearModifiers();
    EXPECT_FLOAT_EQ(stat.Value(), 1.0f);
    EXPECT_EQ(cleared->HolderStat(), nullptr);
    stat.AddModifier(held);
  }
  // This modifier was never removed, so the stat's destruction must have cleared the mark;
  // SetValue would otherwise recalculate a stat that is gone.
  EXPECT_EQ(held->HolderStat(), nullptr);
  // Neither may reach the destroyed stat (the sanitizer build checks this).
  cleared->SetValue(2.0f);
  held->SetValue(2.0f);
}

TEST(StatModifiers, SharedModifierFollowsItsLastHolder) {
  auto mod = Mod(5.0f, StatModType::Flat, 0);
  Stat first(1.0f);
  Stat second(1.0f);
  first.AddModifier(mod);
  // The second add moves the holder mark, although the first stat still lists the modifier.
  second.AddModifier(mod);
  EXPECT_TRUE(first.RemoveModifier(mod));
  // Removing it from the first stat must leave the mark alone, since it now names the second.
  // Clearing it would stop later value changes from reaching the second stat, which ends at 1 + 9
  // = 10.
  EXPECT_EQ(mod->HolderStat(), &second);
  mod->SetValue(9.0f);
  EXPECT_FLOAT_EQ(second.Value(), 10.0f);
}

TEST(StatModType, TextsAndFormats) {
  struct Case {
    const char* text;
    StatModType type;
  };
  // The text for PercentMul is spelled with a final t. The enumerator's own spelling, the empty
  // text and wrong letter case all fall back to Flat without an error.
  const Case cases[] = {{"Flat", StatModType::Flat},
                        {"", StatModType::Flat},
                        {"PercentAdd", StatModType::PercentAdd},
                        {"PercentMult", StatModType::PercentMul},
                        {"PercentMul", StatModType::Flat},
                        {"percentadd", StatModType::Flat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StatModifier::StringToType(c.text), c.type);
  }
  EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::Flat), "{0:0}");
  EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::PercentAdd), "{0:p}");
  EXPECT_EQ(StatModTypeHelper::FormatString(StatModType::PercentMul), "{0:p}");
  // Unlike an unknown text, a kind outside the enumeration throws instead of falling back.
  EXPECT_THROW(StatModTypeHelper::FormatString(static_cast<StatModType>(7)), std::out_of_range);
}

TEST(StatText, ToStringNamesEveryField) {
  Stat stat(2.5f, 0.0f, 10.0f);
  auto mod = Mod(0.25f, StatModType::PercentAdd, 3);
  stat.AddModifier(mod);
  // The value is 2.5 * (1 + 0.25) = 3.125. The stat prints only how many modifiers it has, so a
  // modifier can print its whole stat without the two calling each other endlessly.
  EXPECT_EQ(stat.ToString(),
            "_baseValue: 2.5, _value: 3.125, _minValue: 0, _maxValue: 10, attributeModifiers count: 1");
  EXPECT_EQ(mod->ToString(), "value: 0.25, type: PercentAdd, Order: 3, Source: , stat: " + stat.ToString());
  // A clone has no holder, so nothing follows the last label.
  EXPECT_EQ(mod->Clone()->ToString(), "value: 0.25, type: PercentAdd, Order: 3, Source: , stat: ");
}

} // namespace
