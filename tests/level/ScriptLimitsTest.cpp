// Hostile level scripts, run as the gameplay scene runs them: a script that never ends,
// hoards memory, builds a command tree that holds itself or nests without end, or hands
// over a huge id fails with a clear logged error, and the level goes on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/LevelHarness.h"
#include "level/runtime/commands/CommandNesting.h"
#include "level/runtime/lua/RunScript.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

const std::string kTooDeep =
    "commands cannot be nested more than " + std::to_string(level::commands::kMaxNesting) + " deep";

class ScriptLimitsTest : public ::testing::Test {
protected:
  ScriptLimitsTest() {
    framework::EventBus::AddListener(framework::EventKey::StartPlaying, framework::Callback<>([this] { ++started; }));
  }

  bool Run(const std::string& chunk) { return level::lua::RunScript(level.Lua(), chunk, "Level Script"); }
  // The environment of the last Run goes on working.
  long long Answer() { return level.env->DoString("return 6 * 7", "check").front().AsInteger(); }
  std::string Errors(const LogCapture& log) const {
    std::string all;
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Error) all += line.text + "\n";
    return all;
  }

  levelharness::Level level;
  int started = 0;
};

TEST_F(ScriptLimitsTest, AScriptThatNeverEndsIsStoppedAndLogged) {
  LogCapture log;
  EXPECT_FALSE(Run("cmdFactory:Sequence():Add(cmdFactory:StartPlaying()):Execute()\n"
                   "while true do end"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[string \"Level Script\"]:2: script ran too long")) << Errors(log);
  EXPECT_EQ(started, 1) << "what ran before stays";
  level.Frames(3);
  EXPECT_EQ(Answer(), 42);
}

TEST_F(ScriptLimitsTest, ACallbackThatNeverEndsFailsItsRunAndTheLevelGoesOn) {
  ASSERT_TRUE(Run("local s = cmdFactory:Sequence()\n"
                  "s:Add(cmdFactory:WaitMillis(50))\n"
                  " :Add(cmdFactory:Run(function() while true do end end))\n"
                  " :Add(cmdFactory:StartPlaying())\n"
                  "s:Execute()"));
  LogCapture log;
  level.Frames(10);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script ran too long")) << Errors(log);
  EXPECT_EQ(started, 0);
  level.Frames(3);
  EXPECT_EQ(Answer(), 42);
}

TEST_F(ScriptLimitsTest, AScriptThatHoardsMemoryIsStoppedAndLogged) {
  LogCapture log;
  EXPECT_FALSE(Run("local t = {}\nfor i = 1, 200 do t[i] = ('x'):rep(1 << 20) .. i end"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not enough memory")) << Errors(log);
  EXPECT_EQ(Answer(), 42);
}

TEST_F(ScriptLimitsTest, ACommandTreeThatWouldHoldItselfIsRefusedWhereItIsMade) {
  // The step that closes the cycle is always on the last line.
  const std::vector<std::pair<const char*, int>> scripts = {
      {"local root = cmdFactory:Sequence()\nroot:Add(root)", 2},
      {"local w = cmdFactory:WaitAll()\nw:Add(cmdFactory:WaitSecs(1))\nw:Add(w)", 3},
      {"local a, b = cmdFactory:Sequence(), cmdFactory:WaitAny()\na:Add(b)\nb:Add(a)", 3},
      {"local s = cmdFactory:Sequence()\nlocal w = cmdFactory:WaitOne(s)\ns:Add(w)", 3},
      {"local r = cmdFactory:Repeat()\nr:Add(cmdFactory:Sequence():Add(r))", 2},
      {"local l = cmdFactory:ListenDrag('Cat')\nl:OnSelect(cmdFactory:Sequence():Add(l))", 2},
  };
  for (const auto& [script, line] : scripts) {
    LogCapture log;
    EXPECT_FALSE(Run(script)) << script;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[string \"Level Script\"]:" + std::to_string(line) + ":"))
        << script << "\n"
        << Errors(log);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot hold a command that holds it")) << script << "\n" << Errors(log);
  }

  // A script may catch the refusal; the tree stays as it was and runs.
  LogCapture log;
  ASSERT_TRUE(Run("local root = cmdFactory:Sequence():Add(cmdFactory:StartPlaying())\n"
                  "local ok, err = pcall(root.Add, root, root)\n"
                  "assert(not ok and err:find('cannot hold a command that holds it'), err)\n"
                  "root:Execute()"))
      << Errors(log);
  EXPECT_EQ(started, 1);
}

TEST_F(ScriptLimitsTest, CommandsNestedWithoutEndFailCleanly) {
  {
    // From the bottom up, the Add that goes too deep is refused.
    LogCapture log;
    EXPECT_FALSE(Run("local s = cmdFactory:StartPlaying()\n"
                     "for i = 1, 50000 do s = cmdFactory:Sequence():Add(s) end\n"
                     "s:Execute()"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[string \"Level Script\"]:2: " + kTooDeep)) << Errors(log);
  }
  // From the top down every Add is fine, and the run fails at the limit.
  LogCapture log;
  EXPECT_TRUE(Run("local root = cmdFactory:Sequence()\n"
                  "local last = root\n"
                  "for i = 1, 50000 do local n = cmdFactory:Sequence() last:Add(n) last = n end\n"
                  "last:Add(cmdFactory:StartPlaying())\n"
                  "root:Execute()\n"
                  "root:Undo()\n"
                  "root:Cancel()"))
      << Errors(log);
  EXPECT_TRUE(log.Contains(LogLevel::Error, kTooDeep)) << Errors(log);
  level.Frames(3);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(Answer(), 42);
}

TEST_F(ScriptLimitsTest, AHugeIdIsLoggedShortened) {
  LogCapture log;
  ASSERT_TRUE(Run("for i = 1, 3 do cmdFactory:RemoveActor(('x'):rep(1 << 20)):Execute() end"));
  ASSERT_TRUE(log.Contains(LogLevel::Error, "Actor id not found: xxx"));
  for (const auto& line : log.Lines())
    EXPECT_LE(line.text.size(), Log::kMaxLineBytes);
}

} // namespace
