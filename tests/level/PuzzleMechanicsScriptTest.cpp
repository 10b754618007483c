// A level script builds every puzzle mechanic through the factory's script methods, with their
// chain methods and defaults, and plays a bubble and a choice out.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/options/ABOptionsView.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/RunScript.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"

namespace {

// A stage with its own Lua environment, in which scripts reach the stage's factory through the
// global cmdFactory.
class ScriptStage : public mechanicstage::MechanicStage {
public:
  // The stage is built first, because its factory is what gets stored in the environment at the
  // end.
  ScriptStage() {
    Build();
    level::RegisterLevelLuaBindings();
    env = std::make_unique<level::lua::adapters::LuaEnvAdapter>();
    env->Global()->Set("cmdFactory", factory);
  }
  // The body runs before the env member is destroyed, so the Lua environment is still alive during
  // the teardown.
  ~ScriptStage() { TearDownStage(); }

  bool Run(const std::string& script) { return level::lua::RunScript(*env, script, "Mechanics Script"); }
  // Text("chosen") runs "return chosen" and takes the first result, so the expression has to yield
  // a value that can be read as a string.
  std::string Text(const std::string& expression) {
    return env->DoString("return " + expression, "check").front().AsString();
  }
};

TEST(PuzzleMechanicsScriptTest, EveryMechanicIsBuiltWithItsChainMethods) {
  ScriptStage s;
  // The actors and points the script names are set up before it runs.
  s.Actor("Bow", "Bow", {0, -4, 0});
  s.Actor("Dart", "Dart", {0, -4, 0});
  s.Actor("Apple", "Apple", {0, 3, 0});
  s.Actor("Net", "Box");
  s.Actor("Wheel", "Box");
  s.Actor("Peg", "Box", {0, 2, 0});
  s.Actor("Slot", "Box", {2, 0, 0});
  s.AddPoint("Up1", {0, 1, 0});
  s.AddPoint("Up2", {0, 2, 0});
  s.AddPoint("Apple_1", {-1, 2, 0});
  s.AddPoint("Apple_2", {1, 2, 0});
  s.AddPoint("Apple_3", {0, 4, 0});
  ASSERT_TRUE(s.Run(R"(
    local hit = cmdFactory:Run(function() end)
    cmdFactory:AddBoxCollider2D("Net", 1, 1):Execute()
    cmdFactory:AddBoxCollider2D("Peg", 1, 1):Execute()
    cmdFactory:AddBoxCollider2D("Slot", 1, 1):Execute()
    aim = cmdFactory:Aim("Bow", "Dart", "Up1", "Up2", 1, 2, 0, false)
      :AddTrigger("Apple", hit, "Apple_")
      :AddPlaneTriggerOutRange("Net", 30, 30, true, hit)
      :AddAnim(hit):SetTimeDelayFire(150.5):AutoComplete()
    rotate = cmdFactory:RotateGP("Wheel", 2):AddTrigger("Peg", "Slot", hit, 1, 1, 1, 1)
    dots = cmdFactory:ConnectDotPair("Wheel", "Dot", 0.2, 0.5):AddTutorial(hit, "Tut"):AddCommandDoneSingle(hit)
    grid = cmdFactory:ConnectPoints("Grid", "1-2-0", "0-3-win", "0-0-0", "0-0-0", "")
    options = cmdFactory:ABOptions("Panel"):Add("A", hit):Add("B", hit)
    chat = cmdFactory:Chat("Phone", "Chat_Hero_Mom", 1000, 2, 2)
    dialog = cmdFactory:ShowDialog("Bubble", "Hello", "right", 100, 100)
    placed = cmdFactory:ShowDialog("Placed", "Hi", "left", 100, 100, 40, "Up1", 12.5)
  )"));
  // Each check is a separate chunk. It can see these names because the script assigns them as
  // globals, without local.
  for (const char* name : {"aim", "rotate", "dots", "grid", "options", "chat", "dialog", "placed"}) {
    EXPECT_TRUE(s.env->DoString(std::string("return ") + name + " ~= nil", "check").front().AsBoolean()) << name;
  }
  // The two dialogs are the ones executed; the other mechanics are checked for being built.
  ASSERT_TRUE(s.Run("dialog:Execute() placed:Execute()"));
  EXPECT_TRUE(s.world->HasActor("Bubble"));
  s.Frames(60);
  // The world still returns the actor after its scene object is gone, so the null scene object is
  // the sign that the bubble has ended.
  EXPECT_EQ(s.world->FindActor("Bubble")->SceneObject(), nullptr) << "typed, slept and gone";
}

TEST(PuzzleMechanicsScriptTest, AChoiceMadeInTheScriptsPanelRunsItsFunction) {
  ScriptStage s;
  auto panel = s.Actor("Panel", "ABOptions");
  // Each function appends its letter to chosen, so a final "A" proves that A ran exactly once and
  // B did not; running both would leave two letters.
  ASSERT_TRUE(s.Run(R"(
    chosen = ""
    cmdFactory:ABOptions("Panel")
      :Add("A", cmdFactory:Run(function() chosen = chosen .. "A" end))
      :Add("B", cmdFactory:Run(function() chosen = chosen .. "B" end))
      :Execute()
  )"));
  // Gives the executed panel a frame before its buttons are looked up and pressed.
  s.Frames(1);
  auto* view = panel->SceneObject()->GetComponentInChildren<level::mechanics::ABOptionsView>(true);
  for (auto* option : view->ButtonViews()) {
    if (!option->IsId("A")) continue;
    const auto corners = option->Owner()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    s.DownScreen(centre);
    s.UpScreen(centre);
  }
  EXPECT_EQ(s.Text("chosen"), "A");
}

} // namespace
