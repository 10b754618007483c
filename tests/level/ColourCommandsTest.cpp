/*
 * Checks the commands that change an actor's look, mainly the one that sets a colour. The colour
 * text is parsed when the command is built, and Execute then writes the result to the actor's
 * image and sprite. The fixture builds a level with a cat whose graphic records the calls made on
 * it, so the script test can compare those calls in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "level/commands/look/GraphicCommands.h"
#include "level/fixtures/LookFixtures.h"
#include "level/runtime/lua/RunScript.h"

namespace {

using engine::Color;
using engine::LogCapture;
namespace cmd = level::commands;

// The tolerance absorbs float rounding but is far below one 8-bit step, 1/255 or about 0.0039, so
// a channel off by one still fails.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4);
  EXPECT_NEAR(actual.g, expected.g, 1e-4);
  EXPECT_NEAR(actual.b, expected.b, 1e-4);
  EXPECT_NEAR(actual.a, expected.a, 1e-4);
}

class ColourCommandsTest : public ::testing::Test {
protected:
  levelharness::Level level;
  // Members initialize in declaration order: the recorded cat has to exist before the two lookups
  // below can find it.
  std::shared_ptr<lookfixtures::RecordingGraphic> graphic = lookfixtures::RecordedCat(level);
  engine::GameObject* cat = level.world->FindActor("Cat")->SceneObject();
  engine::SpriteRenderer* sprite = cat->GetComponentInChildren<engine::SpriteRenderer>();
};

TEST_F(ColourCommandsTest, ColoursBothTheImageAndTheSpriteWholeAlphaIncluded) {
  auto* image = cat->AddComponent<engine::ui::Image>();
  EXPECT_TRUE(level.factory->SetColorImage("Cat", "#FF000080")->Execute().IsCompletedSuccessfully());
  ExpectColor(image->GetColor(), {1, 0, 0, 128.0f / 255.0f});
  ExpectColor(sprite->GetColor(), {1, 0, 0, 128.0f / 255.0f});
}

TEST_F(ColourCommandsTest, ColourTextsAreReadWhenTheScriptBuildsTheCommand) {
  struct Case {
    const char* text;
    Color color;
  };
  for (const Case& c : {Case{"#0F0", {0, 1, 0, 1}}, Case{"#00FF0080", {0, 1, 0, 128.0f / 255.0f}},
                        Case{"#102030", {16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}}, Case{"red", {1, 0, 0, 1}}}) {
    SCOPED_TRACE(c.text);
    ExpectColor(level.factory->SetColorImage("Cat", c.text)->GetColor(), c.color);
  }
}

TEST_F(ColourCommandsTest, TextThatDoesNotReadGivesTransparentBlackWithAWarning) {
  // Near misses: empty, no hash, digits that are not hexadecimal, five digits, a capital in the
  // name, a trailing space.
  for (const char* text : {"", "FF0000", "#GG0000", "#12345", "Red", "#FF000080 "}) {
    SCOPED_TRACE(text);
    LogCapture log;
    auto command = level.factory->SetColorImage("Cat", text);
    ExpectColor(command->GetColor(), Color::Clear());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot read the colour"));
    // White first, so the clear colour checked below can come from nothing but this Execute.
    sprite->SetColor(Color::White());
    EXPECT_TRUE(command->Execute().IsCompletedSuccessfully());
    ExpectColor(sprite->GetColor(), Color::Clear());
  }
}

TEST_F(ColourCommandsTest, AnActorWithNeitherImageNorSpriteStillFinishes) {
  level.world->BuildActor("Box", level.models->ActorRepo().Get("Box"));
  EXPECT_TRUE(level.factory->SetColorImage("Box", "#FFFFFF")->Execute().IsCompletedSuccessfully());
}

TEST_F(ColourCommandsTest, SpritesUnderInactiveObjectsAreSkipped) {
  sprite->Owner()->SetActive(false);
  EXPECT_TRUE(level.factory->SetColorImage("Cat", "#000000")->Execute().IsCompletedSuccessfully());
  ExpectColor(sprite->GetColor(), Color::White());
}

TEST_F(ColourCommandsTest, MissingActorFails) {
  LogCapture log;
  EXPECT_TRUE(level.factory->SetColorImage("Nobody", "#FFF")->Execute().IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
}

// The whole group from a script: every appearance method builds its command.
TEST_F(ColourCommandsTest, ScriptBuildsTheAppearanceCommandsThroughTheFactory) {
  auto& lua = level.Lua();
  lua.DoString(R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:SetColorImage("Cat", "#00000080"))
    seq:Add(cmdFactory:SetAlpha("Cat", 0.5))
    seq:Add(cmdFactory:SetSortingLayer("Cat", "Default"))
    seq:Add(cmdFactory:SetSortingOrder("Cat", 4))
    seq:Add(cmdFactory:SetMaskMode("Cat", "inside"))
    seq:Add(cmdFactory:SetMaskMode("Cat"))
    seq:Add(cmdFactory:AllowMask("Cat", true))
    seq:Add(cmdFactory:SetDrawMode("Cat", "Tiled", 3, 2))
    seq:Add(cmdFactory:Fade("Cat", 1, 0, 0.1))
    seq:Execute()
  )",
               "Level Script");
  // Alpha stays at 128/255 although SetAlpha asked for 0.5. The two differ by about 0.002, more
  // than the tolerance, so SetAlpha did not touch the sprite's colour.
  ExpectColor(sprite->GetColor(), {0, 0, 0, 128.0f / 255.0f});
  EXPECT_EQ(sprite->GetDrawMode(), engine::SpriteRenderer::DrawMode::Tiled);
  // The mask mode "inside" arrives as 0, and leaving the argument out arrives as -1.
  EXPECT_THAT(graphic->calls, ::testing::ElementsAre("layer Default", "order 4", "mode 0", "mode -1", "mask on"));
  // Has to outlast the 0.1 second fade, which runs on after the script has returned.
  level.Frames(12);
  EXPECT_FLOAT_EQ(graphic->alpha, 0);
}

} // namespace
