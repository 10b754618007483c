// AllowInput on a real touch input.
#include <gtest/gtest.h>

#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider2D.h"
#include "fixtures/EffectLevel.h"
#include "level/commands/effect/PhysicsCommands.h"
#include "level/runtime/lua/RunScript.h"

namespace {

// Follows one touch input through on, off and on again. The first two switches come from C++
// through the factory, the last from a script through cmdFactory, so both routes to the command
// are covered.
TEST(InputCommand, OffThenOnGivesAFreshSelectableAndTrigger) {
  effectlevel::Level level;
  auto box = level.Actor("Box", "Box");
  engine::GameObject* touch = box->Graphic().GraphicRoot()->Owner();
  ASSERT_TRUE(level.factory->AllowInput("Box", true)->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(box->Input().IsActive());
  // Held through a Ref because the component goes away later in the test: Get() then gives null,
  // where a raw pointer would dangle.
  engine::Ref<engine::Selectable> first(touch->GetComponent<engine::Selectable>());
  ASSERT_NE(first.Get(), nullptr);
  ASSERT_NE(touch->GetComponent<engine::BoxCollider2D>(), nullptr);
  EXPECT_TRUE(touch->GetComponent<engine::BoxCollider2D>()->IsTrigger());

  ASSERT_TRUE(level.factory->AllowInput("Box", false)->Execute().IsCompletedSuccessfully());
  EXPECT_FALSE(box->Input().IsActive());
  // The input already reads inactive; the component is looked up only after a frame, so its
  // removal is not promised any earlier.
  level.Frames(1);
  EXPECT_EQ(touch->GetComponent<engine::Selectable>(), nullptr);
  EXPECT_EQ(first.Get(), nullptr) << "the old one is gone";

  auto& lua = level.Lua();
  ASSERT_TRUE(level::lua::RunScript(lua, R"(cmdFactory:AllowInput("Box", true):Execute())", "Input Script"));
  EXPECT_TRUE(box->Input().IsActive());
  auto* fresh = touch->GetComponent<engine::Selectable>();
  ASSERT_NE(fresh, nullptr);
  // Still null, so switching on made a second component and did not bring the first one back.
  EXPECT_EQ(first.Get(), nullptr);
}

TEST(InputCommand, AnActorWithoutTouchInputIgnoresIt) {
  effectlevel::Level level;
  auto root = level.Actor("Root", "Root");
  // The run completes although there is nothing to switch. An unknown actor id is different: that
  // faults.
  EXPECT_TRUE(level.factory->AllowInput("Root", true)->Execute().IsCompletedSuccessfully());
  EXPECT_FALSE(root->Input().IsActive());
}

} // namespace
