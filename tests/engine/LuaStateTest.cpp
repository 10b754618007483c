/*
 * Drives the Lua wrapper from C++ and checks three things: what a sandboxed script can reach, how
 * chunks hand back values and errors, and what closing a state does to a running script and to
 * handles held outside it. Tests build their own State, run chunk text through DoString and
 * inspect the returned Value list, or take the message of a failing chunk from ErrorOf. Table
 * handles and callbacks stay tied to the state they came from, so several tests use a second or a
 * closed state to see them refused. Methods bound through Class must be registered before a script
 * calls them.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/Lua.h"
#include "support/LuaErrors.h"
#include "support/TempDir.h"

using engine::script::Class;
using engine::script::LuaError;
using engine::script::State;
using engine::script::TableRef;
using engine::script::Value;

namespace {

// Runs a chunk and answers its first result as text ("" when it raised).
std::string First(State& state, const std::string& chunk) {
  // Nil is tested before AsString, so an unset global reads as the text "nil", while a chunk
  // without results gives "".
  auto values = state.DoString(chunk, "chunk");
  return values.empty() ? "" : values[0].IsNil() ? "nil" : values[0].AsString();
}

using testsupport::ErrorOf;

// --- Sandbox --------------------------------------------------------------------------------

TEST(LuaSandboxTest, OnlyTheSafeLibrariesAreThere) {
  State state;
  for (const char* absent : {"io", "os", "debug", "package", "dofile", "loadfile"}) {
    // The name is pasted in unquoted, so the chunk looks up the global itself: type(io) answers
    // "nil" only when io is unset.
    EXPECT_EQ(First(state, std::string("return type(") + absent + ")"), "nil") << absent;
  }
  for (const char* present : {"print", "pcall", "error", "setmetatable", "tostring", "load", "require", "string.format",
                              "table.insert", "math.floor", "utf8.char", "coroutine.wrap", "select"}) {
    EXPECT_EQ(First(state, std::string("return type(") + present + ")"), "function") << present;
  }
  // utf8.char(228) is U+00E4, which UTF-8 stores as the two bytes C3 A4. Calling format on a
  // literal also needs the string metatable in place.
  EXPECT_EQ(First(state, "return ('%d-%s'):format(3, utf8.char(228))"), "3-\xc3\xa4");
}

TEST(LuaSandboxTest, LoadTakesTextChunksOnly) {
  State state;
  EXPECT_EQ(state.DoString("return load('return 1 + 1')()", "c")[0].AsInteger(), 2);
  // The fourth argument becomes the loaded chunk's environment, so its global x is read from the
  // given table and yields 5.
  EXPECT_EQ(state.DoString("return load('return x', 'c', 't', {x = 5})()", "c")[0].AsInteger(), 5);
  // An explicit nil environment stays nil, as with the standard load.
  EXPECT_NE(ErrorOf(state, "return load('return x', 'c', 't', nil)()").find("upvalue '_ENV'"), std::string::npos);
  // Precompiled chunks are refused whatever mode the script asks for.
  for (const char* mode : {"nil", "'b'", "'bt'"}) {
    auto values =
        state.DoString(std::string("return load(string.dump(function() return 1 end), 'bin', ") + mode + ")", "c");
    // A refused load does not raise: it returns nil and a message, hence exactly two values.
    ASSERT_EQ(values.size(), 2u) << mode;
    EXPECT_TRUE(values[0].IsNil());
    EXPECT_NE(values[1].AsString().find("attempt to load a binary chunk"), std::string::npos) << mode;
  }
  // A reader function works as usual.
  EXPECT_EQ(state
                .DoString("local parts = {'return ', '7'} local i = 0 "
                          "return load(function() i = i + 1 return parts[i] end)()",
                          "c")[0]
                .AsInteger(),
            7);
}

TEST(LuaSandboxTest, DoStringRefusesBinaryChunks) {
  State state;
  // string.dump stays available to scripts, so a script can produce bytecode; DoString has to
  // reject it when C++ passes it back in.
  std::string binary = state.DoString("return string.dump(function() return 1 end)", "c")[0].AsString();
  EXPECT_THROW(state.DoString(binary, "bin"), LuaError);
}

TEST(LuaSandboxTest, RequireAsksOnlyTheLoaders) {
  // A module file in the working folder and beside it must stay out of reach.
  testsupport::TempDir dir;
  // The temporary stream is destroyed at the end of this statement, so the module text is written
  // and closed before require runs.
  std::ofstream(dir.Path() / "mod.lua") << "return 'from disk'";
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  State state;
  std::string error = ErrorOf(state, "return require('mod')");
  // The working folder belongs to the whole process; without this, later tests would run in the
  // temporary one.
  std::filesystem::current_path(previous);
  EXPECT_NE(error.find("module 'mod' not found"), std::string::npos) << error;
}

TEST(LuaSandboxTest, RequireRunsAModuleOnceAndKeepsItsResult) {
  State state;
  std::vector<std::string> asked;
  // Loaders are asked in the order they were added, and nullopt passes the request on. The path
  // arrives by reference: a loader may replace it, and the new value is what the module receives
  // as its second argument and what require returns second. The name is recorded before that
  // change.
  state.AddModuleLoader([&](std::string& path) -> std::optional<std::string> {
    asked.push_back(path);
    if (path == "counter") {
      path = "Mods/counter.lua";
      return "runs = (runs or 0) + 1 local name, where = ... return {name = name, where = where}";
    }
    if (path == "empty") return "x = 1";
    return std::nullopt;
  });
  state.AddModuleLoader([&](std::string& path) -> std::optional<std::string> {
    if (path == "second") return "return 'second loader'";
    if (path == "broken") return "return +";
    if (path == "throws") throw std::runtime_error("loader failed");
    return std::nullopt;
  });

  // In the middle of a return list Lua cuts a call to one value, so require('empty') fills just
  // index 5 and require('second') starts at index 6.
  auto values = state.DoString("local a, path = require('counter') local b = require('counter') "
                               "return a == b, runs, a.name, a.where, path, require('empty'), require('second')",
                               "c");
  EXPECT_TRUE(values[0].AsBoolean());
  EXPECT_EQ(values[1].AsInteger(), 1);
  EXPECT_EQ(values[2].AsString(), "counter");
  EXPECT_EQ(values[3].AsString(), "Mods/counter.lua");
  EXPECT_EQ(values[4].AsString(), "Mods/counter.lua");
  EXPECT_TRUE(values[5].AsBoolean()); // a module that returns nothing gives true
  EXPECT_EQ(values[6].AsString(), "second loader");
  // "counter" appears once although it was required twice, since the second require answers from
  // the kept result. "second" is listed because this loader was asked first and declined.
  EXPECT_EQ(asked, (std::vector<std::string>{"counter", "empty", "second"}));

  EXPECT_NE(ErrorOf(state, "require('broken')").find("error loading module 'broken'"), std::string::npos);
  // A C++ exception thrown in a loader reaches the script as a Lua error that keeps its text.
  EXPECT_NE(ErrorOf(state, "require('throws')").find("loader failed"), std::string::npos);
  EXPECT_NE(ErrorOf(state, "require('nowhere')").find("module 'nowhere' not found"), std::string::npos);
  EXPECT_NE(ErrorOf(state, "require()").find("bad argument #1 to 'require'"), std::string::npos);
}

TEST(LuaSandboxTest, ModuleErrorsNameTheModulePath) {
  State state;
  state.AddModuleLoader([](std::string& path) -> std::optional<std::string> {
    // The rewritten path also names the chunk: 'bad' becomes Levels/bad.lua, and indexing nil on
    // its second line is reported as Levels/bad.lua:2.
    path = "Levels/" + path + ".lua";
    return "local x = nil\nreturn x.field";
  });
  std::string error = ErrorOf(state, "require('bad')");
  EXPECT_NE(error.find("Levels/bad.lua:2:"), std::string::npos) << error;
}

// --- Running chunks -----------------------------------------------------------------------------

TEST(LuaStateTest, DoStringReturnsTheChunksResults) {
  State state;
  auto values = state.DoString("return 1, 2.5, 'x', true, nil, {}, function() end, coroutine.create(print)", "c");
  ASSERT_EQ(values.size(), 8u);
  EXPECT_EQ(values[0].GetKind(), Value::Kind::Integer);
  EXPECT_EQ(values[1].GetKind(), Value::Kind::Number);
  EXPECT_DOUBLE_EQ(values[1].AsNumber(), 2.5);
  EXPECT_EQ(values[2].AsString(), "x");
  EXPECT_TRUE(values[3].AsBoolean());
  EXPECT_TRUE(values[4].IsNil());
  EXPECT_EQ(values[5].GetKind(), Value::Kind::Table);
  EXPECT_EQ(values[6].GetKind(), Value::Kind::Function);
  // A coroutine has no kind of its own and is reported as Other.
  EXPECT_EQ(values[7].GetKind(), Value::Kind::Other);
  EXPECT_TRUE(state.DoString("", "empty").empty());
  EXPECT_THROW(values[2].AsInteger(), std::logic_error);
}

TEST(LuaStateTest, ErrorsCarryTheMessageAndTheTrace) {
  State state;
  try {
    state.DoString("local function inner() error('boom') end\ninner()", "Level Script");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_STREQ(e.what(), "[string \"Level Script\"]:1: boom");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(e.Traceback().rfind("stack traceback:", 0), 0u);
    EXPECT_NE(e.Traceback().find("in local 'inner'"), std::string::npos) << e.Traceback();
  }
  EXPECT_NE(ErrorOf(state, "x = = 1").find("[string \"chunk\"]:1:"), std::string::npos);
  // An error object that is not text gets a placeholder naming its type, unless its __tostring
  // supplies the message.
  EXPECT_EQ(ErrorOf(state, "error({})"), "(error object is a table value)");
  EXPECT_EQ(ErrorOf(state, "error(setmetatable({}, {__tostring = function() return 'custom' end}))"), "custom");
  // The state is still usable after errors.
  EXPECT_EQ(state.DoString("return 3", "c")[0].AsInteger(), 3);
}

TEST(LuaStateTest, EachStateHasItsOwnGlobals) {
  State first;
  first.DoString("shared = 'first'", "c");
  EXPECT_EQ(First(first, "return shared"), "first");
  State second;
  EXPECT_EQ(First(second, "return shared"), "nil");
}

TEST(LuaStateTest, AnEnvTableBecomesTheChunksGlobals) {
  State state;
  // Reads that miss in env fall through to _G, but there is no __newindex, so writes stay in env:
  // x = 42 never reaches the real globals.
  TableRef env = state.DoString("return setmetatable({}, {__index = _G})", "c")[0].AsTable();
  state.DoString("x = 42", "c", &env);
  EXPECT_EQ(env.Get(Value::From("x")).AsInteger(), 42);
  EXPECT_TRUE(state.Globals().Get(Value::From("x")).IsNil());

  State other;
  EXPECT_THROW(other.DoString("x = 1", "c", &env), std::invalid_argument);
}

TEST(LuaStateTest, TablesSetAndGetRawValues) {
  State state;
  TableRef globals = state.Globals();
  globals.Set(Value::From("n"), Value::From(3));
  globals.Set(Value::From(7), Value::From("seven"));
  globals.Set(Value::From("f"), Value::From([] {}));
  EXPECT_EQ(state.DoString("return n + 1, _G[7], type(f)", "c")[1].AsString(), "seven");
  EXPECT_THROW(globals.Set(Value(), Value::From(1)), LuaError); // a nil key
  // 0.0 / 0.0 is NaN, which Lua does not accept as a table key.
  EXPECT_THROW(globals.Set(Value::From(0.0 / 0.0), Value::From(1)), LuaError);

  State other;
  Value foreign = other.DoString("return {}", "c")[0];
  // A table lives inside one state, so storing it in another is refused as a caller's mistake
  // (invalid_argument) rather than as a LuaError.
  EXPECT_THROW(globals.Set(Value::From("t"), foreign), std::invalid_argument);

  state.Close();
  // The handle was taken before Close and must notice it: using it afterwards throws logic_error.
  EXPECT_FALSE(globals.IsValid());
  EXPECT_THROW(globals.Set(Value::From("n"), Value::From(1)), std::logic_error);
  EXPECT_THROW(state.DoString("return 1", "c"), std::logic_error);
  EXPECT_THROW(state.Globals(), std::logic_error);
}

// --- Closing while a script runs -------------------------------------------------------------------

// Closes the state that calls it, as a scene reset started from a script would.
struct Closer {
  // Not owned; it must point to a live State whenever CloseNow is called.
  State* state = nullptr;
  std::function<void()> later;
  void CloseNow() { state->Close(); }
  void Keep(std::function<void()> f) { later = std::move(f); }
  int Answer() { return 5; }
};

TEST(LuaStateTest, AStateClosedByItsOwnScriptIsTornDownAfterTheCall) {
  Class<Closer>("Closer")
      .Method("CloseNow", &Closer::CloseNow)
      .Method("Keep", &Closer::Keep)
      .Method("Answer", &Closer::Answer);
  auto state = std::make_unique<State>();
  auto closer = std::make_shared<Closer>();
  closer->state = state.get();
  state->Globals().Set(Value::From("closer"), Value::From(closer));
  // The order matters: the callback is kept first, then the state closes in mid-script, and Answer
  // must still work because the teardown waits until this DoString call is over.
  auto values = state->DoString("closer:Keep(function() touched = true end) closer:CloseNow() "
                                "return closer:Answer(), {}",
                                "c");
  EXPECT_FALSE(state->IsOpen());
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].AsInteger(), 5);
  // The integer was copied out and survives, but the table went with the state, leaving an invalid
  // handle.
  EXPECT_FALSE(values[1].AsTable().IsValid());
  closer->later(); // inert
  EXPECT_EQ(state->Raw(), nullptr);
  // From here closer->state points to a destroyed object, so only the kept callback is used.
  state.reset();
  closer->later(); // still inert with the State object gone
}

TEST(LuaStateTest, BoundMethodsWorkInsideCoroutines) {
  Class<Closer>("Closer").Method("Answer", &Closer::Answer).Method("Keep", &Closer::Keep);
  State state;
  auto closer = std::make_shared<Closer>();
  state.Globals().Set(Value::From("closer"), Value::From(closer));
  // The first co() stops at the yield with 5, the second resumes and returns 5 * 2 = 10. The
  // callback is created inside the coroutine but called after it has finished, so it must not
  // depend on that coroutine still running.
  auto values = state.DoString("local co = coroutine.wrap(function() "
                               "  closer:Keep(function() hits = (hits or 0) + 1 end) "
                               "  coroutine.yield(closer:Answer()) "
                               "  return closer:Answer() * 2 end) "
                               "return co(), co()",
                               "c");
  EXPECT_EQ(values[0].AsInteger(), 5);
  EXPECT_EQ(values[1].AsInteger(), 10);
  closer->later();
  EXPECT_EQ(state.Globals().Get(Value::From("hits")).AsInteger(), 1);
  // A callback cannot yield across C++: it fails instead of corrupting anything.
  state.DoString("closer:Keep(function() coroutine.yield() end)", "c");
  EXPECT_THROW(closer->later(), LuaError);
}

} // namespace
