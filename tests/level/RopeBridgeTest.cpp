// Rope bridges between real actors: the built actor, the hanging rope and its failures.
#include "level/commands/effect/RopeBridge.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "fixtures/EffectLevel.h"
#include "framework/EventKey.h"
#include "level/commands/effect/BuildBridge.h"
#include "level/runtime/lua/RunScript.h"

namespace {

using level::commands::RopeBridge;

class RopeBridgeTest : public ::testing::Test {
protected:
  // Places Left at the origin and Right at the given point, runs the command and finds the rope by
  // searching below the world root. The search can give null, so callers assert on the result
  // before using it. The default colour is red with alpha 0x80, which is 128/255.
  RopeBridge* Build(float endX, float endY, int segments, const std::string& color = "#FF000080") {
    level.Actor("Left", "Root", 0, 0);
    level.Actor("Right", "Root", endX, endY);
    auto command = level.factory->BuildBridge("Bridge", "Left", "Right", color, segments);
    run = command->Execute();
    EXPECT_TRUE(run.IsCompletedSuccessfully()) << "ends within Execute";
    return level.view->Root()->Owner()->GetComponentInChildren<RopeBridge>();
  }

  // Declared before run, so the level is destroyed after the task.
  effectlevel::Level level;
  engine::Task<void> run;
};

TEST_F(RopeBridgeTest, HangsStraightDownThenSagsBetweenItsEnds) {
  RopeBridge* rope = Build(3, 0, 25);
  ASSERT_NE(rope, nullptr);
  EXPECT_TRUE(level.world->HasActor("Bridge"));
  EXPECT_EQ(rope->GetTransform()->Parent(), level.view->Root()) << "moved under the world root";
  ASSERT_EQ(rope->Segments().size(), 25u);
  // No frame has passed yet. 25 points have 24 gaps of 0.2, so the last one hangs at -4.8.
  EXPECT_FLOAT_EQ(rope->Segments()[24].posNow.y, -24 * 0.2f) << "a vertical line from the start";
  EXPECT_FLOAT_EQ(rope->Segments()[24].posNow.x, 0.0f);

  // Gives the rope time to swing from the vertical line into its resting curve.
  level.Frames(240);
  const auto& segments = rope->Segments();
  EXPECT_NEAR(segments.front().posNow.x, 0.0f, 1e-4f);
  // The near end is held to 1e-4, while the far end is allowed to be off by 0.05.
  EXPECT_NEAR(segments.back().posNow.x, 3.0f, 0.05f);
  float lowest = 0;
  for (const auto& s : segments)
    lowest = std::fmin(lowest, s.posNow.y);
  EXPECT_LT(lowest, -1.0f) << "4.8 units of rope over a 3-unit gap sag below the line";
  // Index 12 is the middle point, with 12 gaps on either side.
  EXPECT_LT(segments[12].posNow.y, -1.0f);

  engine::LineRenderer* line = rope->Line();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PositionCount(), 25);
  EXPECT_FALSE(line->UseWorldSpace());
  EXPECT_FLOAT_EQ(line->StartWidth(), rope->LineWidth());
  EXPECT_EQ(line->StartColor(), (engine::Color{1, 0, 0, 128.0f / 255.0f}));
  EXPECT_EQ(line->EndColor(), line->StartColor());
  EXPECT_FLOAT_EQ(line->GetPosition(12).y, segments[12].posNow.y);
  ASSERT_NE(rope->EdgeCollider(), nullptr) << "the template assigns its edge collider";
  EXPECT_EQ(rope->EdgeCollider()->PointCount(), 25);
}

TEST_F(RopeBridgeTest, FollowsAMovedEndActor) {
  RopeBridge* rope = Build(3, 0, 25);
  ASSERT_NE(rope, nullptr);
  level.Frames(120);
  // Only the actor moves and the rope is not told, so it has to read the end's position while it
  // steps.
  level.world->FindActor("Right")->Transform()->SetPosition({2, 1, 0});
  level.Frames(60);
  EXPECT_NEAR(rope->Segments().back().posNow.y, 1.0f, 0.05f);
}

TEST_F(RopeBridgeTest, TautRopeFallsShortOfItsFarEnd) {
  RopeBridge* rope = Build(10, 0, 5); // 4 gaps of 0.2 for 10 units
  ASSERT_NE(rope, nullptr);
  level.Frames(60);
  const auto& segments = rope->Segments();
  // At rest length the rope reaches 0.8 of the 10 units. Its gaps may stretch, so the test only
  // asks that the last point stays more than 0.5 short.
  EXPECT_LT(segments.back().posNow.x, 10.0f - 0.5f);
  for (const auto& s : segments)
    EXPECT_NEAR(s.posNow.y, 0.0f, 0.05f);
}

TEST_F(RopeBridgeTest, OneSegmentSitsOnTheEndActorWithoutAnEdge) {
  RopeBridge* rope = Build(2, 1, 1);
  ASSERT_NE(rope, nullptr);
  level.Frames(5);
  ASSERT_EQ(rope->Segments().size(), 1u);
  // The single segment is both first and last; the end actor's place wins over Left's origin.
  EXPECT_EQ(rope->Segments()[0].posNow, (engine::Vec2{2, 1}));
  EXPECT_EQ(rope->Line()->PositionCount(), 1);
  // An edge needs two points, so the collider is switched off.
  EXPECT_FALSE(rope->EdgeCollider()->Enabled());
}

TEST_F(RopeBridgeTest, UnreadableColourGivesTransparentBlack) {
  // A bad colour does not fail the command, as Build still expects success. With alpha 0 the line
  // is drawn fully transparent.
  RopeBridge* rope = Build(3, 0, 10, "not a colour");
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->Line()->StartColor(), (engine::Color{0, 0, 0, 0}));
}

TEST_F(RopeBridgeTest, AMissingEndFailsBeforeAnythingIsBuilt) {
  level.Actor("Left", "Root");
  engine::LogCapture log;
  auto run = level.factory->BuildBridge("Bridge", "Left", "Nowhere", "#FFFFFF", 25)->Execute();
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_FALSE(level.world->HasActor("Bridge"));
  // HasActor sees registered actors only; walking the scene roots would also find a rope object
  // that was created but never registered.
  for (engine::GameObject* root : level.scene->RootObjects())
    EXPECT_EQ(root->GetComponentInChildren<RopeBridge>(true), nullptr) << root->Name();
  bool logged = false;
  for (const auto& line : log.Lines())
    logged |= line.text.find("Actor id not found: Nowhere") != std::string::npos;
  EXPECT_TRUE(logged);
  level.Frames(3); // nothing to step or draw
}

TEST_F(RopeBridgeTest, ASegmentCountBelowOneIsRefused) {
  level.Actor("Left", "Root");
  level.Actor("Right", "Root", 2, 0);
  engine::LogCapture log;
  // Both ends exist, so the count of 0 is the one thing left to refuse. One segment, tested above,
  // is the smallest count that works.
  EXPECT_TRUE(level.factory->BuildBridge("Bridge", "Left", "Right", "#FFFFFF", 0)->Execute().IsFaulted());
  EXPECT_FALSE(level.world->HasActor("Bridge"));
}

TEST_F(RopeBridgeTest, AnUninitializedRopeNeitherStepsNorDraws) {
  engine::GameObject* object = level.scene->CreateGameObject("Loose");
  object->AddComponent<engine::LineRenderer>();
  // Added by hand and never given ends or segments, so its frame updates have nothing to work on
  // and must leave the line empty.
  auto* rope = object->AddComponent<RopeBridge>();
  level.Frames(5);
  EXPECT_FALSE(rope->Initialized());
  EXPECT_TRUE(rope->Segments().empty());
  EXPECT_EQ(object->GetComponent<engine::LineRenderer>()->PositionCount(), 0);
}

TEST_F(RopeBridgeTest, AScriptBuildsABridgeAndTheCancelKeysLeaveItAlone) {
  level.Actor("Left", "Root", -1, 0);
  level.Actor("Right", "Root", 1, 0);
  auto& lua = level.Lua();
  // The script keeps the command in a global, so that the second script can still reach it.
  ASSERT_TRUE(level::lua::RunScript(lua, R"(
    bridge = cmdFactory:BuildBridge("Span", "Left", "Right", "#00FF00", 12)
  )",
                                    "Bridge Script"));
  // The keys go out between building and running the command. One that listened to them would be
  // cancelled by now and build no bridge.
  for (const char* key :
       {framework::EventKey::LevelComplete, framework::EventKey::CleanupTask, framework::EventKey::ExitScene})
    framework::EventBus::Broadcast(key);
  ASSERT_TRUE(level::lua::RunScript(lua, "bridge:Execute()", "Bridge Run"));
  EXPECT_TRUE(level.world->HasActor("Span"));
  auto* rope = level.view->Root()->Owner()->GetComponentInChildren<RopeBridge>();
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->Segments().size(), 12u);
  // The colour text has no alpha digits, which gives an alpha of 1.
  EXPECT_EQ(rope->Line()->StartColor(), (engine::Color{0, 1, 0, 1}));
}

} // namespace
