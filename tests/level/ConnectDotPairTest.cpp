// Dot pairs joined with real fingers on the layout's named dots: the order of joined lines,
// only the start dot's partner joins, an early release empties the line, the colours, the
// tutorials, and every line emptied at the end.
#include "level/mechanics/dots/ConnectDotPair.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Three pairs on a board: pair n runs from (-3, y) to (3, y) with y = 4 - 3n.
class DotStage : public mechanicstage::MechanicStage {
public:
  DotStage() {
    Build();
    Actor("Board", "Box", {0, 0, 0});
    AddPoint("Dot_Start_1_FF0000", {-3, 1, 0});
    AddPoint("Dot_End_1", {3, 1, 0});
    AddPoint("Dot_Start_2", {-3, -2, 0});
    AddPoint("Dot_End_2_00FF00", {3, -2, 0});
    AddPoint("Dot_Start_3_0000FF", {-3, -5, 0});
    AddPoint("Dot_End_3", {3, -5, 0});
  }
  ~DotStage() { TearDownStage(); }

  static Vec2 StartOf(int pair) { return {-3, 4.0f - 3.0f * static_cast<float>(pair)}; }
  static Vec2 EndOf(int pair) { return {3, 4.0f - 3.0f * static_cast<float>(pair)}; }
  // Draws from the start dot of `pair` towards the end dot, lifting the finger after.
  void Join(int pair) {
    Down(StartOf(pair));
    Move(StartOf(pair) + Vec2(2, 0));
    Move(EndOf(pair) - Vec2(0.2f, 0));
    Up(EndOf(pair) - Vec2(0.2f, 0));
  }
  std::shared_ptr<level::commands::BaseCommand> Note(const std::string& what) {
    return factory->Run([this, what] { ran.push_back(what); });
  }

  std::vector<std::string> ran;
};

TEST(ConnectDotPairTest, PairsJoinedInTheOrder213SortOneTwoThreeAndAllEmptyAtTheEnd) {
  DotStage s;
  auto dots = s.factory->ConnectDotPair("Board", "Dot", 0.2f, 0.5f);
  auto run = dots->Execute();
  s.Join(2);
  s.Join(1);
  EXPECT_EQ(dots->Line(2)->SortingOrder(), 1);
  EXPECT_EQ(dots->Line(1)->SortingOrder(), 2);
  EXPECT_EQ(dots->Line(3)->SortingOrder(), 10) << "not joined yet";
  EXPECT_EQ(dots->Line(1)->PositionCount(), 2);
  EXPECT_EQ(dots->Line(1)->GetPosition(1), Vec3(3, 1, 0)) << "fixed on the partner";
  EXPECT_FALSE(run.IsDone());
  s.Join(3);
  s.Frames(1);
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  for (int pair : {1, 2, 3}) {
    SCOPED_TRACE(pair);
    EXPECT_EQ(dots->Line(pair)->SortingOrder(), pair == 2 ? 1 : pair == 1 ? 2 : 3);
    EXPECT_EQ(dots->Line(pair)->PositionCount(), 0);
    EXPECT_EQ(dots->Line(pair)->SortingLayerName(), "Line");
  }
}

TEST(ConnectDotPairTest, EachLineTakesItsPairsFirstDotsColourOrBlack) {
  DotStage s;
  auto dots = s.factory->ConnectDotPair("Board", "Dot", 0.2f, 0.5f);
  auto run = dots->Execute();
  EXPECT_EQ(dots->Line(1)->StartColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(dots->Line(2)->StartColor(), Color::Black()) << "its second dot's colour does not count";
  EXPECT_EQ(dots->Line(3)->EndColor(), Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(dots->Line(1)->StartWidth(), 0.2f);
}

TEST(ConnectDotPairTest, OnlyTheStartDotsPartnerJoinsAndAnEarlyReleaseEmptiesTheLine) {
  DotStage s;
  auto dots = s.factory->ConnectDotPair("Board", "Dot", 0.2f, 0.5f);
  auto run = dots->Execute();
  // From pair 2's end dot, past pair 1's end dot, then let go.
  s.Down(DotStage::EndOf(2));
  EXPECT_TRUE(dots->InProgress());
  s.Move(DotStage::EndOf(1));
  EXPECT_TRUE(dots->CompletePairs().empty());
  EXPECT_EQ(dots->Line(2)->PositionCount(), 2) << "the line follows the finger";
  s.Up(DotStage::EndOf(1));
  EXPECT_FALSE(dots->InProgress());
  EXPECT_EQ(dots->Line(2)->PositionCount(), 0);
  // A line may begin at either dot of its pair.
  s.Down(DotStage::EndOf(2));
  s.Move(DotStage::StartOf(2));
  EXPECT_EQ(dots->CompletePairs(), std::set<int>{2});
  s.Up(DotStage::StartOf(2));
  // A second finger on another dot while a line is drawn does nothing.
  s.Down(DotStage::StartOf(1));
  s.Down(DotStage::StartOf(3), 1);
  s.Move(DotStage::EndOf(3) - Vec2(0.1f, 0), 1);
  EXPECT_EQ(dots->CompletePairs(), std::set<int>{2}) << "pair 1's line follows every finger";
  EXPECT_EQ(dots->Line(3)->PositionCount(), 0);
  EXPECT_FALSE(run.IsDone());
}

TEST(ConnectDotPairTest, JoiningPairTwoFirstCancelsItsTutorialRemovesItsActorAndStartsNoOther) {
  DotStage s;
  s.Actor("Tut1", "Star");
  s.Actor("Tut2", "Star");
  auto dots = s.factory->ConnectDotPair("Board", "Dot", 0.2f, 0.5f);
  dots->AddTutorial(s.Note("tutorial 1"), "Tut1")
      ->AddTutorial(s.Note("tutorial 2"), "Tut2")
      ->AddCommandDoneSingle(s.Note("pair 1 done"))
      ->AddCommandDoneSingle(s.Note("pair 2 done"));
  auto run = dots->Execute();
  EXPECT_EQ(s.ran, std::vector<std::string>{"tutorial 1"});
  s.Join(2);
  EXPECT_EQ(s.ran, (std::vector<std::string>{"tutorial 1", "pair 2 done"}));
  EXPECT_FALSE(s.world->HasActor("Tut2"));
  s.Join(1);
  EXPECT_EQ(s.ran, (std::vector<std::string>{"tutorial 1", "pair 2 done", "pair 1 done"}))
      << "tutorial 2's actor is gone, so it does not start again";
  EXPECT_FALSE(s.world->HasActor("Tut1"));
}

TEST(ConnectDotPairTest, ACancelEmptiesTheLinesAndEndsCancelled) {
  DotStage s;
  auto dots = s.factory->ConnectDotPair("Board", "Dot", 0.2f, 0.5f);
  auto run = dots->Execute();
  s.Join(1);
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  s.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(dots->Line(1)->PositionCount(), 0);
}

} // namespace
