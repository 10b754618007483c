/*
 * Binds a few C++ classes to Lua, runs short chunks against them and checks how arguments,
 * results, objects, callbacks and errors cross the border in both directions. For every test the
 * fixture binds the classes, opens a state and puts one Probe and one Factory into its globals.
 * Chunks call their methods; the test then reads the Probe's fields, the returned values or the
 * text of the error. Counters in Tracked and Node show whether C++ objects are released after
 * failures, by garbage collection and when the state closes.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/script/Lua.h"

using engine::script::Class;
using engine::script::Defaults;
using engine::script::LuaError;
using engine::script::State;
using engine::script::Value;

namespace {

// Records what scripts hand it.
struct Probe {
  float f = 0;
  std::int32_t i = 0;
  std::int64_t l = 0;
  double d = 0;
  std::uint8_t byte = 0;
  // Starts with a text no script passes, so that a nil arriving as the empty string can be told
  // from a call that never happened. The optional below does the same for an absent value.
  std::string text = "unset";
  std::optional<std::string> maybe = "unset";
  bool flag = false;
  std::function<void()> callback;
  std::vector<std::string> calls;

  void SetFloat(float v) { f = v; }
  void SetInt(std::int32_t v) { i = v; }
  void SetLong(std::int64_t v) { l = v; }
  void SetDouble(double v) { d = v; }
  void SetByte(std::uint8_t v) { byte = v; }
  void SetText(const std::string& v) { text = v; }
  void SetMaybe(std::optional<std::string> v) { maybe = std::move(v); }
  void SetFlag(bool v) { flag = v; }
  void OnEvent(std::function<void()> v) { callback = std::move(v); }
  // Needs a callback set before: calling an empty std::function throws.
  void Fire() { callback(); }

  // Overloads by argument count, one with trailing defaults.
  std::string Create(const std::string& id) { return "one:" + id; }
  std::string Create(const std::string& id, const std::string& templateId) { return "two:" + id + "/" + templateId; }
  // The last three parameters have defaults in the binding, not here. std::to_string writes six
  // decimals, so a default of 60 is noted as "60.000000".
  void Show(const std::string& id, int typingMs, float fontSize, const std::string& box, float tail) {
    calls.push_back(id + "," + std::to_string(typingMs) + "," + std::to_string(fontSize) + "," + box + "," +
                    std::to_string(tail));
  }

  engine::Task<void> Start() { co_return; }
  // The returned function holds a plain pointer to this Probe, which must therefore outlive every
  // script variable that keeps it.
  std::function<void()> Breaker() {
    return [this] { calls.push_back("break"); };
  }
};

// Counts live instances, to see that a failing call leaves nothing behind.
struct Tracked {
  static inline int live = 0;
  Tracked() { ++live; }
  // Copies must be counted too, since each of them runs the destructor; otherwise the count would
  // fall below zero and could hide a leak.
  Tracked(const Tracked&) { ++live; }
  ~Tracked() { --live; }
};

// Base and derived, as commands are: chain methods return the base type.
class Node {
public:
  // Virtual, so derived objects are counted here as well. The count runs on across tests, and a
  // test that reads it sets it to zero first.
  virtual ~Node() { ++destroyed; }
  static inline int destroyed = 0;
  // Returns the node itself through self, so the result shares ownership with the existing
  // pointers. A new shared_ptr made from this would have a second count and delete the node twice.
  std::shared_ptr<Node> Add(std::shared_ptr<Node> child) {
    children.push_back(std::move(child));
    return self.lock();
  }
  std::string Kind() const { return "node"; }
  int Count() const { return static_cast<int>(children.size()); }
  // Weak because a strong pointer to itself would keep the node alive for good. It is empty until
  // the MakeNode template sets it, and until then Add returns null.
  std::weak_ptr<Node> self;
  std::vector<std::shared_ptr<Node>> children;
};

class Group : public Node {
public:
  std::string Label() const { return "group:" + std::to_string(Count()); }
  // The downcast holds because self was set to this same object, which is a Group or derived from
  // one.
  std::shared_ptr<Group> Named(const std::string& n) {
    name = n;
    return std::static_pointer_cast<Group>(self.lock());
  }
  std::string name;
};

// Never bound: scripts see it as the nearest bound class, Group.
class SpecialGroup : public Group {};

// Bound like the others but without a common base with Node, to serve as the wrong kind of object.
class Unrelated {
public:
  int Value() const { return 7; }
};

// The way to create nodes here: without the assignment to self, the chain methods would return
// null.
template <class T> std::shared_ptr<T> MakeNode() {
  auto node = std::make_shared<T>();
  node->self = node;
  return node;
}

// Builds Nodes and throws on demand.
struct Factory {
  // The leading :: is needed, as inside the struct the plain name means this member and not the
  // template.
  std::shared_ptr<Node> MakeNode() { return ::MakeNode<Node>(); }
  // Declared to return the base although it builds a Group, so scripts can reach Label only if the
  // binding looks at the object's real type.
  std::shared_ptr<Node> MakeGroup() { return ::MakeNode<Group>(); }
  std::shared_ptr<Node> MakeSpecial() { return ::MakeNode<SpecialGroup>(); }
  std::shared_ptr<Node> Nothing() { return nullptr; }
  std::shared_ptr<Unrelated> MakeUnrelated() { return std::make_shared<Unrelated>(); }
  bool Same(std::shared_ptr<Node> a, std::shared_ptr<Node> b) { return a == b; }
  bool IsNull(std::shared_ptr<Node> a) { return a == nullptr; }
  // Four Tracked objects are alive when this throws, one local and three in the vector. They are
  // destroyed only by C++ unwinding, so the exception has to be caught on the C++ side before a
  // Lua error is raised.
  int Fail(int code) {
    Tracked local;
    std::vector<Tracked> more(3);
    throw std::runtime_error("failure " + std::to_string(code));
  }
  void Logic() { throw std::logic_error("bad logic"); }
  // Not a std::exception and so without a message to pass on; only a catch-all handler can stop
  // it.
  void Weird() { throw 42; }
};

void Bind() {
  // Registering Create twice adds an overload instead of replacing the first; the casts pick which
  // C++ function is meant. The defaults belong to the last parameters of Show. The lambdas receive
  // the object as their first parameter, once by reference and once as a shared_ptr. All this runs
  // again for every test, so binding the same class repeatedly has to work.
  Class<Probe>("Probe")
      .Method("SetFloat", &Probe::SetFloat)
      .Method("SetInt", &Probe::SetInt)
      .Method("SetLong", &Probe::SetLong)
      .Method("SetDouble", &Probe::SetDouble)
      .Method("SetByte", &Probe::SetByte)
      .Method("SetText", &Probe::SetText)
      .Method("SetMaybe", &Probe::SetMaybe)
      .Method("SetFlag", &Probe::SetFlag)
      .Method("OnEvent", &Probe::OnEvent)
      .Method("Fire", &Probe::Fire)
      .Method("Create", static_cast<std::string (Probe::*)(const std::string&)>(&Probe::Create))
      .Method("Create", static_cast<std::string (Probe::*)(const std::string&, const std::string&)>(&Probe::Create))
      .Method("Show", &Probe::Show, Defaults(60.0f, "", 0.0f))
      .Method("Start", &Probe::Start)
      .Method("Breaker", &Probe::Breaker)
      .Method("Twice", [](Probe& p, int x) { return x * 2 + static_cast<int>(p.calls.size()); })
      .Method("Holder", [](std::shared_ptr<Probe> p) { return p.use_count() > 1; });
  Class<Node>("Node").Method("Add", &Node::Add).Method("Kind", &Node::Kind).Method("Count", &Node::Count);
  // Naming the base makes Add, Kind and Count callable on a Group and lets a Group pass where a
  // Node is expected.
  Class<Group>("Group").Base<Node>().Method("Label", &Group::Label).Method("Named", &Group::Named);
  Class<Unrelated>("Unrelated").Method("Value", &Unrelated::Value);
  Class<Factory>("Factory")
      .Method("MakeNode", &Factory::MakeNode)
      .Method("MakeGroup", &Factory::MakeGroup)
      .Method("MakeSpecial", &Factory::MakeSpecial)
      .Method("Nothing", &Factory::Nothing)
      .Method("MakeUnrelated", &Factory::MakeUnrelated)
      .Method("Same", &Factory::Same)
      .Method("IsNull", &Factory::IsNull)
      .Method("Fail", &Factory::Fail)
      .Method("Logic", &Factory::Logic)
      .Method("Weird", &Factory::Weird);
}

class LuaBindingTest : public ::testing::Test {
protected:
  void SetUp() override {
    Bind();
    state = std::make_unique<State>();
    probe = std::make_shared<Probe>();
    factory = std::make_shared<Factory>();
    // The script and the fixture share the same object, so a test can read directly what a chunk
    // did to it.
    state->Globals().Set(Value::From("probe"), Value::From(probe));
    state->Globals().Set(Value::From("factory"), Value::From(factory));
  }

  // The chunk name "test" appears in error positions as [string "test"], which several
  // expectations spell out.
  std::vector<Value> Run(const std::string& chunk) { return state->DoString(chunk, "test"); }

  // The Lua error a chunk raises, or "" when it runs.
  std::string ErrorOf(const std::string& chunk) {
    // Only a LuaError is turned into text; any other exception leaves this function and fails the
    // test. A chunk that runs without error gives "", in which no expected message can be found.
    try {
      Run(chunk);
    } catch (const LuaError& e) {
      return e.what();
    }
    return "";
  }

  std::unique_ptr<State> state;
  std::shared_ptr<Probe> probe;
  std::shared_ptr<Factory> factory;
};

// --- Numbers -----------------------------------------------------------------------------

TEST_F(LuaBindingTest, NumbersBecomeTheParameterType) {
  // The long value is 2^53 + 1, which a double cannot hold: a conversion by way of a double would
  // deliver a number one smaller.
  Run("probe:SetFloat(1.25) probe:SetInt(-7) probe:SetLong(9007199254740993) probe:SetDouble(0.1) "
      "probe:SetByte(255)");
  EXPECT_FLOAT_EQ(probe->f, 1.25f);
  EXPECT_EQ(probe->i, -7);
  EXPECT_EQ(probe->l, 9007199254740993LL); // a Lua integer keeps all 64 bits
  EXPECT_DOUBLE_EQ(probe->d, 0.1);
  EXPECT_EQ(probe->byte, 255);

  // Lua writes 4.0 and the result of ^ as floats, and integer parameters accept them because they
  // have no fraction. The final SetInt overwrites the 4, so for that call the test shows only that
  // it raises no error.
  Run("probe:SetFloat(3) probe:SetInt(4.0) probe:SetLong(-2^53) probe:SetInt(-2147483648)");
  EXPECT_FLOAT_EQ(probe->f, 3.0f);
  EXPECT_EQ(probe->l, -(1LL << 53));
  EXPECT_EQ(probe->i, INT32_MIN);
}

TEST_F(LuaBindingTest, IntegersRefuseFractionsAndOutOfRangeValues) {
  struct Case {
    const char* chunk;
    const char* error;
  };
  // The values sit right at the limits: 2147483648 is one above the largest int32, and 2^63 one
  // above the largest int64. NaN and infinity count as having no integer form, not as out of
  // range. The text '3' is refused although Lua's own arithmetic would convert it.
  const Case cases[] = {
      {"probe:SetInt(1.5)", "bad argument #1 to 'SetInt' (number has no integer representation)"},
      {"probe:SetInt(2147483648)", "bad argument #1 to 'SetInt' (number out of range for int32)"},
      {"probe:SetInt(-2147483649.0)", "(number out of range for int32)"},
      {"probe:SetLong(2^63)", "(number out of range for int64)"},
      {"probe:SetLong(0/0)", "(number has no integer representation)"},
      {"probe:SetLong(math.huge)", "(number has no integer representation)"},
      {"probe:SetByte(-1)", "(number out of range for uint8)"},
      {"probe:SetByte(256)", "(number out of range for uint8)"},
      {"probe:SetInt('3')", "(number expected, got string)"},
      {"probe:SetFloat(1e300)", "(number out of range for float)"},
      {"probe:SetDouble(nil)", "(number expected, got nil)"},
  };
  for (const Case& c : cases) {
    std::string error = ErrorOf(c.chunk);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.chunk << " -> " << error;
    // Errors point at the script line that made the call.
    EXPECT_EQ(error.rfind("[string \"test\"]:1: ", 0), 0u) << error;
  }
  // Several SetInt calls were refused above, so this shows that the arguments are checked before
  // the method runs.
  EXPECT_EQ(probe->i, 0);
}

TEST_F(LuaBindingTest, FloatKeepsInfinity) {
  // Infinity is a value a float can hold, so it passes, while the finite 1e300 is refused above as
  // too large.
  Run("probe:SetFloat(-math.huge)");
  EXPECT_TRUE(std::isinf(probe->f));
}

// --- Texts, nil and bools --------------------------------------------------------------------

TEST_F(LuaBindingTest, TextsNilAndBools) {
  Run("probe:SetText('abc') probe:SetMaybe('x') probe:SetFlag(true)");
  EXPECT_EQ(probe->text, "abc");
  EXPECT_EQ(probe->maybe, "x");
  EXPECT_TRUE(probe->flag);

  Run("probe:SetText(nil) probe:SetMaybe(nil) probe:SetFlag(false)");
  EXPECT_EQ(probe->text, "");            // nil is the empty text
  EXPECT_EQ(probe->maybe, std::nullopt); // or an absent one
  EXPECT_FALSE(probe->flag);

  Run("probe:SetText('a\\0b')");
  // The length is given because a string built from the characters alone would end at the zero
  // byte. Lua strings may contain zeros, and the whole text has to arrive.
  EXPECT_EQ(probe->text, std::string("a\0b", 3));

  // Neither conversion is made silently: a number is no text, and 1 is not true.
  EXPECT_NE(ErrorOf("probe:SetText(12)").find("(string expected, got number)"), std::string::npos);
  EXPECT_NE(ErrorOf("probe:SetFlag(1)").find("(boolean expected, got number)"), std::string::npos);
}

// --- Program objects -------------------------------------------------------------------------

TEST_F(LuaBindingTest, ObjectsComeBackAsThemselves) {
  auto values = Run("local n = factory:MakeNode() return n, factory:Same(n, n), factory:IsNull(nil), "
                    "factory:Nothing() == nil, n == n, factory:MakeNode() == n");
  ASSERT_EQ(values.size(), 6u);
  auto node = values[0].AsObject<Node>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(values[0].TypeName(), "Node");
  EXPECT_TRUE(values[1].AsBoolean());
  EXPECT_TRUE(values[2].AsBoolean());
  EXPECT_TRUE(values[3].AsBoolean());
  EXPECT_TRUE(values[4].AsBoolean());
  // The last result compares two separate nodes, so equality stands for identity and not for equal
  // class or contents.
  EXPECT_FALSE(values[5].AsBoolean());

  // The same C++ object pushed twice is equal to itself in Lua.
  state->Globals().Set(Value::From("a"), Value::From(node));
  state->Globals().Set(Value::From("b"), Value::From(node));
  EXPECT_TRUE(Run("return a == b, rawequal(a, b)")[0].AsBoolean());

  // The nil in second place is a valid argument for a shared_ptr, so the complaint can only be
  // about the first.
  EXPECT_NE(ErrorOf("factory:Same(factory:MakeUnrelated(), nil)").find("(Node expected, got Unrelated)"),
            std::string::npos);
  EXPECT_NE(ErrorOf("factory:Same({}, nil)").find("(Node expected, got table)"), std::string::npos);
}

TEST_F(LuaBindingTest, SelfMustBeTheObjectCalledWithAColon) {
  // With a dot, Lua passes no object, and the 3 lands in the place of self.
  std::string error = ErrorOf("probe.SetInt(3)");
  EXPECT_NE(error.find("calling 'SetInt' on bad self (Probe expected, got number"), std::string::npos) << error;
  EXPECT_NE(ErrorOf("probe:NoSuchMethod()").find("method 'NoSuchMethod'"), std::string::npos);
  // Scripts cannot reach the class behind an object.
  EXPECT_FALSE(Run("return getmetatable(probe)")[0].AsBoolean());
  // Writing to an object fails as well, so a script cannot replace a bound method.
  EXPECT_NE(ErrorOf("probe.SetInt = nil").find("attempt to index"), std::string::npos);
}

// --- Inheritance and chaining ------------------------------------------------------------------

TEST_F(LuaBindingTest, ChainMethodsKeepTheDynamicClass) {
  // Add returns the base type; the derived methods stay reachable along the chain.
  auto values = Run("local g = factory:MakeGroup() "
                    "return g:Add(factory:MakeNode()):Add(factory:MakeGroup()):Named('x'):Label(), "
                    "g:Kind(), factory:MakeNode():Add(g) ~= nil, tostring(g):match('^Group: ') ~= nil");
  // Two children were added, and Named is found after two calls to Add although Add is declared to
  // return a Node.
  EXPECT_EQ(values[0].AsString(), "group:2");
  EXPECT_EQ(values[1].AsString(), "node");
  EXPECT_TRUE(values[2].AsBoolean());
  EXPECT_TRUE(values[3].AsBoolean());

  // A base object has no derived methods.
  EXPECT_NE(ErrorOf("factory:MakeNode():Label()").find("method 'Label'"), std::string::npos);
  // A derived type that was never bound shows as its nearest bound class.
  auto special = Run("local s = factory:MakeSpecial() return s, s:Label()");
  // The script sees the nearest bound class, but the C++ object is untouched: the cast below still
  // finds a SpecialGroup. Asking for a class it does not belong to gives null instead of an error.
  EXPECT_EQ(special[0].TypeName(), "Group");
  EXPECT_EQ(special[1].AsString(), "group:0");
  EXPECT_NE(std::dynamic_pointer_cast<SpecialGroup>(special[0].AsObject<Node>()), nullptr);
  EXPECT_NE(special[0].AsObject<Group>(), nullptr);
  EXPECT_EQ(special[0].AsObject<Unrelated>(), nullptr);
}

TEST_F(LuaBindingTest, DerivedObjectsPassWhereTheBaseIsExpected) {
  auto values = Run("local g = factory:MakeGroup() return factory:Same(g, g), factory:MakeGroup():Named('n')");
  EXPECT_TRUE(values[0].AsBoolean());
  auto group = values[1].AsObject<Group>();
  ASSERT_NE(group, nullptr);
  // The name set from Lua is read back in C++, so Named worked on the very object that was
  // returned and not on a copy.
  EXPECT_EQ(group->name, "n");
  EXPECT_NE(ErrorOf("factory:MakeNode():Named('x')").find("method 'Named'"), std::string::npos);
}

// --- Overloads and defaults --------------------------------------------------------------------

TEST_F(LuaBindingTest, OverloadsAreChosenByArgumentCount) {
  auto values = Run("return probe:Create('a'), probe:Create('a', 'b')");
  EXPECT_EQ(values[0].AsString(), "one:a");
  EXPECT_EQ(values[1].AsString(), "two:a/b");
  // No overload takes three arguments. The message lists the counts that would fit and leaves self
  // out of them.
  std::string error = ErrorOf("probe:Create('a', 'b', 'c')");
  EXPECT_NE(error.find("wrong number of arguments to 'Create' (1 or 2 expected, got 3)"), std::string::npos) << error;
}

TEST_F(LuaBindingTest, TrailingDefaultsMayBeLeftOut) {
  Run("probe:Show('d', 10) probe:Show('d', 10, 30) probe:Show('d', 10, 30, 'box', 1.5)");
  ASSERT_EQ(probe->calls.size(), 3u);
  // The two commas in a row are the default box, an empty text.
  EXPECT_EQ(probe->calls[0], "d,10,60.000000,,0.000000");
  EXPECT_EQ(probe->calls[1], "d,10,30.000000,,0.000000");
  EXPECT_EQ(probe->calls[2], "d,10,30.000000,box,1.500000");
  // Five parameters less three defaults leave two that must be given.
  EXPECT_NE(ErrorOf("probe:Show('d')").find("(2 to 5 expected, got 1)"), std::string::npos);
}

TEST_F(LuaBindingTest, LambdasWithSelfAndSpecialResults) {
  auto values = Run("return probe:Twice(4), probe:Holder(), probe:Start()");
  // 4 * 2 plus the number of noted calls, which is still zero here.
  EXPECT_EQ(values[0].AsInteger(), 8);
  // At least the fixture and the parameter own the Probe during the call, so the binding passes a
  // shared owner and not a fresh pointer.
  EXPECT_TRUE(values[1].AsBoolean());
  EXPECT_TRUE(values[2].IsNil()); // a task is not handed to scripts
  // A C++ callback handed to a script is callable there.
  Run("local stop = probe:Breaker() stop() stop()");
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"break", "break"}));
}

// --- Callbacks -----------------------------------------------------------------------------------

TEST_F(LuaBindingTest, LuaFunctionsBecomeCallbacks) {
  // hits is a global so that the test can read it after the chunk has ended; the callback must
  // stay callable from C++ after that too.
  Run("hits = 0 probe:OnEvent(function() hits = hits + 1 end)");
  ASSERT_TRUE(probe->callback);
  probe->callback();
  probe->callback();
  EXPECT_EQ(state->Globals().Get(Value::From("hits")).AsInteger(), 2);

  Run("probe:OnEvent(nil)");
  // nil clears the callback, so C++ can test it like any empty std::function.
  EXPECT_FALSE(probe->callback);

  Run("probe:OnEvent(function() error('inside callback') end)");
  try {
    // Called straight from C++ with no chunk running, so the Lua error has to arrive as a C++
    // exception.
    probe->callback();
    FAIL() << "the Lua error should reach the caller";
  } catch (const LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("inside callback"), std::string::npos);
    EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
  }
  EXPECT_NE(ErrorOf("probe:OnEvent(3)").find("(function expected, got number)"), std::string::npos);
}

TEST_F(LuaBindingTest, CallbacksRunInsideBoundCallsAndCoroutines) {
  // The script calls C++, which calls back into the script, which calls C++ again.
  auto values = Run("probe:OnEvent(function() depth = (depth or 0) + 1 probe:SetInt(depth) end) "
                    "probe:Fire() coroutine.wrap(function() probe:Fire() end)() return depth");
  // One call comes from the main chunk and one from within a coroutine, which has its own Lua
  // stack. Both raise the same global, and the nested SetInt stores it each time.
  EXPECT_EQ(values[0].AsInteger(), 2);
  EXPECT_EQ(probe->i, 2);
  // An error deep inside comes back out with the position where it was raised.
  std::string error = ErrorOf("probe:OnEvent(function()\n probe:SetInt(0.5)\n end)\nprobe:Fire()");
  // The position is that of the bad SetInt on the chunk's second line, not of Fire on the fourth.
  // A search limited to index 0 checks that the text begins this way.
  EXPECT_EQ(error.rfind("[string \"test\"]:2: bad argument #1 to 'SetInt'", 0), 0u) << error;
  error = ErrorOf("probe:OnEvent(function() error('deep', 0) end) local ok, e = pcall(probe.Fire, probe) "
                  "assert(not ok and e == 'deep') probe:Fire()");
  // Level 0 tells error to add no position, so passing through C++ must not add one either,
  // whether the error is caught by pcall or leaves the chunk.
  EXPECT_EQ(error, "deep");
}

TEST_F(LuaBindingTest, CallbacksThatOutliveTheirStateDoNothing) {
  Run("probe:OnEvent(function() hits = 1 end)");
  // A second copy, so that closing the state is tried with two holders of the same Lua function.
  std::function<void()> kept = probe->callback;
  state->Close();
  EXPECT_FALSE(state->IsOpen());
  // Must return quietly, neither raising an error nor touching the closed state.
  kept();            // nothing to call any more
  probe->callback(); // the same for the copy held by the program
  state.reset();
  kept = nullptr; // releasing it after the state is gone is harmless too
  // The unfinished call is a syntax error: a chunk that fails to compile throws the same type as
  // one that fails while running. A new state also works after the other has gone.
  EXPECT_THROW(State().DoString("x(", "c"), LuaError);
}

TEST_F(LuaBindingTest, ACallbackRoundTripsAsTheSameFunction) {
  Run("f = function() end probe:OnEvent(f)");
  // The callback wraps a Lua function and must be unwrapped on the way back. A new function around
  // it would behave alike but compare unequal to f.
  state->Globals().Set(Value::From("g"), Value::Function(probe->callback));
  EXPECT_TRUE(Run("return f == g")[0].AsBoolean());
}

// --- C++ exceptions ---------------------------------------------------------------------------------

TEST_F(LuaBindingTest, CppExceptionsBecomeLuaErrorsAndLeaveNothingAlive) {
  // The count is shared by all tests, so the zero checked later means something only if it starts
  // at zero.
  ASSERT_EQ(Tracked::live, 0);
  std::string error = ErrorOf("local x = 1\nfactory:Fail(3)");
  EXPECT_EQ(error, "[string \"test\"]:2: failure 3");
  EXPECT_EQ(Tracked::live, 0); // the frame's objects were destroyed before the Lua error

  // Scripts can catch them and go on.
  auto values = Run("local ok, e = pcall(factory.Fail, factory, 1) "
                    "local ok2, e2 = pcall(factory.Logic, factory) "
                    "local ok3, e3 = pcall(factory.Weird, factory) "
                    "return ok, e, e2, e3");
  // Through pcall the methods are called without a colon, so the chunk passes the factory itself
  // as the first argument.
  EXPECT_FALSE(values[0].AsBoolean());
  EXPECT_NE(values[1].AsString().find("failure 1"), std::string::npos);
  EXPECT_NE(values[2].AsString().find("bad logic"), std::string::npos);
  // Even a thrown number reaches the script as an ordinary error, with a general text since it
  // carries none.
  EXPECT_NE(values[3].AsString().find("unknown C++ exception"), std::string::npos);
  EXPECT_EQ(Tracked::live, 0);
}

// Fails in three ways: too many arguments, an argument of the wrong type beside a function, and a
// C++ exception. With 2000 rounds, anything left behind per call would pile up.
TEST_F(LuaBindingTest, ManyFailingCallsInALoop) {
  // Every failing call must release its references and parked values.
  Run("for i = 1, 2000 do pcall(probe.OnEvent, probe, function() end, 'extra') "
      "pcall(factory.Same, factory, {}, function() end) pcall(factory.Fail, factory, i) end");
  EXPECT_EQ(Tracked::live, 0);
  Run("collectgarbage() collectgarbage()");
}

TEST_F(LuaBindingTest, ClosingTheStateReleasesEveryObject) {
  Node::destroyed = 0;
  Run("keep = {} for i = 1, 10 do keep[i] = factory:MakeGroup():Add(factory:MakeNode()) end");
  state->Close();
  // Ten groups with one child each. They are still held by the global table, so closing the state
  // and not the collector has to release them, children included.
  EXPECT_EQ(Node::destroyed, 20);
}

TEST_F(LuaBindingTest, GarbageCollectionReleasesObjects) {
  Node::destroyed = 0;
  Run("for i = 1, 100 do factory:MakeNode() end collectgarbage() collectgarbage()");
  // The loop stores none of the nodes, so all hundred are garbage by the time the collector is
  // called, and each must be destroyed once.
  EXPECT_EQ(Node::destroyed, 100);
}

} // namespace
