// Command trees stay trees of bounded depth: a composite refuses a child that holds it, a
// run deeper than the limit fails instead of overflowing the stack, and cancelling or
// releasing a tree of any shape or depth neither recurses without bound nor leaks.
#include "level/runtime/commands/CommandNesting.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "framework/EventBus.h"
#include "level/mechanics/drag/ListenDrag.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/decorators/Sequential.h"
#include "level/runtime/commands/flow/Repeat.h"
#include "level/runtime/commands/waits/WaitAll.h"
#include "level/runtime/commands/waits/WaitAny.h"
#include "level/runtime/commands/waits/WaitMillis.h"
#include "level/runtime/commands/waits/WaitOne.h"
#include "support/Frames.h"
#include "support/ProcessState.h"

using level::commands::BaseCommand;
using level::commands::kMaxNesting;
using level::commands::MakeCommand;
namespace cmd = level::commands;
namespace mech = level::mechanics;
namespace decorators = level::commands::decorators;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Completes at once; counts its runs and the Cancel calls it gets.
class Probe : public BaseCommand {
  KELVRA_COMMAND(Probe)

public:
  int runs = 0;
  int cancels = 0;
  void Cancel() noexcept override { ++cancels; }

protected:
  engine::Task<void> OnExecute() override {
    ++runs;
    co_return;
  }
  engine::Task<void> OnUndo() override { co_return; }
};

std::string MessageOf(const engine::Task<void>& task) {
  try {
    std::rethrow_exception(task.Exception());
  } catch (const std::exception& e) {
    return e.what();
  }
}

class CommandNestingTest : public ::testing::Test {
protected:
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }

  engine::Engine engine_;
  testsupport::ProcessState state_;
};

// What a case made, to see that everything goes once it is let go.
struct Made {
  std::vector<std::weak_ptr<BaseCommand>> commands;
  template <class T> std::shared_ptr<T> Keep(std::shared_ptr<T> command) {
    commands.push_back(command);
    return command;
  }
};

struct CycleCase {
  const char* name;
  // Builds what it needs; its last step is the one that would close the cycle.
  std::function<void(Made&)> build;
};

TEST_F(CommandNestingTest, ACompositeRefusesAChildThatHoldsItAndNothingLeaks) {
  const std::vector<CycleCase> cases = {
      {"a sequence holding itself",
       [](Made& m) {
         auto s = m.Keep(MakeCommand<cmd::Sequence>());
         s->Add(s);
       }},
      {"an auto-cancelling sequence holding itself",
       [](Made& m) {
         auto s = m.Keep(MakeCommand<cmd::AutoCancelSequence>());
         s->Add(MakeCommand<Probe>())->Add(s);
       }},
      {"a WaitAll holding itself",
       [](Made& m) {
         auto w = m.Keep(MakeCommand<cmd::WaitAll>());
         w->Add(w);
       }},
      {"a WaitAny holding itself",
       [](Made& m) {
         auto w = m.Keep(MakeCommand<cmd::WaitAny>());
         w->Add(w);
       }},
      {"a WaitOne holding itself beside its main command",
       [](Made& m) {
         auto w = m.Keep(MakeCommand<cmd::WaitOne>(MakeCommand<Probe>()));
         w->Add(w);
       }},
      {"a WaitOne whose main command would hold it",
       [](Made& m) {
         auto s = m.Keep(MakeCommand<cmd::Sequence>());
         auto w = m.Keep(MakeCommand<cmd::WaitOne>(s));
         s->Add(w);
       }},
      {"a Repeat holding itself",
       [](Made& m) {
         auto r = m.Keep(MakeCommand<cmd::Repeat>());
         r->Add(r);
       }},
      {"a cycle through two composites",
       [](Made& m) {
         auto a = m.Keep(MakeCommand<cmd::Sequence>());
         auto b = m.Keep(MakeCommand<cmd::WaitAll>());
         a->Add(b);
         b->Add(a);
       }},
      {"a cycle through four composites of four kinds",
       [](Made& m) {
         auto a = m.Keep(MakeCommand<cmd::AutoCancelSequence>());
         auto b = m.Keep(MakeCommand<cmd::WaitAny>());
         auto c = m.Keep(MakeCommand<cmd::Repeat>());
         auto d = m.Keep(MakeCommand<cmd::WaitAll>());
         a->Add(MakeCommand<Probe>())->Add(b);
         b->Add(c);
         c->Add(d);
         d->Add(a);
       }},
      {"a sequence holding its clone, which shares its children",
       [](Made& m) {
         auto s = m.Keep(MakeCommand<cmd::Sequence>());
         auto clone = m.Keep(s->Clone());
         s->Add(clone);
       }},
      {"a mechanic whose template is itself",
       [](Made& m) {
         auto listen = m.Keep(MakeCommand<mech::ListenDrag>(nullptr, "Toy"));
         listen->OnSelect(listen);
       }},
      {"a mechanic whose template would hold it",
       [](Made& m) {
         auto listen = m.Keep(MakeCommand<mech::ListenDrag>(nullptr, "Toy"));
         auto s = m.Keep(MakeCommand<cmd::Sequence>());
         listen->OnDeselect(s);
         s->Add(listen);
       }},
      {"the library's decorators",
       [](Made& m) {
         auto q = m.Keep(MakeCommand<decorators::Sequential>());
         auto w = m.Keep(MakeCommand<decorators::WaitAll>());
         q->Add(w);
         w->Add(q);
       }},
  };
  for (const auto& c : cases) {
    Made made;
    try {
      c.build(made);
      ADD_FAILURE() << c.name << ": the last step was not refused";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("cannot hold a command that holds it"), std::string::npos)
          << c.name << ": " << e.what();
    }
    framework::EventBus::Cleanup(true); // drops the auto-cancel listeners
    for (const auto& command : made.commands)
      EXPECT_TRUE(command.expired()) << c.name << ": a command outlived its tree";
  }
}

TEST_F(CommandNestingTest, SharedChildrenAreNotACycle) {
  auto leaf = MakeCommand<Probe>();
  auto left = MakeCommand<cmd::Sequence>();
  auto right = MakeCommand<cmd::WaitAll>();
  left->Add(leaf)->Add(leaf);
  right->Add(left)->Add(leaf);
  auto root = MakeCommand<cmd::Sequence>();
  root->Add(left)->Add(right)->Add(right);
  // A refused Add leaves the list as it was.
  EXPECT_THROW(left->Add(root), std::invalid_argument);
  EXPECT_EQ(left->Commands().size(), 2u);
  EXPECT_TRUE(root->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(leaf->runs, 2 + 2 * 3);
}

// Composites nested `depth` deep, built from the bottom: each new one takes the last.
template <class Make> std::shared_ptr<BaseCommand> BuildUp(int depth, std::shared_ptr<BaseCommand> bottom, Make make) {
  std::shared_ptr<BaseCommand> top = std::move(bottom);
  for (int i = 0; i < depth; ++i)
    top = make(top);
  return top;
}

TEST_F(CommandNestingTest, TreesBuiltFromTheBottomStopAtTheNestingLimit) {
  struct Kind {
    const char* name;
    std::function<std::shared_ptr<BaseCommand>(std::shared_ptr<BaseCommand>)> wrap;
  };
  const std::vector<Kind> kinds = {
      {"Sequence", [](auto child) { return MakeCommand<cmd::Sequence>()->Add(child); }},
      {"WaitAll", [](auto child) { return MakeCommand<cmd::WaitAll>()->Add(child); }},
      {"WaitOne", [](auto child) { return MakeCommand<cmd::WaitOne>(child); }},
      {"Sequential", [](auto child) { return MakeCommand<decorators::Sequential>()->Add(child); }},
  };
  for (const auto& kind : kinds) {
    auto leaf = MakeCommand<Probe>();
    auto top = BuildUp(kMaxNesting, leaf, kind.wrap);
    auto run = top->Execute();
    // A WaitOne ends at the next frame's test; the others at once.
    Frames(kMaxNesting + 1);
    EXPECT_TRUE(run.IsCompletedSuccessfully()) << kind.name << ": " << (run.IsFaulted() ? MessageOf(run) : "");
    EXPECT_EQ(leaf->runs, 1) << kind.name;
    try {
      kind.wrap(top);
      ADD_FAILURE() << kind.name << ": one more level was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "commands cannot be nested more than " + std::to_string(kMaxNesting) + " deep")
          << kind.name;
    }
  }
}

// What a script gets by adding each new composite to the last one: no Add sees the depth.
std::shared_ptr<cmd::Sequence> BuildDown(int depth, const std::shared_ptr<BaseCommand>& bottom,
                                         const std::function<void(cmd::Sequence&)>& fill = nullptr) {
  auto root = MakeCommand<cmd::Sequence>();
  auto last = root;
  for (int i = 1; i < depth; ++i) {
    auto next = MakeCommand<cmd::Sequence>();
    if (fill) fill(*last);
    last->Add(next);
    last = next;
  }
  last->Add(bottom);
  return root;
}

TEST_F(CommandNestingTest, ARunDeeperThanTheLimitFailsInsteadOfOverflowingTheStack) {
  auto leaf = MakeCommand<Probe>();
  std::weak_ptr<BaseCommand> root;
  {
    auto tree = BuildDown(50'000, leaf);
    root = tree;
    for (auto run : {tree->Execute(), tree->Undo()}) {
      ASSERT_TRUE(run.IsFaulted());
      EXPECT_EQ(MessageOf(run), "commands cannot be nested more than " + std::to_string(kMaxNesting) + " deep");
    }
    EXPECT_EQ(leaf->runs, 0);
    tree->Cancel(); // goes no deeper than a run could
    EXPECT_EQ(leaf->cancels, 0);
  }
  EXPECT_TRUE(root.expired()) << "released one command at a time";
  EXPECT_EQ(leaf.use_count(), 1);

  // At the limit it runs, is cancelled and goes as any tree.
  auto tree = BuildDown(kMaxNesting, leaf);
  EXPECT_TRUE(tree->Execute().IsCompletedSuccessfully());
  tree->Cancel();
  EXPECT_EQ(leaf->runs, 1);
  EXPECT_EQ(leaf->cancels, 1);
}

TEST_F(CommandNestingTest, TheLevelCarriesOverWaits) {
  // Each level waits a frame before it starts the next, so no call stack is deep: the
  // depth is still the tree's.
  auto leaf = MakeCommand<Probe>();
  auto tree = BuildDown(kMaxNesting + 1, leaf, [](cmd::Sequence& s) { s.Add(MakeCommand<cmd::WaitMillis>(0)); });
  auto run = tree->Execute();
  Frames(kMaxNesting + 2);
  ASSERT_TRUE(run.IsFaulted());
  EXPECT_EQ(MessageOf(run), "commands cannot be nested more than " + std::to_string(kMaxNesting) + " deep");
  EXPECT_EQ(leaf->runs, 0);

  auto fits = BuildDown(kMaxNesting, leaf, [](cmd::Sequence& s) { s.Add(MakeCommand<cmd::WaitMillis>(0)); });
  auto ok = fits->Execute();
  Frames(kMaxNesting + 2);
  EXPECT_TRUE(ok.IsCompletedSuccessfully());
  EXPECT_EQ(leaf->runs, 1);
}

TEST_F(CommandNestingTest, ACancelReachesSharedChildrenOncePerWalk) {
  // Each level holds the one below twice: 2^64 paths down to the leaf.
  auto leaf = MakeCommand<Probe>();
  std::shared_ptr<BaseCommand> top = leaf;
  for (int i = 0; i < 64; ++i)
    top = MakeCommand<cmd::Sequence>()->Add(top)->Add(top);
  top->Cancel();
  EXPECT_EQ(leaf->cancels, 2) << "once for each place in the one list that holds it";
  top->Cancel();
  EXPECT_EQ(leaf->cancels, 4) << "each walk reaches it";
}

TEST_F(CommandNestingTest, AReleasedChainOfMechanicTemplatesDoesNotRecurse) {
  // Templates holding templates, with no child list in between, built from the top down so
  // that no check sees the depth. Nothing but the chain holds them (no listeners).
  auto leaf = MakeCommand<Probe>();
  auto first = std::make_shared<mech::ListenDrag>(nullptr, "Toy");
  first->OnSelect(leaf);
  std::shared_ptr<mech::ListenDrag> last = first;
  for (int i = 0; i < 100'000; ++i) {
    auto next = std::make_shared<mech::ListenDrag>(nullptr, "Toy");
    last->OnDeselect(next);
    last = next;
  }
  std::weak_ptr<BaseCommand> watched = last;
  last.reset();
  first.reset();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(leaf.use_count(), 1);
}

} // namespace
