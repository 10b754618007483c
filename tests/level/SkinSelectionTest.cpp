/*
 * Executing the skin command writes the chosen id into the player data, while building it changes
 * nothing and Undo completes without bringing the earlier id back. The tests read the outcome from
 * the models that the command and the level share. One of them also saves those models into an
 * empty save root, which shows that the id reaches the save by way of the player data.
 */
#include <gtest/gtest.h>

#include "game/save/GameSaveVer0.h"
#include "game/save/SaveRootVer0.h"
#include "level/commands/motion/Animation.h"
#include "level/fixtures/LevelHarness.h"

namespace {

class SkinSelectionTest : public ::testing::Test {
protected:
  levelharness::Level level;
};

TEST_F(SkinSelectionTest, SelectsInMemoryAndTheNextSaveWritesIt) {
  auto command = level.factory->SetCurrentSkin("12"); // need not be owned
  EXPECT_EQ(level.models->PlayerData().SelectedSkinId, "0") << "nothing changes when built";
  auto run = command->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(level.models->PlayerData().SelectedSkinId, "12");

  game::SaveRootVer0 root;
  game::PlayerSaverVer0().Save(0, root, *level.models);
  // Stops the test here if no player save was written, as the next line dereferences the optional.
  ASSERT_TRUE(root.PlayerSave.has_value());
  EXPECT_EQ(root.PlayerSave->SelectedSkinId, "12");
}

TEST_F(SkinSelectionTest, TheScriptsCurrentSkinKeepsTheOldName) {
  // The script sees the skin name its environment was made with, so storing "3" in the player data
  // does not alter currentSkin.
  auto& env = level.Lua("Classic");
  auto result = env.DoString(R"(
    cmdFactory:SetCurrentSkin("3"):Execute()
    return currentSkin
  )",
                             "Skin Script");
  ASSERT_FALSE(result.empty());
  EXPECT_EQ(result.front().AsString(), "Classic");
  EXPECT_EQ(level.models->PlayerData().SelectedSkinId, "3");
}

TEST_F(SkinSelectionTest, UndoRestoresNothing) {
  auto command = level.factory->SetCurrentSkin("5");
  auto run = command->Execute();
  auto undo = command->Undo();
  EXPECT_TRUE(undo.IsCompletedSuccessfully());
  EXPECT_EQ(level.models->PlayerData().SelectedSkinId, "5");
}

} // namespace
