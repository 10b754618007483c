/*
 * Runs level scripts in a harness level and records the four game events together with the frame
 * they came on and the actors present at that moment. The fixture's constructor points resource
 * loading at the garden files and subscribes to the event bus, Note turns each broadcast into one
 * string in events, and Play advances the level frame by frame. A test runs a script through
 * RunScript, steps frames and compares the whole list, so order, timing and the set of actors are
 * checked together.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/LevelHarness.h"
#include "level/runtime/lua/RunScript.h"
#include "support/SourceFile.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;

std::filesystem::path FixtureRoot() { return testsupport::SourcePath("tests/level/fixtures/garden"); }

// Plays the garden level's script as the gameplay scene does and writes down, frame by
// frame, what the rest of the game would have seen.
class LevelScriptTest : public ::testing::Test {
protected:
  // Members are constructed before this body, so the harness level is already built when the
  // resource root moves to the garden folder.
  LevelScriptTest() {
    engine::Resources::SetRoot(FixtureRoot());
    Listen(framework::EventKey::StartPlaying);
    Listen(framework::EventKey::StopPlaying);
    Listen(framework::EventKey::LevelComplete);
    Listen(framework::EventKey::GameOver);
  }

  void Listen(const char* key) {
    // The lambda keeps the raw key pointer, not a copy of the text, so the string must live as
    // long as the listener.
    framework::EventBus::AddListener(key, framework::Callback<>([this, key] { Note(key); }));
  }
  void Note(const std::string& what) {
    std::string actors;
    for (const auto& actor : level.world->Actors())
      actors += (actors.empty() ? "" : " ") + actor->Id();
    // Gives entries such as "stopplaying@30 [Cat]", with the ids in the world's own order and one
    // space between them.
    events.push_back(what + "@" + std::to_string(frame) + " [" + actors + "]");
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Counted up before the frame runs: an event in the first played frame is noted as 1, and 0
      // means the script chunk itself raised it.
      ++frame;
      level.Frames(1);
    }
  }
  std::string ScriptNotes() {
    // Needs a script that has already created the global notes table in this environment;
    // table.concat raises an error on nil.
    return level.env->DoString("return table.concat(notes, ',')", "check").front().AsString();
  }

  levelharness::Level level;
  std::vector<std::string> events;
  int frame = 0;
};

TEST_F(LevelScriptTest, TheGardenLevelPlaysInOrder) {
  auto& env = level.Lua();
  auto text = engine::Resources::LoadText("Levels/" + level.worldData->LuaFile());
  ASSERT_TRUE(text.has_value());
  LogCapture log;
  ASSERT_TRUE(level::lua::RunScript(env, *text, "Level Script"));

  // Everything up to the first wait ran inside the chunk.
  engine::Transform* garden = level.Root()->Find("garden");
  ASSERT_NE(garden, nullptr);
  EXPECT_EQ(garden->GetSiblingIndex(), 0) << "the world object comes first";
  EXPECT_NEAR(level.world->FindPoint("Goal").Position().x, 3, 1e-5f);
  ASSERT_TRUE(level.world->HasActor("Cat"));
  EXPECT_EQ(level.world->FindActor("Cat")->SceneObject()->Name(), "Tabby");
  EXPECT_EQ(level.world->FindActor("Crate")->Transform()->Parent(), level.Root());

  Play(200);
  // The crate has left the world by frame 30. Playing 200 frames leaves 110 after the completion
  // in which a stray later event would show up.
  EXPECT_THAT(events, ElementsAre("stplaying@0 [Cat Crate]", "stopplaying@30 [Cat]", "lvcom@90 [Cat]"));
  // "lvcom" cancels the rest of the tree: the instant command after it still runs, the
  // next wait ends the root as cancelled.
  EXPECT_EQ(ScriptNotes(), "placed,completed");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Lines().front().text;
}

TEST_F(LevelScriptTest, AScriptErrorIsLoggedAndWhatWasBuiltStays) {
  auto& env = level.Lua();
  LogCapture log;
  // The first statement has fully executed when the second fails on its extra argument, so Cat and
  // its event remain.
  EXPECT_FALSE(level::lua::RunScript(env, R"(
    cmdFactory:Sequence():Add(cmdFactory:CreateActor('Cat')):Add(cmdFactory:StartPlaying()):Execute()
    cmdFactory:CreateActor('Dog', 'Cat', 'extra')
  )",
                                     "Level Script"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "wrong number of arguments to 'CreateActor'"));
  EXPECT_TRUE(level.world->HasActor("Cat"));
  EXPECT_THAT(events, ElementsAre("stplaying@0 [Cat]"));
}

TEST_F(LevelScriptTest, AResetCancelsTheRunningScriptAndTheNextRunStartsClean) {
  auto text = engine::Resources::LoadText("Levels/Level1");
  ASSERT_TRUE(text.has_value());
  ASSERT_TRUE(level::lua::RunScript(level.Lua(), *text, "Level Script"));
  Play(10);

  // What the gameplay scene does between levels.
  framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
  level.world->ClearActors();
  // Goes from the last child to the first, so the remaining indices hold even if a child leaves
  // the list at once. The i-- > 0 form also copes with zero children, as the index is unsigned.
  for (std::size_t i = level.Root()->ChildCount(); i-- > 0;)
    level.Root()->GetChild(i)->Owner()->Manager()->Destroy(level.Root()->GetChild(i)->Owner());
  // Brings the counter to 11, the frame on which the second run starts.
  Play(1);
  ASSERT_EQ(level.Root()->ChildCount(), 0u);

  ASSERT_TRUE(level::lua::RunScript(level.Lua(), *text, "Level Script"));
  EXPECT_EQ(ScriptNotes(), "placed") << "a fresh environment";
  Play(200);
  // The second run keeps the usual offsets of 0, 30 and 90 frames, shifted by 11 to 11, 41 and
  // 101. Had the first run survived the cleanup, its own stopplaying would stand at 30.
  EXPECT_THAT(events, ElementsAre("stplaying@0 [Cat Crate]", "stplaying@11 [Cat Crate]", "stopplaying@41 [Cat]",
                                  "lvcom@101 [Cat]"))
      << "the first run never got past its wait";
}

} // namespace
