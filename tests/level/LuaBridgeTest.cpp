/*
 * Exercises the bridge between C++ and Lua: environments that run chunks, adapters over Lua
 * tables, a loader behind require, and RunScript. Several tests put a Recorder into the globals as
 * cmdFactory, run a chunk and compare the returned values or the recorded calls. DoString lets a
 * script error out as LuaError, whereas RunScript logs it and returns false. Once an environment
 * is disposed it refuses further work, yet callbacks it handed out earlier may still be called and
 * then do nothing.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/script/Lua.h"
#include "level/runtime/lua/ILuaEnv.h"
#include "level/runtime/lua/RunScript.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/runtime/lua/adapters/LuaTableAdapter.h"
#include "support/ProcessState.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::script::LuaError;
using engine::script::Value;
using level::lua::ILuaEnv;
using level::lua::ILuaTable;
using level::lua::RunScript;
using level::lua::adapters::LuaEnvAdapter;
using level::lua::adapters::LuaResourceLoader;
using level::lua::adapters::LuaTableAdapter;

namespace {

// Stands in for the command factory: something scripts call and that keeps callbacks.
struct Recorder {
  std::vector<std::string> calls;
  // Empty until a script calls Hook; invoking it before that throws std::bad_function_call.
  std::function<void()> hook;
  // Returns the recorder itself so that a script can chain calls, as in
  // cmdFactory:Note('a'):Note(currentSkin).
  std::shared_ptr<Recorder> Note(const std::string& text) {
    calls.push_back(text);
    return self.lock();
  }
  void Hook(std::function<void()> f) { hook = std::move(f); }
  // Weak because a shared pointer to itself would keep the recorder alive for good. MakeRecorder
  // fills it in; on a Recorder built any other way, Note still records the text but returns a null
  // pointer.
  std::weak_ptr<Recorder> self;
};

std::shared_ptr<Recorder> MakeRecorder() {
  // The methods are bound in the same place where the object is made, so a test cannot hand a
  // Recorder to Lua before its class is known.
  engine::script::Class<Recorder>("Recorder").Method("Note", &Recorder::Note).Method("Hook", &Recorder::Hook);
  auto recorder = std::make_shared<Recorder>();
  recorder->self = recorder;
  return recorder;
}

// Another implementation of the table interface, which DoString must refuse.
class OtherTable : public ILuaTable {
public:
  void SetValue(Value, Value) override {}
  void Dispose() override {}
};

// Adds nothing to its base, yet DoString must refuse it: the check is for the exact adapter type,
// and a dynamic_cast to LuaTableAdapter would wrongly let this one through.
class DerivedTable : public LuaTableAdapter {
public:
  using LuaTableAdapter::LuaTableAdapter;
};

class LuaBridgeTest : public ::testing::Test {
protected:
  testsupport::ProcessState state_;
};

TEST_F(LuaBridgeTest, GlobalsReachTheScript) {
  LuaEnvAdapter env;
  EXPECT_EQ(env.Global(), env.Global()); // the same adapter every time
  auto recorder = MakeRecorder();
  env.Global()->Set("cmdFactory", recorder);
  env.Global()->Set("currentSkin", std::string("Ninja"));
  auto results =
      env.DoString("return cmdFactory:Note('a'):Note(currentSkin), currentSkin, 1.5, nil, 3", "Level Script");
  // The nil in the middle counts as a result. It keeps index 3, so the final 3 stays at index 4.
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results[0].AsObject<Recorder>(), recorder); // the object comes back as itself
  EXPECT_EQ(results[1].AsString(), "Ninja");
  EXPECT_DOUBLE_EQ(results[2].AsNumber(), 1.5);
  EXPECT_TRUE(results[3].IsNil());
  EXPECT_EQ(results[4].AsInteger(), 3);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"a", "Ninja"}));
}

TEST_F(LuaBridgeTest, DoStringCallsShareGlobalsAndEachEnvironmentStartsEmpty) {
  auto first = std::make_unique<LuaEnvAdapter>();
  first->DoString("leftover = 'old level'", "Level Script");
  EXPECT_EQ(first->DoString("return leftover", "Level Script")[0].AsString(), "old level");
  first->Dispose();
  LuaEnvAdapter second;
  auto results = second.DoString("return leftover, type(string), type(cmdFactory)", "Level Script");
  // A global that was set in the first environment reads as nil here, just like one that was never
  // set.
  EXPECT_TRUE(results[0].IsNil());
  EXPECT_EQ(results[1].AsString(), "table"); // the interpreter's own globals are there
  EXPECT_EQ(results[2].AsString(), "nil");
}

TEST_F(LuaBridgeTest, AnEnvTableOfTheSameEnvironmentBecomesTheChunksGlobals) {
  LuaEnvAdapter env;
  // __index only serves reads of missing keys, so the chunk can still reach the standard globals
  // while its assignments land in the sandbox. That is why x is found there and is nil in the real
  // globals.
  LuaTableAdapter sandbox(env.DoString("return setmetatable({}, {__index = _G})", "c")[0].AsTable());
  env.DoString("x = 'inside'", "c", &sandbox);
  EXPECT_EQ(sandbox.Table().Get(Value::From("x")).AsString(), "inside");
  EXPECT_TRUE(env.DoString("return x", "c")[0].IsNil());
  // The global table adapter itself is accepted as well.
  env.DoString("y = 2", "c", env.Global().get());
  EXPECT_EQ(env.DoString("return y", "c")[0].AsInteger(), 2);
}

TEST_F(LuaBridgeTest, AnEnvOfAnyOtherTypeIsRefusedBeforeAnythingRuns) {
  LuaEnvAdapter env;
  OtherTable other;
  // Caught by hand because the message matters: it must name both the type that is accepted and
  // the type that was passed.
  try {
    env.DoString("ran = true", "c", &other);
    FAIL() << "expected an argument error";
  } catch (const std::invalid_argument& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("LuaTableAdapter"), std::string::npos) << message;
    EXPECT_NE(message.find("OtherTable"), std::string::npos) << message;
  }
  DerivedTable derived(env.DoString("return {}", "c")[0].AsTable());
  EXPECT_THROW(env.DoString("ran = true", "c", &derived), std::invalid_argument);
  // A table adapter of another environment cannot be used either.
  LuaEnvAdapter otherEnv;
  EXPECT_THROW(env.DoString("ran = true", "c", otherEnv.Global().get()), std::invalid_argument);
  EXPECT_TRUE(env.DoString("return ran", "c")[0].IsNil());
}

TEST_F(LuaBridgeTest, ErrorsComeOutOfDoStringUnlogged) {
  LuaEnvAdapter env;
  LogCapture log;
  // One runtime error and one syntax error. Both arrive as LuaError, and neither leaves a log
  // line, since logging is RunScript's part.
  EXPECT_THROW(env.DoString("error('script failed')", "Level Script"), LuaError);
  EXPECT_THROW(env.DoString("this is not lua", "Level Script"), LuaError);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LuaBridgeTest, RunScriptLogsTheMessageAndTheTrace) {
  LuaEnvAdapter env;
  auto recorder = MakeRecorder();
  env.Global()->Set("cmdFactory", recorder);
  LogCapture log;
  EXPECT_FALSE(RunScript(env, "cmdFactory:Note('built')\nerror('boom')", "Level Script"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  const std::string& line = log.Lines()[0].text;
  // With a start position of 0, rfind can match only at the very beginning, so this is a
  // starts-with check. The 2 is the line of error('boom') inside the chunk, after its one newline.
  EXPECT_EQ(line.rfind("[string \"Level Script\"]:2: boom\nstack traceback:\n", 0), 0u) << line;
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"built"})); // what it built before failing stays

  log.Clear();
  // Arguments are not converted: the number 1 is refused, although Lua's own library functions
  // accept a number where they expect a string.
  EXPECT_FALSE(RunScript(env, "cmdFactory:Note(1)", "Level Script"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Lines()[0].text.find("bad argument #1 to 'Note' (string expected, got number)"), std::string::npos);
  // Two failed scripts do not spoil the environment; the next one runs normally.
  EXPECT_TRUE(RunScript(env, "cmdFactory:Note('fine')", "Level Script"));
}

TEST_F(LuaBridgeTest, RequireReadsShippedTextResources) {
  // Mounted with the .lua extension but required without it; the loader adds the extension and
  // reports the full path back. The chunk's ... holds the two values that require passes to a
  // module, its name and that path.
  engine::Resources::Mount("Levels/Common.lua", "local name, path = ... return {name = name, path = path}");
  LuaEnvAdapter env;
  env.AddLoader(std::make_shared<LuaResourceLoader>());
  auto results = env.DoString("local m = require('Levels/Common') return m.name, m.path", "Level Script");
  EXPECT_EQ(results[0].AsString(), "Levels/Common");
  EXPECT_EQ(results[1].AsString(), "Levels/Common.lua");
}

TEST_F(LuaBridgeTest, RequireOfAMissingModuleLogsAndFailsInTheScript) {
  LuaEnvAdapter env;
  env.AddLoader(std::make_shared<LuaResourceLoader>());
  LogCapture log;
  try {
    env.DoString("require('Levels/Nope')", "Level Script");
    FAIL() << "require should fail";
  } catch (const LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("module 'Levels/Nope' not found"), std::string::npos) << e.what();
  }
  // The loader notes the miss at Info level, while the script sees an ordinary Lua error. The
  // leading newline and tab match the way require lists what each searcher tried.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "\n\tno such resource 'Levels/Nope'"));
}

TEST_F(LuaBridgeTest, ModulePathsCannotLeaveTheResourceRoot) {
  LuaResourceLoader loader;
  LogCapture log;
  // A parent step, an absolute path, and a path that starts in a normal folder and climbs out
  // later, which a look at the first characters alone would not catch. Load takes the path by
  // reference and may rewrite it, so each pass works on its own string.
  for (std::string path : {"../CMakeLists.txt", "/etc/passwd", "Levels/../../CMakeLists"}) {
    const std::string asked = path;
    EXPECT_FALSE(loader.Load(path).has_value()) << asked;
    EXPECT_EQ(path, asked); // left as it was
    EXPECT_TRUE(log.Contains(LogLevel::Info, "\n\tno such resource '" + asked + "'"));
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "rejected path"));
}

TEST_F(LuaBridgeTest, CallbacksOfADisposedEnvironmentDoNothing) {
  auto env = std::make_unique<LuaEnvAdapter>();
  auto recorder = MakeRecorder();
  env->Global()->Set("cmdFactory", recorder);
  env->DoString("cmdFactory:Hook(function() cmdFactory:Note('called') end)", "Level Script");
  recorder->hook();
  EXPECT_EQ(recorder->calls.size(), 1u);
  env->Dispose();
  recorder->hook(); // the level is gone: nothing happens
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_THROW(env->DoString("return 1", "Level Script"), std::logic_error);
  EXPECT_THROW(env->Global()->Set("x", 1), std::logic_error);
  env->Dispose(); // twice is harmless
  env.reset();
  // The adapter is now destroyed, not merely disposed, and the hook that the recorder still holds
  // must cope with that too.
  recorder->hook();
}

TEST_F(LuaBridgeTest, ADisposedTableAdapterRefusesValues) {
  LuaEnvAdapter env;
  LuaTableAdapter table(env.DoString("return {}", "c")[0].AsTable());
  table.Set(1, "one");
  EXPECT_EQ(table.Table().Get(Value::From(1)).AsString(), "one");
  table.Dispose();
  // The environment is still alive here, so the refusal comes from the adapter's own disposed
  // state.
  EXPECT_THROW(table.Set(1, "two"), std::logic_error);
}

} // namespace
