// Strokes through marks and physics strokes with real fingers on the shipped stage: what a
// stroke must touch to stay, when each completes, the stroke limit's game over, and fingers
// that were down before the run.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/pattern/DrawPattern.h"
#include "level/mechanics/physicsdraw/DrawPhysics.h"
#include "level/runtime/commands/BaseCommand.h"

namespace {

using engine::Vec2;
using framework::EventKey;

class StrokeMechanicsTest : public ::testing::Test, public mechanicstage::MechanicStage {
protected:
  void SetUp() override {
    Build();
    framework::EventBus::AddListener(EventKey::GameOver, framework::Callback<>([this] { ++gameOvers; }));
  }
  void TearDown() override { TearDownStage(); }

  int gameOvers = 0;
};

TEST_F(StrokeMechanicsTest, AStrokeMissingAMarkIsWipedAtTheReleaseAndOneThroughEveryMarkStays) {
  // Three marks on a line; each box is 0.4 square.
  AddPoint("Star1", {-1, 0, 0});
  AddPoint("Star2", {0, 0, 0});
  AddPoint("Star3", {1, 0, 0});
  auto pattern = factory->DrawPattern("Thread", 0.1f, "Star", 0.4f, 0.4f, "#FF0000");
  auto run = pattern->Execute();
  Frames(2);
  ASSERT_EQ(pattern->Marks().size(), 3u);

  // Through the first two only.
  Stroke({-1.2f, 0}, {0.4f, 0}, 16);
  EXPECT_FALSE(pattern->Points().empty()) << "drawn while the finger is down";
  Up({0.4f, 0});
  Frames(1);
  EXPECT_FALSE(run.IsDone());
  EXPECT_TRUE(pattern->Points().empty()) << "wiped at the release";
  for (const auto& mark : pattern->Marks())
    EXPECT_FALSE(mark.Done) << "a new stroke starts from nothing";

  // Through all three, in another order: it stays.
  Stroke({1.1f, 0.1f}, {-1.1f, -0.1f}, 22);
  EXPECT_FALSE(run.IsDone()) << "only at the release";
  Up({-1.1f, -0.1f});
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_FALSE(pattern->Points().empty()) << "the winning stroke stays drawn";
  for (const auto& mark : pattern->Marks())
    EXPECT_TRUE(mark.Done);
}

TEST_F(StrokeMechanicsTest, APhysicsStrokeWithoutConditionsCompletesAtItsRelease) {
  struct Case {
    const char* name;
    int limit;         // 0: no limit
    int gameOversSeen; // after two releases
  };
  // LimitedLine(1): the one stroke is the last; its release completes the command and asks
  // for game over once, however many releases follow.
  const Case cases[] = {{"no limit", 0, 0}, {"one stroke", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameOvers = 0;
    auto draw = factory->DrawPhysics(std::string("Lines") + c.name, 0.1f, "#000000");
    if (c.limit > 0) draw->LimitedLine(c.limit);
    auto run = draw->Execute();
    Frames(1);
    Stroke({-1, 1}, {1, 1}, 10);
    EXPECT_FALSE(run.IsDone());
    ASSERT_NE(draw->Collider(), nullptr);
    Up({1, 1});
    Frames(1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    Stroke({-1, 2}, {1, 2}, 4);
    Up({1, 2});
    Frames(1);
    EXPECT_EQ(gameOvers, c.gameOversSeen);
  }
}

TEST_F(StrokeMechanicsTest, AfterTheLimitGameOverIsAskedForOnceNotAtEveryRelease) {
  AddPoint("Far", {0, -5, 0});
  auto never = factory->WaitMillis(1e9);
  auto draw = factory->DrawPhysics("Lines", 0.1f, "#000000")->LimitedLine(2)->AddWaitComplete(never, nullptr);
  auto run = draw->Execute();
  Frames(1);
  for (int i = 0; i < 5; ++i) {
    Stroke({-1, 0.5f * static_cast<float>(i)}, {1, 0.5f * static_cast<float>(i)}, 4);
    Up({1, 0.5f * static_cast<float>(i)});
    Frames(1);
    EXPECT_EQ(gameOvers, i < 1 ? 0 : 1) << "release " << i + 1;
  }
  EXPECT_TRUE(draw->AskedForGameOver());
  EXPECT_FALSE(run.IsDone()) << "only a condition completes it";
  draw->Cancel();
  Frames(1);
}

TEST_F(StrokeMechanicsTest, AConditionThatCompletesInsideItsOwnStartCompletesTheStroke) {
  // A wait of no time completes while it starts, before the mechanic has looked at it.
  auto draw = factory->DrawPhysics("Lines", 0.1f, "#000000")->AddWaitComplete(factory->WaitMillis(0), nullptr);
  auto run = draw->Execute();
  Frames(3);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(StrokeMechanicsTest, AFingerAlreadyDownWhenTheStrokeStartsCompletesNothing) {
  Down({0, 0});
  Move({0.2f, 0});
  auto draw = factory->DrawPhysics("Lines", 0.1f, "#000000");
  auto run = draw->Execute();
  Frames(1);
  Move({0.6f, 0});
  Up({0.6f, 0});
  Frames(1);
  EXPECT_FALSE(run.IsDone()) << "nothing was drawn by this run";
  Stroke({-1, 1}, {1, 1}, 6);
  Up({1, 1});
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(StrokeMechanicsTest, AFallingStrokeCarriesItsPointsInItsOwnBody) {
  auto draw = factory->DrawPhysics("Seeds", 0.1f, "#000000")->AddRigidbody2D(false);
  auto run = draw->Execute();
  Frames(1);
  Stroke({-0.5f, 1}, {0.5f, 1}, 6);
  Up({0.5f, 1});
  ASSERT_NE(draw->Line(), nullptr);
  engine::Transform* stroke = draw->Line()->Owner()->GetTransform();
  const float startY = stroke->Position().y;
  Frames(30);
  EXPECT_LT(stroke->Position().y, startY - 0.1f) << "the stroke falls, its line with it";
  ASSERT_NE(draw->LineActor(), nullptr);
  EXPECT_FLOAT_EQ(draw->LineActor()->Transform()->Position().y, 0) << "the container stays";
}

} // namespace
