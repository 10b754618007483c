/*
 * Runs the sorting, masking and draw mode commands and checks what reaches the drawing. The
 * fixture swaps in a graphic that records each call as text, so the first test can compare
 * arguments and order. The draw mode test reads a real sprite instead. The remaining tests expect
 * a faulted run when the sprite or the actor is missing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "level/commands/look/GraphicCommands.h"
#include "level/fixtures/LookFixtures.h"

namespace {

using ::testing::ElementsAre;
using DrawMode = engine::SpriteRenderer::DrawMode;
namespace cmd = level::commands;

class RenderOrderCommandsTest : public ::testing::Test {
protected:
  levelharness::Level level;
  std::shared_ptr<lookfixtures::RecordingGraphic> graphic = lookfixtures::RecordedCat(level);
};

TEST_F(RenderOrderCommandsTest, PassThroughCommandsMakeOneCallEachAndFinishAtOnce) {
  std::vector<std::shared_ptr<level::commands::BaseCommand>> commands = {
      level.factory->SetSortingLayer("Cat", "NoSuchLayer"), level.factory->SetSortingOrder("Cat", -7),
      level.factory->SetMaskMode("Cat", std::string("outside")), level.factory->AllowMask("Cat", false)};
  for (const auto& command : commands)
    EXPECT_TRUE(command->Execute().IsCompletedSuccessfully());
  // The text "outside" arrives as mode 1, so this line also depends on the numbering of the mask
  // modes.
  EXPECT_THAT(graphic->calls, ElementsAre("layer NoSuchLayer", "order -7", "mode 1", "mask off"));
}

TEST_F(RenderOrderCommandsTest, MaskModeTextsMatchExactly) {
  struct Case {
    std::optional<std::string> text;
    level::MaskMode mode;
  };
  // Matching is case-sensitive: "Inside" ends as None, just like a missing text.
  for (const Case& c : {Case{"inside", level::MaskMode::Inside}, Case{"outside", level::MaskMode::Outside},
                        Case{"Inside", level::MaskMode::None}, Case{"none", level::MaskMode::None},
                        Case{"NONE", level::MaskMode::None}, Case{std::nullopt, level::MaskMode::None}}) {
    EXPECT_EQ(level.factory->SetMaskMode("Cat", c.text)->Mode(), c.mode) << c.text.value_or("(none)");
  }
}

TEST_F(RenderOrderCommandsTest, DrawModeTextsMatchExactlyAndTheSizeIsAlwaysSet) {
  auto* sprite = level.world->FindActor("Cat")->SceneObject()->GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  struct Case {
    const char* text;
    DrawMode mode;
  };
  for (const Case& c : {Case{"Sliced", DrawMode::Sliced}, Case{"Tiled", DrawMode::Tiled},
                        Case{"sliced", DrawMode::Simple}, Case{"", DrawMode::Simple}}) {
    // Starting from Tiled shows that an unknown text writes Simple and does not keep the old mode.
    sprite->SetDrawMode(DrawMode::Tiled);
    EXPECT_TRUE(level.factory->SetDrawMode("Cat", c.text, 2.5f, 4)->Execute().IsCompletedSuccessfully());
    EXPECT_EQ(sprite->GetDrawMode(), c.mode) << c.text;
    EXPECT_EQ(sprite->Size(), (engine::Vec2{2.5f, 4}));
  }
}

TEST_F(RenderOrderCommandsTest, DrawModeWithoutASpriteFails) {
  // The actor exists, so this fault does not come from the id lookup.
  level.world->BuildActor("Box", level.models->ActorRepo().Get("Box"));
  EXPECT_TRUE(level.factory->SetDrawMode("Box", "Sliced", 1, 1)->Execute().IsFaulted());
}

TEST_F(RenderOrderCommandsTest, MissingActorFails) {
  // Created before Execute, because the message is logged during that call.
  engine::LogCapture log;
  EXPECT_TRUE(level.factory->SetSortingOrder("Nobody", 1)->Execute().IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
}

} // namespace
