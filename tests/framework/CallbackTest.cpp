/*
 * Pins down how Callback behaves: when two callbacks compare equal, when one counts as empty, what
 * a call reaches and which handlers it accepts. The runtime tests bind methods of small local
 * structs, free functions or lambdas, then compare, test or invoke the result. The concept and the
 * static_asserts at the end check acceptance at compile time, so a handler wrongly accepted or
 * refused breaks the build instead of failing a test.
 */
#include "framework/Callback.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace framework {
namespace {

struct Counter {
  int hits = 0;
  int last = 0;
  void Hit() { ++hits; }
  void Other() { hits += 10; }
  void Take(int value) {
    ++hits;
    last = value;
  }
  // Const on purpose, so that the tests can bind a const method; the result has to go into a
  // mutable field.
  void Peek(int value) const { seen = value; }
  mutable int seen = 0;
};

struct Base {
  virtual ~Base() = default;
  virtual void Ping() { pinged = "base"; }
  std::string pinged;
};

struct Derived : Base {
  void Ping() override { pinged = "derived"; }
};

int freeCalls = 0;
// Different bodies, so identical-code folding cannot give them one address.
void FreeA() { freeCalls += 1; }
void FreeB() { freeCalls += 2; }
void FreeText(const std::string&) {}

struct IdentityCase {
  const char* name;
  Callback<> left;
  Callback<> right;
  bool equal;
};

TEST(CallbackIdentity, ComparesTargetAndFunctionOnly) {
  Counter a, b;
  auto shared = std::make_shared<Counter>();
  auto lambda = [] {};
  // Wrapped once here so that the table can copy it. A copy shares the target and compares equal,
  // while wrapping the same lambda twice makes two targets that differ.
  const Callback<> stored(lambda);
  using Cb = Callback<>;

  const IdentityCase cases[] = {
      {"same object and method", Cb::Bind(&a, &Counter::Hit), Cb::Bind(&a, &Counter::Hit), true},
      {"same object, other method", Cb::Bind(&a, &Counter::Hit), Cb::Bind(&a, &Counter::Other), false},
      {"other object, same method", Cb::Bind(&a, &Counter::Hit), Cb::Bind(&b, &Counter::Hit), false},
      {"shared and raw pointer", Cb::Bind(shared, &Counter::Hit), Cb::Bind(shared.get(), &Counter::Hit), true},
      {"same free function", Cb(&FreeA), Cb(FreeA), true},
      {"other free function", Cb(&FreeA), Cb(&FreeB), false},
      {"copy of a lambda callback", stored, Cb(stored), true},
      {"one lambda wrapped twice", Cb(lambda), Cb(lambda), false},
      {"free function and a lambda calling it", Cb(&FreeA), Cb([] { FreeA(); }), false},
      {"two empty callbacks", Cb(), Cb(), true},
      {"empty and bound", Cb(), Cb::Bind(&a, &Counter::Hit), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.left == c.right, c.equal) << c.name;
    // Compared both ways round, because equality has to be symmetric even when one side is empty
    // or binds through a shared pointer.
    EXPECT_EQ(c.right == c.left, c.equal) << c.name;
  }
}

TEST(CallbackIdentity, MovedFromCallbackIsEmptyAndTheTargetKeepsTheIdentity) {
  Callback<> original([] {});
  const Callback<> copy = original;
  Callback<> moved = std::move(original);
  // The copy was taken before the move, so equality here shows that identity belongs to the target
  // and travels with it, not with the wrapper object.
  EXPECT_TRUE(moved == copy);
  EXPECT_FALSE(static_cast<bool>(original)); // NOLINT(bugprone-use-after-move)
  EXPECT_FALSE(original == copy);
}

TEST(CallbackEmpty, NothingToCallMeansEmpty) {
  // Variables give these nulls a static pointer type, which a bare nullptr would not carry.
  Counter* nobody = nullptr;
  void (*noFunction)() = nullptr;
  const std::vector<std::pair<const char*, Callback<>>> empties = {
      {"default", Callback<>()},
      {"null function pointer", Callback<>(noFunction)},
      {"empty std::function", Callback<>(std::function<void()>())},
      {"null object", Callback<>::Bind(nobody, &Counter::Hit)},
      {"null shared object", Callback<>::Bind(std::shared_ptr<Counter>(), &Counter::Hit)},
  };
  for (const auto& [name, cb] : empties)
    EXPECT_FALSE(static_cast<bool>(cb)) << name;

  EXPECT_TRUE(static_cast<bool>(Callback<>([] {})));
  EXPECT_TRUE(static_cast<bool>(Callback<>(&FreeA)));
}

TEST(CallbackCall, ReachesTheBoundTarget) {
  Counter counter;
  Callback<int>::Bind(&counter, &Counter::Take)(7);
  EXPECT_EQ(counter.hits, 1);
  EXPECT_EQ(counter.last, 7);

  Callback<int>::Bind(&counter, &Counter::Peek)(9);
  EXPECT_EQ(counter.seen, 9);

  // A base-class method bound through a derived pointer still dispatches virtually.
  Derived derived;
  Callback<>::Bind(&derived, &Base::Ping)();
  EXPECT_EQ(derived.pinged, "derived");
}

TEST(CallbackCall, SharedBindingKeepsTheObjectAlive) {
  auto owner = std::make_shared<Counter>();
  std::weak_ptr<Counter> watch = owner;
  Callback<> cb = Callback<>::Bind(owner, &Counter::Hit);
  owner.reset();
  // After the reset the callback holds the last strong reference, as a weak_ptr owns nothing. The
  // assertion is fatal because the lines below use the object.
  ASSERT_FALSE(watch.expired());
  cb();
  // The shared_ptr made by lock() dies with this statement, so it cannot keep the counter alive
  // for the last check.
  EXPECT_EQ(watch.lock()->hits, 1);
  cb = Callback<>();
  EXPECT_TRUE(watch.expired());
}

TEST(CallbackCall, CarriesUpToFiveArguments) {
  std::string seen;
  Callback<int, float, std::string, bool, char> five([&](int a, float b, const std::string& c, bool d, char e) {
    seen = std::to_string(a) + "|" + std::to_string(b) + "|" + c + "|" + (d ? "T" : "F") + "|" + e;
  });
  five(1, 2.5f, "three", true, 'x');
  // std::to_string prints a float with six decimals, so 2.5f reads 2.500000.
  EXPECT_EQ(seen, "1|2.500000|three|T|x");

  // Text parameters may be taken by const reference without a copy per call.
  const Callback<std::string> byRef(&FreeText);
  EXPECT_TRUE(static_cast<bool>(byRef));
}

TEST(CallbackTypeName, NamesTheHandlerType) {
  EXPECT_EQ(Callback<>::TypeName(), "Callback");
  EXPECT_EQ(Callback<int>::TypeName(), "Callback<int>");
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((Callback<int, std::string>::TypeName()), "Callback<int, string>");
  EXPECT_EQ((Callback<float, bool, std::string>::TypeName()), "Callback<float, bool, string>");
}

// Handlers whose parameters do not fit must fail to compile, not convert silently.
template <class Cb, class Method>
concept Bindable = requires(Counter* c, Method m) {
  // Only the validity of this call is tested; nothing runs. Bind must refuse a method in its
  // declaration, since an error inside its body would stop the build instead of making the concept
  // false.
  Cb::Bind(c, m);
};

static_assert(Bindable<Callback<int>, void (Counter::*)(int)>);
static_assert(!Bindable<Callback<int>, void (Counter::*)()>);
// A float would convert to int implicitly, so this line proves that convertible is not enough.
static_assert(!Bindable<Callback<float>, void (Counter::*)(int)>);
static_assert(Bindable<Callback<std::string>, void (Counter::*)(const std::string&) const>);
// A handler that could modify the caller's text is refused, while the const reference above is
// accepted.
static_assert(!Bindable<Callback<std::string>, void (Counter::*)(std::string&)>);
static_assert(!std::is_constructible_v<Callback<int>, void (*)(const std::string&)>);
static_assert(!std::is_constructible_v<Callback<std::string>, void (*)(std::string&)>);
static_assert(!std::is_constructible_v<Callback<int>, decltype([](const std::string&) {})>);

} // namespace
} // namespace framework
