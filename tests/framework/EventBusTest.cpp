/*
 * Pins down how the event bus behaves by driving its static functions and checking what ran, in
 * which order, and what was thrown. Handlers live in two tables, scene and permanent, picked by a
 * flag, and each table keeps one argument signature per key. Most tests register handlers that
 * append their names to a shared log, broadcast, and compare the log with an expected list. A
 * broadcast finishes the scene list before it looks at the permanent one, and much of what is
 * checked here follows from that. Bus state outlives a single test, so it has to be emptied around
 * each test and between the cases of a loop.
 */
#include "framework/EventBus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/WorkScope.h"
#include "engine/core/Log.h"
#include "framework/EventKey.h"

namespace framework {
namespace {

using Calls = std::vector<std::string>;

// Deliberately unrelated to the bus's own exception types, so a test can tell a handler's
// exception passing through from one the bus raised itself.
struct HandlerFailure {};

// Only E is caught, so an exception of another type escapes and fails the calling test. When
// nothing is thrown, the fixed text comes back and cannot equal an expected bus message, so a
// missing exception also shows up as a failed comparison.
template <class E, class F> std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "<nothing thrown>";
}

// Handlers made here point back at the fixture object, and the bus would keep them after the test.
// Cleaning up afterwards drops them before that object is destroyed, and cleaning up beforehand
// gives a fresh start whatever ran earlier. The argument true matters, because false would leave
// the permanent table filled.
class EventBusTest : public ::testing::Test {
protected:
  void SetUp() override { EventBus::Cleanup(true); }
  void TearDown() override { EventBus::Cleanup(true); }

  // Every call wraps a new lambda, so two calls with the same name give callbacks that do not
  // match each other on removal. A test that removes a handler must keep the returned object and
  // pass that same one to both calls.
  Callback<> Record(std::string name) {
    return Callback<>([this, name] { calls.push_back(name); });
  }

  // Names of the handlers that ran, in call order. Loops over cases clear it themselves, since the
  // fixture is rebuilt per test and not per case.
  Calls calls;
};

// ---- Adding ----

TEST_F(EventBusTest, OneSignaturePerKeyAndTable) {
  // The signature rule holds per table: a second signature for the key is rejected only when both
  // flags are equal, and the same key may carry different signatures in the two tables.
  struct Case {
    const char* name;
    bool firstPermanent;
    bool secondPermanent;
    bool rejected;
  };
  const Case cases[] = {
      {"scene then scene", false, false, true},
      {"permanent then permanent", true, true, true},
      {"scene then permanent", false, true, false},
      {"permanent then scene", true, false, false},
  };
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    calls.clear();
    EventBus::AddListener("k", Record("first"), c.firstPermanent);
    // Takes an int while Record yields handlers without arguments, so the two signatures always
    // conflict if they meet in one table.
    const Callback<int> second([](int) {});
    if (c.rejected) {
      EXPECT_EQ(MessageOf<ListenerException>([&] { EventBus::AddListener("k", second, c.secondPermanent); }),
                "Attempting to add listener with inconsistent signature for event type k. Current listeners have "
                "type Callback and listener being added has type Callback<int>")
          << c.name;
      // The rejected handler was not stored: the key still has its first signature only.
      EventBus::Broadcast("k");
      EXPECT_EQ(calls, Calls{"first"}) << c.name;
    } else {
      EXPECT_NO_THROW(EventBus::AddListener("k", second, c.secondPermanent)) << c.name;
      // Removing would throw for an unknown key or a differing signature, so a silent removal
      // shows that the second signature was accepted in its own table.
      EXPECT_NO_THROW(EventBus::RemoveListener("k", second, c.secondPermanent)) << c.name;
    }
  }
}

TEST_F(EventBusTest, SignaturesDifferByArgumentTypesAndOrder) {
  // Each add is hidden behind a plain function, because the cases use different Callback types
  // that could not share one struct field. The expected names are spelled the way the bus prints
  // them, with std::string shown as string. The last case adds an empty handler: its signature is
  // still checked, so it is rejected like a real one.
  struct Case {
    std::function<void()> addFirst;
    std::function<void()> addSecond;
    std::string current;
    std::string added;
  };
  const std::vector<Case> cases = {
      {[] { EventBus::AddListener("k", Callback<int>([](int) {})); },
       [] { EventBus::AddListener("k", Callback<float>([](float) {})); }, "Callback<int>", "Callback<float>"},
      {[] { EventBus::AddListener("k", Callback<int, std::string>([](int, const std::string&) {})); },
       [] { EventBus::AddListener("k", Callback<std::string, int>([](const std::string&, int) {})); },
       "Callback<int, string>", "Callback<string, int>"},
      {[] { EventBus::AddListener("k", Callback<int>([](int) {})); },
       [] { EventBus::AddListener("k", Callback<int, int>([](int, int) {})); }, "Callback<int>", "Callback<int, int>"},
      {[] { EventBus::AddListener("k", Callback<bool>([](bool) {})); },
       [] { EventBus::AddListener("k", Callback<>()); }, "Callback<bool>", "Callback"},
  };
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    c.addFirst();
    EXPECT_EQ(MessageOf<ListenerException>(c.addSecond),
              "Attempting to add listener with inconsistent signature for event type k. Current listeners have type " +
                  c.current + " and listener being added has type " + c.added);
  }
}

TEST_F(EventBusTest, FreeFunctionsCanBeAddedAndRemovedDirectly) {
  // Static storage lets the lambda use the counter without capturing it, and only a lambda without
  // captures converts to a plain function pointer. The reset below is needed because the value
  // would survive a repeated run of the test.
  static int hits = 0;
  hits = 0;
  void (*handler)(int) = [](int value) { hits += value; };
  EventBus::AddListener("k", handler);
  EventBus::AddListener("k", handler);
  // Function pointers match by address, so no Callback has to be kept. Two adds minus one removal
  // leave one registration, and broadcasting 5 gives 5 rather than 10 or 0.
  EventBus::RemoveListener("k", handler);
  EventBus::Broadcast("k", 5);
  EXPECT_EQ(hits, 5);
}

// ---- Removing ----

TEST_F(EventBusTest, RemoveErrors) {
  // The cases fix the order of the checks in RemoveListener: unknown key first, then empty list,
  // then signature. The fourth case breaks two rules at once, with an empty list and a different
  // signature, and must report the empty list.
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::function<void()> remove;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"key never added", [] {}, [] { EventBus::RemoveListener("k", Callback<>([] {})); },
       "Attempting to remove listener for type \"k\" but EventBus doesn't know about this event type."},
      {"key only in the other table", [] { EventBus::AddListener("k", Callback<>([] {}), true); },
       [] { EventBus::RemoveListener("k", Callback<>([] {}), false); },
       "Attempting to remove listener for type \"k\" but EventBus doesn't know about this event type."},
      {"only an empty handler was added", [] { EventBus::AddListener("k", Callback<>()); },
       [] { EventBus::RemoveListener("k", Callback<>([] {})); },
       "Attempting to remove listener with for event type \"k\" but current listener is null."},
      {"empty list is reported before the signature", [] { EventBus::AddListener("k", Callback<>()); },
       [] { EventBus::RemoveListener("k", Callback<int>([](int) {})); },
       "Attempting to remove listener with for event type \"k\" but current listener is null."},
      {"inconsistent signature", [] { EventBus::AddListener("k", Callback<int>([](int) {})); },
       [] { EventBus::RemoveListener("k", Callback<>([] {})); },
       "Attempting to remove listener with inconsistent signature for event type k. Current listeners have type "
       "Callback<int> and listener being removed has type Callback"},
  };
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    c.setup();
    EXPECT_EQ(MessageOf<ListenerException>(c.remove), c.message) << c.name;
  }
}

TEST_F(EventBusTest, RemovesTheLastOccurrence) {
  // With a, b, a registered, dropping the last match leaves a, b. Dropping the first would leave
  // b, a, so the order in the log tells the two apart.
  const Callback<> a = Record("a");
  EventBus::AddListener("k", a);
  EventBus::AddListener("k", Record("b"));
  EventBus::AddListener("k", a);
  EventBus::RemoveListener("k", a);
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, (Calls{"a", "b"}));
}

// Registrations are not merged: each add needs its own removal. Taking out the final one erases
// the key together with its signature.
TEST_F(EventBusTest, HandlerAddedTwiceIsCalledTwiceUntilBothAreRemoved) {
  const Callback<> a = Record("a");
  EventBus::AddListener("k", a);
  EventBus::AddListener("k", a);
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, (Calls{"a", "a"}));

  calls.clear();
  EventBus::RemoveListener("k", a);
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, Calls{"a"});

  calls.clear();
  EventBus::RemoveListener("k", a);
  // The key is gone, not left with an empty list: any signature broadcasts silently...
  EXPECT_NO_THROW(EventBus::Broadcast("k", 1));
  EXPECT_TRUE(calls.empty());
  // ...and removing again is an unknown key.
  EXPECT_EQ(MessageOf<ListenerException>([&] { EventBus::RemoveListener("k", a); }),
            "Attempting to remove listener for type \"k\" but EventBus doesn't know about this event type.");
}

// Hit adds 1 and Other adds 10, so the total shows which member ran as well as how often.
struct Target {
  int hits = 0;
  void Hit() { ++hits; }
  void Other() { hits += 10; }
};

TEST_F(EventBusTest, RemovalMatchesByIdentity) {
  // What counts as the same handler depends on how the callback was built. Copies of one callback
  // match, and so do separate bindings of the same object and member. Wrapping a lambda twice
  // gives two distinct handlers, even when both wrap the same lambda object.
  struct Case {
    const char* name;
    bool removed;
    // Builds what is added and what is then passed to RemoveListener.
    std::function<std::pair<Callback<>, Callback<>>(Target&)> make;
  };
  const std::vector<Case> cases = {
      {"same stored lambda callback", true,
       [](Target& t) {
         Callback<> cb([&t] { t.Hit(); });
         return std::pair{cb, cb};
       }},
      {"lambda wrapped again", false,
       [](Target& t) {
         auto fn = [&t] { t.Hit(); };
         return std::pair{Callback<>(fn), Callback<>(fn)};
       }},
      {"member bound again", true,
       [](Target& t) {
         return std::pair{Callback<>::Bind(&t, &Target::Hit), Callback<>::Bind(&t, &Target::Hit)};
       }},
      {"other member of the same object", false,
       [](Target& t) {
         return std::pair{Callback<>::Bind(&t, &Target::Hit), Callback<>::Bind(&t, &Target::Other)};
       }},
      {"same member of another object", false,
       [](Target& t) {
         // Static so that the pointer bound below stays valid after this lambda returns, since the
         // callback is used later by the loop.
         static Target other;
         return std::pair{Callback<>::Bind(&t, &Target::Hit), Callback<>::Bind(&other, &Target::Hit)};
       }},
      {"empty handler", false,
       [](Target& t) {
         return std::pair{Callback<>::Bind(&t, &Target::Hit), Callback<>()};
       }},
  };
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    // Bound callbacks hold a plain pointer to this local, and in the cases without a match the bus
    // still has one when the iteration ends. The next Cleanup drops it before anything is
    // broadcast again.
    Target target;
    auto [added, removal] = c.make(target);
    EventBus::AddListener("k", added);
    // A handler that is not found is no error as long as the key exists with the same signature,
    // which is why the cases without a match stay silent too.
    EXPECT_NO_THROW(EventBus::RemoveListener("k", removal)) << c.name;
    EventBus::Broadcast("k");
    EXPECT_EQ(target.hits, c.removed ? 0 : 1) << c.name;
  }
}

TEST_F(EventBusTest, RemoveTouchesOnlyTheChosenTable) {
  const Callback<> scene = Record("scene");
  const Callback<> permanent = Record("permanent");
  // The scene table needs its own entry for the key. Without it, the removal from the wrong table
  // below would throw for an unknown key instead of quietly finding no match.
  EventBus::AddListener("k", scene, false);
  EventBus::AddListener("k", permanent, true);
  // Present, but in the other table: nothing changes.
  EventBus::RemoveListener("k", permanent, false);
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, (Calls{"scene", "permanent"}));

  calls.clear();
  EventBus::RemoveListener("k", permanent, true);
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, Calls{"scene"});
}

// ---- Empty handlers ----

TEST_F(EventBusTest, EmptyHandlerLeavesAKeyThatCannotBeBroadcast) {
  // Adding an empty handler to a new key creates the key with an empty list. Such a key differs
  // from an absent one: broadcasting it throws even without arguments, while an absent key is
  // ignored.
  EventBus::AddListener("k", Callback<>());
  EXPECT_EQ(MessageOf<BroadcastException>([] { EventBus::Broadcast("k"); }),
            "Broadcasting message \"k\" but listeners have a different signature than the broadcaster.");

  // The list is still empty, so any signature may claim the key.
  int seen = 0;
  EXPECT_NO_THROW(EventBus::AddListener("k", Callback<int>([&](int v) { seen = v; })));
  EventBus::Broadcast("k", 4);
  EXPECT_EQ(seen, 4);
  // The int handler has now fixed the signature, so the broadcast without arguments fails as a
  // true mismatch and no longer because of an empty list.
  EXPECT_THROW(EventBus::Broadcast("k"), BroadcastException);
}

TEST_F(EventBusTest, EmptyHandlerIsNotStoredNextToRealOnes) {
  const Callback<> a = Record("a");
  EventBus::AddListener("k", a);
  EventBus::AddListener("k", Callback<>());
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, Calls{"a"});
  // Removing the one real handler empties the list, so the key goes.
  EventBus::RemoveListener("k", a);
  // A key kept with an empty list would throw here, as in the previous test, so silence shows that
  // the key itself was erased.
  EXPECT_NO_THROW(EventBus::Broadcast("k"));
}

// ---- Broadcasting ----

TEST_F(EventBusTest, KeyWithoutListenersIsIgnored) {
  EXPECT_NO_THROW(EventBus::Broadcast("nobody"));
  // Arguments are compared only with an existing list, so any number and mix of types passes when
  // the key has none.
  EXPECT_NO_THROW(EventBus::Broadcast("nobody", 1, 2.0f, "three", false, std::string("five")));
  // Case matters: "Lvcom" is another key.
  EventBus::AddListener(EventKey::LevelComplete, Record("won"));
  EXPECT_NO_THROW(EventBus::Broadcast("Lvcom", 1));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, SceneListenersRunBeforePermanentOnesEachInRegistrationOrder) {
  // The two tables are filled alternately, so neither plain registration order (p1, s1, p2, s2)
  // nor permanent-first order could produce the expected log.
  EventBus::AddListener("k", Record("p1"), true);
  EventBus::AddListener("k", Record("s1"), false);
  EventBus::AddListener("k", Record("p2"), true);
  EventBus::AddListener("k", Record("s2"), false);
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, (Calls{"s1", "s2", "p1", "p2"}));
}

// Each table is checked only when its turn comes. A bad scene list stops the broadcast before
// anything runs, while a bad permanent list is noticed after the scene handlers have already run,
// and their effects stay. Types must match exactly: an int or a double is not converted for a
// float handler.
TEST_F(EventBusTest, SignatureMismatchRaisesWhenThatTableComesUp) {
  struct Case {
    const char* name;
    std::function<void(Calls&)> setup;
    std::function<void()> broadcast;
    // What had already run when the exception was raised.
    Calls before;
  };
  const std::vector<Case> cases = {
      {"scene mismatch stops before permanent listeners",
       [](Calls& log) {
         EventBus::AddListener("k", Callback<>([&log] { log.push_back("scene"); }), false);
         EventBus::AddListener("k", Callback<int>([&log](int) { log.push_back("permanent"); }), true);
       },
       [] { EventBus::Broadcast("k", 1); },
       {}},
      {"permanent mismatch after scene listeners ran",
       [](Calls& log) {
         EventBus::AddListener("k", Callback<int>([&log](int) { log.push_back("scene"); }), false);
         EventBus::AddListener("k", Callback<>([&log] { log.push_back("permanent"); }), true);
       },
       [] { EventBus::Broadcast("k", 1); },
       {"scene"}},
      {"int literal is not a float",
       [](Calls& log) { EventBus::AddListener("k", Callback<float>([&log](float) { log.push_back("float"); })); },
       [] { EventBus::Broadcast("k", 1); },
       {}},
      {"double is not a float",
       [](Calls& log) { EventBus::AddListener("k", Callback<float>([&log](float) { log.push_back("float"); })); },
       [] { EventBus::Broadcast("k", 1.0); },
       {}},
      {"too few arguments",
       [](Calls& log) { EventBus::AddListener("k", Callback<int, int>([&log](int, int) { log.push_back("pair"); })); },
       [] { EventBus::Broadcast("k", 1); },
       {}},
  };
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    Calls log;
    c.setup(log);
    EXPECT_EQ(MessageOf<BroadcastException>(c.broadcast),
              "Broadcasting message \"k\" but listeners have a different signature than the broadcaster.")
        << c.name;
    EXPECT_EQ(log, c.before) << c.name;
  }
}

// Text in any of these forms is turned into std::string before signatures are compared, so one
// string handler receives them all and a literal does not count as a mismatch.
TEST_F(EventBusTest, TextArgumentsArriveAsString) {
  std::string seen;
  EventBus::AddListener("k", Callback<std::string>([&](const std::string& text) { seen = text; }));

  const char* pointer = "pointer";
  char buffer[] = "buffer";
  const std::string lvalue = "lvalue";
  // The view case covers 4 of the 5 characters in "view!" and has no terminator at its end. A
  // conversion that ignored the length would deliver "view!" instead of "view".
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"literal", [] { EventBus::Broadcast("k", "literal"); }},
      {"pointer", [&] { EventBus::Broadcast("k", pointer); }},
      {"buffer", [&] { EventBus::Broadcast("k", buffer); }},
      {"view", [] { EventBus::Broadcast("k", std::string_view("view!").substr(0, 4)); }},
      {"lvalue", [&] { EventBus::Broadcast("k", lvalue); }},
      {"rvalue", [] { EventBus::Broadcast("k", std::string("rvalue")); }},
  };
  for (const auto& [expected, broadcast] : cases) {
    seen.clear();
    EXPECT_NO_THROW(broadcast()) << expected;
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(EventBusTest, CarriesFiveArguments) {
  std::string seen;
  EventBus::AddListener(EventKey::SourceCurrency, Callback<int, float, std::string, std::string, bool>(
                                                      [&](int type, float amount, const std::string& where,
                                                          const std::string& product, bool flag) {
                                                        seen = std::to_string(type) + "/" + std::to_string(amount) +
                                                               "/" + where + "/" + product + "/" +
                                                               (flag ? "yes" : "no");
                                                      }));
  // Constants, variables, literals and temporaries are mixed on purpose: const and value category
  // must not become part of the signature. The amount has to be a float, since a double would not
  // match. std::to_string prints six decimals, hence 12.500000 in the result.
  const int type = 2;
  float amount = 12.5f;
  EventBus::Broadcast(EventKey::SourceCurrency, type, amount, "shop", std::string("gem_pack"), true);
  EXPECT_EQ(seen, "2/12.500000/shop/gem_pack/yes");
}

TEST_F(EventBusTest, HandlerExceptionEndsTheBroadcastAndReachesTheCaller) {
  EventBus::AddListener("k", Record("first"), false);
  EventBus::AddListener("k", Callback<>([this] {
                          calls.push_back("thrower");
                          throw HandlerFailure{};
                        }),
                        false);
  EventBus::AddListener("k", Record("skipped"), false);
  EventBus::AddListener("k", Record("permanent"), true);
  // The handler's own type arrives unwrapped. Both the rest of the scene list and the whole
  // permanent table are skipped.
  EXPECT_THROW(EventBus::Broadcast("k"), HandlerFailure);
  EXPECT_EQ(calls, (Calls{"first", "thrower"}));
}

// ---- Re-entrancy ----

TEST_F(EventBusTest, ChangesToTheRunningTableApplyFromTheNextBroadcast) {
  // The first broadcast works on the list as it was when its table came up, changer and victim, so
  // victim still runs although it has just been removed and late does not run yet. The stored list
  // is then changer and late, which the second broadcast shows.
  const Callback<> late = Record("late");
  const Callback<> victim = Record("victim");
  bool changed = false;
  EventBus::AddListener("k", Callback<>([&] {
                          calls.push_back("changer");
                          // The changer runs in both broadcasts. Without this guard the second one
                          // would add late again and try to remove victim once more.
                          if (changed) return;
                          changed = true;
                          EventBus::AddListener("k", late);
                          EventBus::RemoveListener("k", victim);
                        }));
  EventBus::AddListener("k", victim);

  EventBus::Broadcast("k");
  EXPECT_EQ(calls, (Calls{"changer", "victim"}));
  calls.clear();
  EventBus::Broadcast("k");
  EXPECT_EQ(calls, (Calls{"changer", "late"}));
}

// The permanent list is taken only after the scene handlers are done, so their changes to it count
// in the same broadcast, unlike changes to the list that is currently running.
TEST_F(EventBusTest, SceneHandlersChangeThePermanentListenersOfTheSameBroadcast) {
  struct Case {
    const char* name;
    bool add;
    Calls expected;
  };
  const Case cases[] = {
      {"added permanent listener runs now", true, {"scene", "kept", "added"}},
      {"removed permanent listener does not run", false, {"scene", "kept"}},
  };
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    calls.clear();
    const Callback<> added = Record("added");
    // In the removal case the handler must be registered up front, so that the scene handler has
    // something to take out before the permanent table's turn.
    if (!c.add) EventBus::AddListener("k", added, true);
    EventBus::AddListener("k", Record("kept"), true);
    EventBus::AddListener("k", Callback<>([&] {
                            calls.push_back("scene");
                            if (c.add) {
                              EventBus::AddListener("k", added, true);
                            } else {
                              EventBus::RemoveListener("k", added, true);
                            }
                          }));
    EventBus::Broadcast("k");
    EXPECT_EQ(calls, c.expected) << c.name;
  }
}

TEST_F(EventBusTest, NestedBroadcastRunsToCompletionFirst) {
  EventBus::AddListener("outer", Callback<>([this] {
                          calls.push_back("outer1");
                          EventBus::Broadcast("inner", 3);
                        }));
  EventBus::AddListener("outer", Record("outer2"));
  EventBus::AddListener("inner", Callback<int>([this](int n) { calls.push_back("inner" + std::to_string(n)); }));

  // Counts entries into the first handler and stops the recursion after one nested call. The outer
  // run logs self-a0 and raises depth to 1; the nested run logs self-a1, raises it to 2 and logs
  // self-b2; then the outer run goes on and logs self-b2 as well.
  int depth = 0;
  EventBus::AddListener("self", Callback<>([&] {
                          calls.push_back("self-a" + std::to_string(depth));
                          if (depth++ == 0) EventBus::Broadcast("self");
                        }));
  EventBus::AddListener("self", Callback<>([&] { calls.push_back("self-b" + std::to_string(depth)); }));

  EventBus::Broadcast("outer");
  EventBus::Broadcast("self");
  EXPECT_EQ(calls, (Calls{"outer1", "inner3", "outer2", "self-a0", "self-a1", "self-b2", "self-b2"}));
}

// Handlers of the scene list already taken still run after Cleanup, so second appears in both
// cases. The permanent table is looked up later, so its handler runs only if Cleanup spared that
// table.
TEST_F(EventBusTest, CleanupDuringBroadcastFinishesTheTakenList) {
  struct Case {
    bool includePermanent;
    Calls expected;
  };
  const Case cases[] = {
      {false, {"cleaner:payload", "second", "permanent"}},
      {true, {"cleaner:payload", "second"}},
  };
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    calls.clear();
    // The captured text is read after Cleanup dropped the bus's copy of this handler:
    // the running handler must still be alive.
    auto payload = std::make_shared<std::string>("payload");
    EventBus::AddListener("k", Callback<>([this, payload, flag = c.includePermanent] {
                            EventBus::Cleanup(flag);
                            calls.push_back("cleaner:" + *payload);
                          }));
    // Leaves the registered handler as the sole owner of the text, so reading it after Cleanup
    // depends on the broadcast keeping the handler alive.
    payload.reset();
    EventBus::AddListener("k", Record("second"));
    EventBus::AddListener("k", Record("permanent"), true);
    EventBus::Broadcast("k");
    EXPECT_EQ(calls, c.expected) << "includePermanent=" << c.includePermanent;

    calls.clear();
    // The cleaner went with the scene table in both cases, so only a spared permanent handler can
    // still answer.
    EventBus::Broadcast("k");
    EXPECT_EQ(calls, c.includePermanent ? Calls{} : Calls{"permanent"});
  }
}

TEST_F(EventBusTest, HandlerMayRemoveItself) {
  // Declared before it is assigned because the lambda refers to it by reference: it must pass the
  // very callback that was registered. Capturing by value would copy the still empty callback,
  // which matches nothing.
  Callback<> self;
  auto payload = std::make_shared<int>(42);
  int seen = 0;
  self = Callback<>([&self, &seen, payload] {
    EventBus::RemoveListener("k", self);
    seen = *payload;
  });
  payload.reset();
  EventBus::AddListener("k", self);
  EventBus::Broadcast("k");
  EXPECT_EQ(seen, 42);
  EXPECT_NO_THROW(EventBus::Broadcast("k", 1)); // key gone
}

// ---- Cleanup and lifetime ----

TEST_F(EventBusTest, CleanupEmptiesSceneAndOptionallyPermanent) {
  struct Case {
    bool includePermanent;
    Calls expected;
  };
  const Case cases[] = {{false, {"permanent"}}, {true, {}}};
  for (const auto& c : cases) {
    EventBus::Cleanup(true);
    calls.clear();
    EventBus::AddListener("k", Record("scene"), false);
    EventBus::AddListener("k", Record("permanent"), true);
    EventBus::Cleanup(c.includePermanent);
    EventBus::Broadcast("k");
    EXPECT_EQ(calls, c.expected) << "includePermanent=" << c.includePermanent;
    // The scene key is gone with its signature.
    EXPECT_NO_THROW(EventBus::AddListener("k", Callback<int>([](int) {}), false));
  }
}

// Moving the shared pointers into Bind leaves the test with weak ones only, so their expiry marks
// the moment the bus lets go of each target.
TEST_F(EventBusTest, BusKeepsSharedListenersAliveUntilTheirTableIsCleaned) {
  auto scene = std::make_shared<Target>();
  auto permanent = std::make_shared<Target>();
  std::weak_ptr<Target> sceneWatch = scene, permanentWatch = permanent;
  EventBus::AddListener("k", Callback<>::Bind(std::move(scene), &Target::Hit), false);
  EventBus::AddListener("k", Callback<>::Bind(std::move(permanent), &Target::Hit), true);

  EventBus::Broadcast("k");
  ASSERT_FALSE(sceneWatch.expired());
  EXPECT_EQ(sceneWatch.lock()->hits, 1);

  EventBus::Cleanup(false);
  EXPECT_TRUE(sceneWatch.expired());
  EXPECT_FALSE(permanentWatch.expired());
  EventBus::Cleanup(true);
  EXPECT_TRUE(permanentWatch.expired());
}

// What levels subscribe in their own scopes goes once those scopes have ended and the key
// gets its next listener, so a scene that plays level after level keeps one level's worth.
TEST_F(EventBusTest, ListenersOfAnEndedScopeAreLetGoWhenTheirKeyGetsItsNextListener) {
  for (bool permanent : {false, true}) {
    SCOPED_TRACE(permanent ? "permanent" : "scene");
    std::vector<std::weak_ptr<Target>> levels;
    std::weak_ptr<Target> sceneWatch;
    {
      // Registered outside any WorkScope, so no level's end may take it away. It is the control
      // against which the levels' listeners are compared.
      auto scene = std::make_shared<Target>();
      sceneWatch = scene;
      EventBus::AddListener("k", Callback<>::Bind(std::move(scene), &Target::Hit), permanent);
    }
    for (int level = 0; level < 3; ++level) {
      engine::WorkScope scope("level " + std::to_string(level), true, engine::ScopeRef());
      auto target = std::make_shared<Target>();
      levels.push_back(target);
      // The move makes the bus's callback the only owner, so the weak pointer in levels expires as
      // soon as that registration is dropped.
      scope.Run([&] { EventBus::AddListener("k", Callback<>::Bind(std::move(target), &Target::Hit), permanent); });
      // Added while a broadcast of the key holds its list: the copy drops the ended ones too.
      if (level == 1) {
        scope.Run([&] {
          EventBus::AddListener("k", Callback<>([&] {
                                  // Ends the level while the broadcast is still using the list
                                  // that holds its listeners. The add that follows has to build a
                                  // new list and must leave out both of level 1's listeners, so
                                  // its target has expired once the broadcast returns and releases
                                  // the old list.
                                  scope.End();
                                  EventBus::AddListener("k", Record("during"), permanent);
                                }),
                                permanent);
        });
        EventBus::Broadcast("k");
        EXPECT_TRUE(levels[0].expired());
        EXPECT_TRUE(levels[1].expired()) << "its scope ended before the copy was made";
      }
    }
    // Ending a scope does not drop its listeners at once. This add is what lets go of those of the
    // last level, which has had no later listener on its key.
    EventBus::AddListener("k", Record("after the levels"), permanent);
    for (const auto& level : levels)
      EXPECT_TRUE(level.expired());
    ASSERT_FALSE(sceneWatch.expired()) << "a listener outside every level stays";
    calls.clear();
    EventBus::Broadcast("k");
    EXPECT_EQ(sceneWatch.lock()->hits, 2) << "once in level 1's broadcast, once now";
    // "during" was subscribed by level 1's handler, so it was level 1's as well.
    EXPECT_EQ(calls, (Calls{"after the levels"}));
    // Without this, the scene listeners left by the first pass would also answer the broadcasts of
    // the second, permanent pass.
    EventBus::Cleanup(true);
  }
}

// ---- Diagnostics ----

TEST_F(EventBusTest, PrintEventTableListsSceneKeysInFirstUseOrder) {
  const Callback<> a = Record("a");
  // Added twice to show that the table prints a count per key, 2 x Callback, and not one line per
  // handler.
  EventBus::AddListener(EventKey::LevelComplete, a);
  EventBus::AddListener(EventKey::LevelComplete, a);
  EventBus::AddListener(EventKey::SourceCurrency, Callback<int, float, std::string, std::string>(
                                                      [](int, float, const std::string&, const std::string&) {}));
  EventBus::AddListener("ghost", Callback<>());
  // Sits in the permanent table, so it must not appear in the printed lines.
  EventBus::AddListener(EventKey::Rate, a, true);

  // Created after the listeners are registered, so that the captured lines are those of the print
  // call.
  engine::LogCapture capture;
  EventBus::PrintEventTable();
  Calls lines;
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info);
    lines.push_back(line.text);
  }
  // A key that only ever got an empty handler is still listed, as empty and without a signature.
  // The output ends with a blank line.
  EXPECT_EQ(lines, (Calls{"=== EventBus PrintEventTable ===", "  lvcom -> 2 x Callback",
                          "  sourcur -> 1 x Callback<int, float, string, string>", "  ghost -> empty", ""}));
}

TEST_F(EventBusTest, PrintEventTableOfAnEmptyBus) {
  // A permanent listener alone still prints as an empty table: just the heading and the closing
  // blank line.
  EventBus::AddListener(EventKey::Rate, Record("rate"), true);
  engine::LogCapture capture;
  EventBus::PrintEventTable();
  // Asserted rather than expected, because the lines below index into the captured list and must
  // not run if it is shorter.
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].text, "=== EventBus PrintEventTable ===");
  EXPECT_EQ(capture.Lines()[1].text, "");
}

} // namespace
} // namespace framework
