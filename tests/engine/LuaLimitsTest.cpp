#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/Lua.h"
#include "support/LuaErrors.h"

using engine::script::Class;
using engine::script::Limits;
using engine::script::LuaError;
using engine::script::State;
using engine::script::Value;

namespace {

// A small budget keeps the runaway cases quick; honest scripts here need far less.
constexpr std::uint64_t kSmallBudget = 1'000'000;

// Holds a script callback for C++ to call, and does work a script pays for.
struct Pump {
  std::function<void()> callback;
  void Keep(std::function<void()> f) { callback = std::move(f); }
  void Fire() {
    if (callback) callback();
  }
  void Work(std::int64_t units) { engine::script::ChargeRunningScript(static_cast<std::uint64_t>(units)); }
};

std::unique_ptr<State> MakeState(Limits limits, std::shared_ptr<Pump> pump = nullptr) {
  Class<Pump>("Pump").Method("Keep", &Pump::Keep).Method("Fire", &Pump::Fire).Method("Work", &Pump::Work);
  auto state = std::make_unique<State>(limits);
  if (pump) state->Globals().Set(Value::From("pump"), Value::From(pump));
  return state;
}

using testsupport::ErrorOf;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- The watchdog ---------------------------------------------------------------------------

TEST(LuaWatchdogTest, ScriptsThatNeverEndFailAndTheStateGoesOn) {
  auto state = MakeState(Limits{kSmallBudget});
  const char* runaways[] = {
      "while true do end",
      "for i = 1, math.maxinteger do end",
      "local function f() return f() end f()", // a tail call needs no stack
      "repeat local t = {} until false",
      "while true do local s = ('x'):rep(100) end",
      // Catching the error does not buy more time.
      "while true do pcall(function() while true do end end) end",
      "local ok = false repeat ok = pcall(function() for i = 1, 1e6 do end end) until false",
      "xpcall(function() while true do end end, function() while true do end end) while true do end",
      // Nor does running in coroutines.
      "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
      "local co = coroutine.wrap(function() while true do coroutine.yield() end end) while true do co() end",
      "local co = coroutine.wrap(function() while true do pcall(coroutine.yield) end end) while true do co() end",
      // Nor a loop that sits in a to-be-closed variable's handler.
      "do local x <close> = setmetatable({}, {__close = function() while true do end end}) end",
  };
  for (const char* chunk : runaways) {
    const std::string error = ErrorOf(*state, chunk);
    EXPECT_TRUE(Contains(error, "script ran too long")) << chunk << "\n -> " << error;
    EXPECT_EQ(state->DoString("return 1 + 1", "after")[0].AsInteger(), 2) << "the state goes on after: " << chunk;
  }
  EXPECT_TRUE(Contains(ErrorOf(*state, "local n = 0\nwhile true do n = n + 1 end"), "[string \"chunk\"]:2: "))
      << "the error says where the script was";
}

TEST(LuaWatchdogTest, EachCallFromCppGetsTheWholeBudget) {
  auto state = MakeState(Limits{kSmallBudget});
  // About two thirds of the budget, three times: the count starts again with each call.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(state->DoString("local n = 0 for i = 1, 200000 do n = n + 1 end return n", "c")[0].AsInteger(), 200000);
}

TEST(LuaWatchdogTest, CallbacksShareTheBudgetOfTheCallThatRunsThem) {
  auto pump = std::make_shared<Pump>();
  auto state = MakeState(Limits{kSmallBudget}, pump);

  // A callback called from C++ outside any script has a budget of its own.
  state->DoString("pump:Keep(function() while true do end end)", "c");
  try {
    pump->Fire();
    FAIL() << "the callback returned";
  } catch (const LuaError& e) {
    EXPECT_TRUE(Contains(e.what(), "script ran too long")) << e.what();
  }
  state->DoString("pump:Keep(function() hits = (hits or 0) + 1 end)", "c");
  pump->Fire();
  EXPECT_EQ(state->Globals().Get(Value::From("hits")).AsInteger(), 1);

  // A script that calls back into Lua through C++ cannot reset its budget that way.
  for (const char* chunk : {"pump:Keep(function() end) while true do pump:Fire() end",
                            "pump:Keep(function() while true do end end) while true do pcall(pump.Fire, pump) end"}) {
    EXPECT_TRUE(Contains(ErrorOf(*state, chunk), "script ran too long")) << chunk;
  }
}

TEST(LuaWatchdogTest, WorkThatBoundMethodsChargeCountsAgainstTheBudget) {
  auto pump = std::make_shared<Pump>();
  auto state = MakeState(Limits{kSmallBudget}, pump);
  EXPECT_NO_THROW(state->DoString("pump:Work(1000) pump:Work(1000)", "c"));
  EXPECT_TRUE(Contains(ErrorOf(*state, "pump:Work(2000000)"), "[string \"chunk\"]:1: script ran too long"));
  EXPECT_TRUE(Contains(ErrorOf(*state, "while true do pcall(pump.Work, pump, 100) end"), "script ran too long"));
  // Outside a script nobody is charged.
  EXPECT_NO_THROW(engine::script::ChargeRunningScript(UINT64_MAX));
  EXPECT_NO_THROW(state->DoString("pump:Work(1000)", "c"));
}

// Lua runs finalizers with hooks off, where no budget can stop them: scripts get none.
TEST(LuaWatchdogTest, ScriptsCannotHaveFinalizers) {
  auto state = MakeState(Limits{kSmallBudget});
  for (const char* chunk :
       {"setmetatable({}, {__gc = function() while true do end end})", "setmetatable({}, {__gc = false})"}) {
    EXPECT_TRUE(Contains(ErrorOf(*state, chunk), "scripts cannot have finalizers (__gc)")) << chunk;
  }
  // Other metatables work as ever; a __gc added afterwards is never called, as in Lua.
  auto values = state->DoString("local mt = {__index = function(_, k) return k .. '!' end} "
                                "local t = setmetatable({}, mt) mt.__gc = function() while true do end end "
                                "local x = t.x t = nil collectgarbage() collectgarbage() "
                                "return x, getmetatable(setmetatable({}, nil))",
                                "c");
  EXPECT_EQ(values[0].AsString(), "x!");
  EXPECT_TRUE(values[1].IsNil());
  EXPECT_TRUE(Contains(ErrorOf(*state, "setmetatable({}, 5)"), "bad argument #2 to 'setmetatable'"));
  state->Close();
  EXPECT_FALSE(state->IsOpen());
}

// A message handler runs with hooks off as well: once the budget is spent it is skipped.
TEST(LuaWatchdogTest, XpcallHandlersStillWorkButCannotOutlastTheBudget) {
  auto state = MakeState(Limits{kSmallBudget});
  auto values = state->DoString("return xpcall(function(a, b) error(a .. b, 0) end, "
                                "function(m) return 'handled ' .. m end, 'x', 'y')",
                                "c");
  EXPECT_FALSE(values[0].AsBoolean());
  EXPECT_EQ(values[1].AsString(), "handled xy");
  values = state->DoString("return xpcall(function(...) return select('#', ...), ... end, print, 1, nil, 3)", "c");
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[1].AsInteger(), 3);
  EXPECT_EQ(values[4].AsInteger(), 3);
  values = state->DoString("local co = coroutine.wrap(function() "
                           "  return xpcall(function() coroutine.yield('in') return 'out' end, print) end) "
                           "return co(), select(2, co())",
                           "c");
  EXPECT_EQ(values[0].AsString(), "in");
  EXPECT_EQ(values[1].AsString(), "out") << "a coroutine may still yield inside xpcall";
  EXPECT_TRUE(Contains(ErrorOf(*state, "xpcall(print)"), "bad argument #2 to 'xpcall'"));

  const std::string error =
      ErrorOf(*state, "local ok, e = xpcall(function() while true do end end, function() while true do end end) "
                      "error(e, 0)");
  EXPECT_TRUE(Contains(error, "script ran too long")) << error;
}

TEST(LuaWatchdogTest, TheDefaultBudgetStopsALoop) {
  State state;
  const std::string error = ErrorOf(state, "while true do end");
  EXPECT_TRUE(
      Contains(error, "script ran too long (more than " + std::to_string(engine::script::kMaxInstructionsPerCall)))
      << error;
}

// --- The memory limit ---------------------------------------------------------------------------

TEST(LuaMemoryTest, AllocationsPastTheLimitFailAsLuaMemoryErrors) {
  State state; // the default limit
  const char* hoarders[] = {
      "local t = {} for i = 1, 200 do t[i] = ('x'):rep(1 << 20) .. i end",
      "local t = {} for i = 1, 1e8 do t[i] = i end",
      "return ('x'):rep(1 << 30)",
      "local s = 'x' while true do s = s .. s end",
  };
  for (const char* chunk : hoarders) {
    EXPECT_EQ(ErrorOf(state, chunk), "not enough memory") << chunk;
    EXPECT_EQ(state.DoString("collectgarbage() return 1", "after")[0].AsInteger(), 1) << "after: " << chunk;
  }
  // A script can catch it like any error.
  auto values = state.DoString("return pcall(function() return ('x'):rep(1 << 30) end)", "c");
  EXPECT_FALSE(values[0].AsBoolean());
  EXPECT_EQ(values[1].AsString(), "not enough memory");
}

TEST(LuaMemoryTest, TheLimitCountsWhatIsHeldNotWhatWasEverAllocated) {
  auto state = MakeState(Limits{kSmallBudget * 100, std::size_t{16} << 20});
  // Ten times the limit in all, a megabyte at a time, each dropped again.
  EXPECT_EQ(state->DoString("local n = 0 for i = 1, 160 do n = n + #(('x'):rep(1 << 20) .. 'x') end return n", "c")[0]
                .AsInteger(),
            160 * ((1 << 20) + 1));
  // string.rep needs twice its result while it builds it.
  state->DoString("kept = ('x'):rep(6 << 20)", "c");
  EXPECT_EQ(ErrorOf(*state, "more = ('y'):rep(6 << 20)"), "not enough memory");
  state->DoString("kept = nil collectgarbage() more = ('y'):rep(6 << 20)", "c");
  EXPECT_EQ(state->DoString("return #more", "c")[0].AsInteger(), 6 << 20);
}

TEST(LuaMemoryTest, ALimitTooSmallToOpenTheLibrariesFailsTheConstructor) {
  for (std::size_t bytes : {std::size_t{0}, std::size_t{1000}, std::size_t{8000}}) {
    EXPECT_THROW(State(Limits{kSmallBudget, bytes}), std::exception) << bytes;
  }
}

} // namespace
