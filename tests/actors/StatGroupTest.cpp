// The actor's stat group: named stats, answers for missing names, and copies.
#include "actors/stats/StatGroup.h"

#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {

using actors::StatGroup;
using actors::StatModifier;
using actors::StatModType;

TEST(StatGroup, AStatAddedTwiceKeepsTheFirstAndMissingNamesGiveTheDefaults) {
  StatGroup group;
  group.AddStat("Hp", 50, 0, 100);
  group.AddStat("Hp", 5, 1, 10);
  EXPECT_EQ(group.GetBaseValue("Hp"), 50);
  EXPECT_EQ(group.GetMaxConstraint("Hp"), 100);
  EXPECT_EQ(group.TotalStat(), 1);

  // A name that was never added gets the caller's default from the value getters, while the
  // constraint getters fall back to 0 and the largest float.
  EXPECT_EQ(group.GetValue("Armor", 3), 3);
  EXPECT_EQ(group.GetLastValue("Armor", 3), 3);
  EXPECT_EQ(group.GetMinConstraint("Armor"), 0);
  EXPECT_EQ(group.GetMaxConstraint("Armor"), std::numeric_limits<float>::max());
  // Setting the base of a missing name still returns the group, so calls can be chained, but it
  // creates no stat.
  EXPECT_EQ(&group.SetBaseValue("Armor", 9), &group);
  EXPECT_FALSE(group.HasStat("Armor"));
  EXPECT_EQ(group.AddListener("Armor", [](float) {}), 0u);

  // A modifier takes its source from the group, which only a present name accepts.
  auto mod = std::make_shared<StatModifier>(10.0f, StatModType::Flat, nullptr);
  // Only the address of this local matters: it is an identity to match on and is never read
  // through.
  int source = 0;
  group.AddModifier("Armor", mod, &source);
  EXPECT_EQ(mod->Source, nullptr);
  group.AddModifier("Hp", mod, &source);
  // One flat modifier of 10 on a base of 50 gives 60, and removing by source brings back 50.
  EXPECT_EQ(group.GetValue("Hp"), 60);
  EXPECT_EQ(group.CountModifierFromSource("Hp", &source), 1);
  group.RemoveModifiersFromSource(&source);
  EXPECT_EQ(group.GetValue("Hp"), 50);
  EXPECT_EQ(group.ToString(), "StatGroup: TotalStat: 1");
}

TEST(StatGroup, CopyScalesSharedStatsAndAddsTheOthersWhole) {
  StatGroup master;
  master.AddStat("Hp", 100, 0, 500);
  master.AddStat("Damage", 20, 0, 50);
  auto mod = std::make_shared<StatModifier>(1.0f, StatModType::PercentMul, nullptr);
  master.AddModifier("Damage", mod, nullptr);

  StatGroup minion;
  minion.AddStat("Hp", 10, 0, 500);
  // Hp exists in both groups, so its base is replaced by the scaled one: 100 * 0.5 = 50, not 10 +
  // 50.
  minion.Copy(master, 0.5f);
  EXPECT_EQ(minion.GetBaseValue("Hp"), 50);
  EXPECT_EQ(minion.GetBaseValue("Damage"), 20); // added with its full base
  EXPECT_EQ(minion.GetMaxConstraint("Damage"), 50);
  // The base 20 times (1 + 1) is 40, still under the copied maximum of 50.
  EXPECT_EQ(minion.GetValue("Damage"), 40); // the modifier came along
  // The copy holds the same modifier object, not a clone, so the holder mark moves from the
  // master's stat to the minion's.
  EXPECT_EQ(mod->HolderStat(), minion.FindStat("Damage"));
  EXPECT_EQ(minion.StatNames(), (std::vector<std::string>{"Hp", "Damage"}));

  StatGroup other;
  other.AddStat("Hp", 1, 0, 500);
  // The listed names are left out of the copy, so only Hp is scaled, to 100 * 2 = 200.
  other.Copy(master, {"Damage"}, 2.0f);
  EXPECT_EQ(other.GetBaseValue("Hp"), 200);
  EXPECT_FALSE(other.HasStat("Damage"));
}

} // namespace
