/*
 * Tests the contract shared by the level commands: Execute, Undo, Cancel, completion hooks and the
 * two kinds of copy, then the commands that hold children, the event bus that cancels them and the
 * undo history. The fixture steps an engine by hand, so instant commands finish inside Execute
 * while waits need frames. Steps write to a shared log, and most tests compare that log with the
 * expected order. A cancel during a wait shows at the next frame, but a wait begun on an already
 * cancelled token ends at once.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/decorators/Sequential.h"
#include "level/runtime/commands/flow/Repeat.h"
#include "level/runtime/commands/histories/StackHistory.h"
#include "level/runtime/commands/waits/WaitAll.h"
#include "level/runtime/commands/waits/WaitAny.h"
#include "level/runtime/commands/waits/WaitMillis.h"
#include "level/runtime/commands/waits/WaitOne.h"
#include "support/CommandProbes.h"
#include "support/Frames.h"
#include "support/ProcessState.h"

using namespace level::commands;
using level::commands::AutoCancelCommand;
using level::commands::AutoCancelSequence;
using RunCommand = level::commands::Run;
using level::commands::Sequence;
using Log = std::vector<std::string>;

namespace {

// One frame is about 16.7 ms, so a 10 ms wait ends after one frame and a 20 ms wait after two.
constexpr float kFrame = 1.0f / 60.0f;

using Instant = testsupport::RecordingStep;
using Failing = testsupport::FailingCommand;

// Waits a number of milliseconds on its own cancellation source, made once.
class Wait : public AutoCancelCommand {
  KELVRA_COMMAND(Wait)

public:
  Wait(Log* log, std::string name, double ms) : log_(log), name_(std::move(name)), ms_(ms) {}
  // The source is not renewed afterwards, so a run started after a cancel begins with a cancelled
  // token and ends at its first wait.
  void Cancel() noexcept override { cancelSource_.Cancel(); }
  const engine::CancellationTokenSource& Source() const { return cancelSource_; }

protected:
  engine::Task<void> OnExecute() override {
    log_->push_back(name_ + " start");
    // The token is read after the start line is logged. A cancelled run therefore still leaves
    // "start" in the log, but not "end", because the cancellation leaves the coroutine at the
    // co_await.
    auto wait = engine::Delay(ms_, cancelSource_.Token());
    co_await wait;
    log_->push_back(name_ + " end");
  }
  engine::Task<void> OnUndo() override { co_return; }

private:
  Log* log_;
  std::string name_;
  double ms_;
  engine::CancellationTokenSource cancelSource_;
};

class CommandTest : public ::testing::Test {
protected:
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }
  engine::Engine engine_;
  // Commands keep a raw pointer to this log. They are locals of the test bodies, so the fixture's
  // log outlives them.
  Log log_;
  testsupport::ProcessState state_;
};

} // namespace

TEST_F(CommandTest, InstantCommandCompletesAndRunsItsHooksBeforeExecuteReturns) {
  auto a = MakeCommand<Instant>(&log_, "a");
  a->OnComplete([&] { log_.push_back("hook 1"); })->OnComplete([&] { log_.push_back("hook 2"); });
  auto run = a->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"a", "hook 1", "hook 2"}));

  // A hook added after a run belongs to later runs only.
  a->OnComplete([&] { log_.push_back("hook 3"); });
  // Still three entries: adding a hook to a finished command does not call it.
  EXPECT_EQ(log_.size(), 3u);
  log_.clear();
  (void)a->Execute();
  EXPECT_EQ(log_, (Log{"a", "hook 1", "hook 2", "hook 3"}));
}

TEST_F(CommandTest, OverlappingRunsOfOneCommandEachCompleteOnce) {
  // The 20 ms need two frames. The first run ends at frame 2, and the second, begun one frame
  // later, at frame 3. Both use the same cancellation source but have a delay of their own.
  auto w = MakeCommand<Wait>(&log_, "w", 20);
  int completions = 0;
  w->OnComplete([&] { ++completions; });
  auto first = w->Execute();
  Frames(1);
  auto second = w->Execute();
  Frames(1);
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_FALSE(second.IsDone());
  EXPECT_EQ(completions, 1);
  Frames(1);
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_EQ(completions, 2);
}

// Undo does not ask whether the command ran before. Its hooks are separate from the completion
// hooks and follow the undo itself.
TEST_F(CommandTest, UndoRunsUndoHooksEvenOnACommandNeverExecuted) {
  auto a = MakeCommand<Instant>(&log_, "a");
  a->OnUndo([&] { log_.push_back("undo hook"); });
  auto undo = a->Undo();
  EXPECT_TRUE(undo.IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"undo a", "undo hook"}));
}

TEST_F(CommandTest, FailureAndCancellationRunNoHooks) {
  int hooks = 0;
  auto failing = MakeCommand<Failing>();
  failing->OnComplete([&] { ++hooks; });
  auto failed = failing->Execute();
  ASSERT_TRUE(failed.IsFaulted());
  (void)failed.Exception();

  auto w = MakeCommand<Wait>(&log_, "w", 1000);
  w->OnComplete([&] { ++hooks; });
  auto waiting = w->Execute();
  // The cancel comes while the run is waiting, so it takes a frame before the run reads as
  // cancelled.
  w->Cancel();
  Frames(1);
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_EQ(hooks, 0);

  // A throwing hook stops the hooks after it and fails the run.
  auto a = MakeCommand<Instant>(&log_, "a");
  // The command itself succeeds here, yet the run ends as faulted because hooks belong to it. The
  // count staying at 0 shows that the second hook was skipped.
  a->OnComplete([] { throw std::runtime_error("hook failed"); })->OnComplete([&] { ++hooks; });
  auto hookFailed = a->Execute();
  ASSERT_TRUE(hookFailed.IsFaulted());
  (void)hookFailed.Exception();
  EXPECT_EQ(hooks, 0);
}

// A plain clone shares what the command points to, such as the list of children and the
// cancellation source, but has its own list of hooks, copied at the moment of cloning.
TEST_F(CommandTest, CloneIsShallow) {
  auto seq = MakeCommand<Sequence>();
  seq->Add(MakeCommand<Instant>(&log_, "a"));
  int originalHooks = 0, cloneHooks = 0;
  seq->OnComplete([&] { ++originalHooks; });
  auto copy = std::static_pointer_cast<Sequence>(seq->Clone());
  copy->OnComplete([&] { ++cloneHooks; });
  // Added through the copy, yet it appears in the original as well, since both use one list.
  copy->Add(MakeCommand<Instant>(&log_, "b"));
  EXPECT_EQ(seq->Commands().size(), 2u) << "children are shared";

  (void)seq->Execute();
  EXPECT_EQ(originalHooks, 1);
  EXPECT_EQ(cloneHooks, 0) << "a hook added to the clone later does not reach the original";
  (void)copy->Execute();
  EXPECT_EQ(originalHooks, 2) << "the clone starts with the original's hooks";
  EXPECT_EQ(cloneHooks, 1);

  // A clone of a waiting command shares its cancellation source.
  auto w = MakeCommand<Wait>(&log_, "w", 1000);
  auto wc = std::static_pointer_cast<Wait>(w->Clone());
  EXPECT_TRUE(wc->Source().SharesStateWith(w->Source()));
  auto clonedRun = wc->Execute();
  // Cancels the original, and the clone's run ends because both hold the same source.
  // CloneWithOwnCancellation, tested below, is the way to avoid this.
  w->Cancel();
  Frames(1);
  EXPECT_TRUE(clonedRun.IsCanceled());
}

// Each case wraps one 100 ms wait; `finish` lets a run end that would not end by itself.
struct OwnCancellationCase {
  const char* name;
  std::function<std::shared_ptr<BaseCommand>(std::shared_ptr<BaseCommand> wait)> make;
  // Does nothing by default, as the wait ends those runs. A repeat goes round until its Break
  // callback is called. The cast to Repeat in that case holds because a copy keeps the type of its
  // original.
  std::function<void(BaseCommand& run)> finish = [](BaseCommand&) {};
};

// Three copies of one original check both directions: a cancel goes from the original down to its
// copies, but not from a copy up to the original or across to another copy.
TEST_F(CommandTest, ACopyWithItsOwnCancellationIsCancelledApartFromTheOriginalAndItsOtherCopies) {
  using namespace level::commands;
  const OwnCancellationCase cases[] = {
      {"wait", [](std::shared_ptr<BaseCommand> wait) { return wait; }},
      {"sequence", [](std::shared_ptr<BaseCommand> wait) { return MakeCommand<Sequence>()->Add(wait); }},
      {"wait all", [](std::shared_ptr<BaseCommand> wait) { return MakeCommand<WaitAll>()->Add(wait); }},
      {"wait any", [](std::shared_ptr<BaseCommand> wait) { return MakeCommand<WaitAny>()->Add(wait); }},
      {"wait one", [](std::shared_ptr<BaseCommand> wait) { return MakeCommand<WaitOne>(wait); }},
      {"repeat", [](std::shared_ptr<BaseCommand> wait) { return MakeCommand<Repeat>()->Add(wait); },
       [](BaseCommand& run) { static_cast<Repeat&>(run).Break()(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto original = c.make(MakeCommand<WaitMillis>(100));
    auto first = original->CloneWithOwnCancellation();
    auto firstRun = first->Execute();
    first->Cancel();
    Frames(1);
    EXPECT_TRUE(firstRun.IsCanceled());

    auto second = original->CloneWithOwnCancellation();
    auto secondRun = second->Execute();
    // Called once the run has begun, so the repeat is asked to stop during its first round.
    c.finish(*second);
    // Ten frames are about 167 ms, enough for the 100 ms wait to run out by itself.
    Frames(10);
    // Linked to the original: had the first cancel reached the original, this would end too.
    EXPECT_TRUE(secondRun.IsCompletedSuccessfully()) << "the cancel of the first copy does not reach it";

    auto third = original->CloneWithOwnCancellation();
    auto thirdRun = third->Execute();
    // The original is cancelled last, when the other copies are finished with, so this cancel
    // cannot be what ended them.
    original->Cancel();
    Frames(1);
    EXPECT_TRUE(thirdRun.IsCanceled()) << "cancelling the original reaches its copies";
  }
}

TEST_F(CommandTest, ACopyWithItsOwnCancellationOfACommandInsideItselfEnds) {
  // Holds children the way the flow commands do, and lets the test break the loop it makes.
  class Holder : public BaseCommand {
    KELVRA_COMMAND(Holder)

  public:
    std::vector<std::shared_ptr<BaseCommand>> children;

  protected:
    engine::Task<void> OnExecute() override { co_return; }
    engine::Task<void> OnUndo() override { co_return; }
    // The hook through which a command with children gives a copy its own cancellation: it swaps
    // the shared children for copies of them. A command that holds children and leaves this out
    // would still share them with its original.
    void TakeOwnCancellation() override { children = OwnCopies(children); }
  };
  auto loop = MakeCommand<Holder>();
  // The command is its own second child, so copying children without a check for this would
  // recurse without end.
  loop->children = {MakeCommand<Instant>(&log_, "a"), loop};
  auto copy = std::static_pointer_cast<Holder>(loop->CloneWithOwnCancellation());
  ASSERT_EQ(copy->children.size(), 2u);
  EXPECT_NE(copy->children[0], loop->children[0]);
  EXPECT_EQ(copy->children[1], loop) << "the command itself is held, not copied again";
  // The loop owns itself through a shared_ptr, so its count could not reach zero. Emptying the
  // lists breaks the cycle and lets it be freed.
  loop->children.clear();
  copy->children.clear();
}

TEST_F(CommandTest, CloneOfAnAutoCancellingCommandHasNoListenersOfItsOwn) {
  class Counting : public AutoCancelCommand {
    KELVRA_COMMAND(Counting)

  public:
    explicit Counting(int* cancels) : cancels_(cancels) {}
    // Counts the calls instead of cancelling anything, so the number of listeners reached by the
    // broadcast can be read directly.
    void Cancel() noexcept override { ++*cancels_; }

  protected:
    engine::Task<void> OnExecute() override { co_return; }
    engine::Task<void> OnUndo() override { co_return; }

  private:
    int* cancels_;
  };
  int cancels = 0;
  auto original = MakeCommand<Counting>(&cancels);
  // Kept in a local so the clone is still alive at the broadcast. Otherwise a count of 1 would
  // prove nothing.
  auto clone = original->Clone();
  framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
  EXPECT_EQ(cancels, 1) << "only the original listens";
}

TEST_F(CommandTest, SequenceRunsInstantChildrenBackToBackInOneCall) {
  auto seq = MakeCommand<Sequence>();
  seq->Add(MakeCommand<Instant>(&log_, "a"))
      ->Add(MakeCommand<Instant>(&log_, "b"))
      ->Add(MakeCommand<Instant>(&log_, "c"));
  auto run = seq->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"a", "b", "c"}));

  // Cleared so that the next check sees the undo order alone, which runs from the last child back
  // to the first.
  log_.clear();
  (void)seq->Undo();
  EXPECT_EQ(log_, (Log{"undo c", "undo b", "undo a"}));

  // With no children there is nothing to wait for: the run completes inside Execute, and a cancel
  // afterwards has nothing to do.
  auto empty = MakeCommand<Sequence>();
  EXPECT_TRUE(empty->Execute().IsCompletedSuccessfully());
  empty->Cancel();
}

TEST_F(CommandTest, CancelledSequenceEndsThroughItsWaitingChild) {
  auto seq = MakeCommand<Sequence>();
  seq->Add(MakeCommand<Instant>(&log_, "a"))
      ->Add(MakeCommand<Wait>(&log_, "w", 1000))
      ->Add(MakeCommand<Instant>(&log_, "b"));
  auto run = seq->Execute();
  Frames(2);
  seq->Cancel();
  // Cancel by itself does not finish the run. The waiting child notices at the next frame, and its
  // cancellation then ends the sequence before "b".
  EXPECT_FALSE(run.IsDone());
  Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(log_, (Log{"a", "w start"}));
}

TEST_F(CommandTest, SequenceFailsWhenAChildIsAddedDuringItsRun) {
  auto seq = MakeCommand<Sequence>();
  seq->Add(MakeCommand<Wait>(&log_, "w", 10));
  auto run = seq->Execute();
  // Added while the first child is still waiting. The change is noticed when the sequence moves
  // on, so "w end" is logged, "late" is not, and the run faults.
  seq->Add(MakeCommand<Instant>(&log_, "late"));
  Frames(1);
  ASSERT_TRUE(run.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(run.Exception()), engine::InvalidOperationException);
  EXPECT_EQ(log_, (Log{"w start", "w end"}));

  // Adding before or after a run is free.
  log_.clear();
  auto again = seq->Execute();
  Frames(1);
  EXPECT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"w start", "w end", "late"}));
}

TEST_F(CommandTest, NullChildFailsTheRunInsteadOfCrashing) {
  auto seq = MakeCommand<Sequence>();
  // The null child is accepted by Add and found when the run reaches it, before "b". The cancel
  // below must also cope with the null entry.
  seq->Add(nullptr)->Add(MakeCommand<Instant>(&log_, "b"));
  auto run = seq->Execute();
  ASSERT_TRUE(run.IsFaulted());
  (void)run.Exception();
  seq->Cancel();
  EXPECT_TRUE(log_.empty());
}

TEST_F(CommandTest, EachCancelKeyStopsAutoCancellingRootAfterItsInstantCommands) {
  for (const char* key :
       {framework::EventKey::LevelComplete, framework::EventKey::CleanupTask, framework::EventKey::ExitScene}) {
    // Drops the listeners of the commands from the previous round, so a broadcast reaches the
    // present tree alone.
    framework::EventBus::Cleanup(false);
    Log log;
    // [A, signal, B, W]: the signal is broadcast from inside the running tree.
    auto root = MakeCommand<AutoCancelSequence>();
    root->Add(MakeCommand<Instant>(&log, "a"))
        ->Add(MakeCommand<RunCommand>([key] { framework::EventBus::Broadcast(key); }))
        ->Add(MakeCommand<Instant>(&log, "b"))
        ->Add(MakeCommand<Wait>(&log, "w", 1000));
    // No frame is stepped. The broadcast happens inside Execute, "b" still runs because instant
    // commands do not look at the cancellation, and "w" logs its start and then meets a token that
    // is already cancelled.
    auto run = root->Execute();
    EXPECT_TRUE(run.IsCanceled()) << key << ": the first wait after the signal ends at once";
    EXPECT_EQ(log, (Log{"a", "b", "w start"})) << key;
  }
}

TEST_F(CommandTest, BroadcastCancelsCommandsThatNeverRan) {
  auto w1 = MakeCommand<Wait>(&log_, "w1", 10);
  auto w2 = MakeCommand<Wait>(&log_, "w2", 10);
  // The commands listen from the moment they are built, not from Execute, so the broadcast cancels
  // their sources before the first run. Both runs then end without a frame.
  framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
  auto r1 = w1->Execute();
  auto r2 = w2->Execute();
  EXPECT_TRUE(r1.IsCanceled());
  EXPECT_TRUE(r2.IsCanceled());
}

TEST_F(CommandTest, CommandsOfAnExitedSceneAreNotReachedByLaterBroadcasts) {
  auto w = MakeCommand<Wait>(&log_, "w", 50);
  framework::EventBus::Cleanup(false); // scene exit
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  auto run = w->Execute();
  // Four frames are about 67 ms and outlast the 50 ms wait. Completion shows that the later
  // broadcast found no listener.
  Frames(4);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(CommandTest, RunCallsItsCallbackAndFailsWithIt) {
  // A null callback counts as nothing to do and not as a failure.
  auto empty = MakeCommand<RunCommand>(nullptr);
  EXPECT_TRUE(empty->Execute().IsCompletedSuccessfully());

  int calls = 0;
  auto run = MakeCommand<RunCommand>([&] { ++calls; });
  EXPECT_TRUE(run->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(calls, 1);

  auto seq = MakeCommand<Sequence>();
  // An exception from the callback becomes the fault of its run, and the sequence passes it on
  // without starting "b".
  seq->Add(MakeCommand<RunCommand>([] { throw std::runtime_error("script error"); }))
      ->Add(MakeCommand<Instant>(&log_, "b"));
  auto failed = seq->Execute();
  ASSERT_TRUE(failed.IsFaulted());
  (void)failed.Exception();
  EXPECT_TRUE(log_.empty());
}

TEST_F(CommandTest, SequentialDecoratorRunsInOrderAndUndoesInReverse) {
  auto seq = MakeCommand<decorators::Sequential>();
  seq->Add(MakeCommand<Instant>(&log_, "a"))->Add(MakeCommand<Instant>(&log_, "b"));
  EXPECT_TRUE(seq->Execute().IsCompletedSuccessfully());
  (void)seq->Undo();
  EXPECT_EQ(log_, (Log{"a", "b", "undo b", "undo a"}));
}

TEST_F(CommandTest, WaitAllDecoratorWaitsForEveryChildThenFails) {
  auto all = MakeCommand<decorators::WaitAll>();
  auto w = MakeCommand<Wait>(&log_, "w", 1000);
  all->Add(MakeCommand<Failing>())->Add(w);
  auto run = all->Execute();
  EXPECT_FALSE(run.IsDone()) << "the failure waits for the other child";
  // Ends the second child by cancellation. The run still reads as faulted, so the failure takes
  // precedence over the cancel.
  w->Cancel();
  Frames(1);
  ASSERT_TRUE(run.IsFaulted());
  (void)run.Exception();
}

TEST_F(CommandTest, StackHistoryDiscardsTheOldestWhenFull) {
  // Holds three entries. Executing "d" as the fourth pushes out "a", which is why "undo a" is
  // missing below.
  histories::StackHistory history(3, std::make_shared<histories::DiscardOldest>());
  std::vector<std::shared_ptr<Instant>> commands;
  for (std::string name : {"a", "b", "c", "d"}) {
    commands.push_back(MakeCommand<Instant>(&log_, name));
    (void)history.Execute(commands.back());
  }
  EXPECT_TRUE(history.Full());
  log_.clear();
  // One undo more than there are entries: the fourth finds the history empty and still completes
  // successfully.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(history.Undo().IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"undo d", "undo c", "undo b"}));
  EXPECT_TRUE(history.Empty());

  // Remember skips the capacity test; Full then reads false past the capacity.
  for (int i = 0; i < 4; ++i)
    history.Remember(commands[static_cast<std::size_t>(i)]);
  EXPECT_FALSE(history.Full());

  // With a capacity of zero the history is full and empty at once. Execute has to make room but
  // there is no oldest entry to discard, so the run faults with out_of_range and nothing is
  // remembered.
  histories::StackHistory none(0, std::make_shared<histories::DiscardOldest>());
  EXPECT_TRUE(none.Full());
  auto failed = none.Execute(commands[0]);
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(failed.Exception()), std::out_of_range);
  EXPECT_TRUE(none.Empty());
}
