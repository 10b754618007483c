/*
 * Drives a command that runs its children in order, then undoes them in the same order, and starts
 * over until a break callback has set its flag. The fixture steps the engine by hand, and
 * recording children write into one shared log, so the entries show how far the loop has come.
 * After a break the current cycle still finishes, then the children are cancelled and the run
 * completes. A failing or cancelled child ends the run at once instead.
 */
#include "level/runtime/commands/flow/Repeat.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/waits/WaitMillis.h"
#include "level/runtime/commands/waits/WaitSecs.h"
#include "support/CommandProbes.h"
#include "support/Frames.h"
#include "support/ProcessState.h"

using level::commands::BaseCommand;
using level::commands::MakeCommand;
using namespace level::commands;
using RunCommand = level::commands::Run;
using Log = std::vector<std::string>;

namespace {

// At this step WaitSecs(1) lasts about 60 frames, WaitMillis(500) about 30 and WaitMillis(100)
// about 6; the frame counts below are built on that.
constexpr float kFrame = 1.0f / 60.0f;

class RepeatTest : public ::testing::Test {
protected:
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }
  // Records its runs, undos and cancels.
  std::shared_ptr<testsupport::RecordingStep> Named(const std::string& name) {
    return MakeCommand<testsupport::RecordingStep>(&log_, name, true);
  }
  // Compares whole entries, so Count("a") leaves out "undo a" and "cancel a".
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log_)
      n += e == entry ? 1 : 0;
    return n;
  }

  engine::Engine engine_;
  // The steps keep this log's address. Members are destroyed in reverse order, so the log goes
  // before engine_ but after state_.
  Log log_;
  testsupport::ProcessState state_;
};

} // namespace

TEST_F(RepeatTest, BreakEndsTheLoopAfterTheCycleInProgress) {
  // Each cycle: 1 s, then 0.5 s; the break comes during the first wait.
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(Named("a"))->Add(MakeCommand<WaitSecs>(1))->Add(Named("b"))->Add(MakeCommand<WaitMillis>(500));
  auto brk = repeat->Break();
  auto run = repeat->Execute();
  // The break comes halfway through the first wait. It only sets a flag, so the 30 frames before
  // it and the 60 after it make up the full 1.5 s cycle.
  Frames(30);
  brk();
  Frames(60);
  EXPECT_EQ(log_, (Log{"a", "b", "undo a", "undo b"})) << "the cycle ran to its end, undo pass included";
  EXPECT_FALSE(run.IsDone()) << "the children are cancelled at the next frame test";
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"a", "b", "undo a", "undo b", "cancel a", "cancel b"}));
}

TEST_F(RepeatTest, CyclesRunUntilBroken) {
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(Named("a"))->Add(MakeCommand<WaitMillis>(500));
  auto run = repeat->Execute();
  // Runs start at about 0, 30, 60, 90 and 120 frames, which makes five; the fifth cycle is still
  // waiting, so there are four undos.
  Frames(30 * 4 + 1);
  EXPECT_EQ(Count("a"), 5) << "one cycle per half second, the first at once";
  EXPECT_EQ(Count("undo a"), 4);
  // Break() returns the callback and the second pair of parentheses calls it.
  repeat->Break()();
  Frames(31);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(Count("a"), 5);
}

TEST_F(RepeatTest, UndoPassRunsFirstToLast) {
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(Named("a"))->Add(Named("b"))->Add(Named("c"));
  // The last child breaks the loop in its first cycle. Nothing waits, so the whole cycle and its
  // undo pass finish inside Execute, and the run completes one frame later.
  repeat->Add(MakeCommand<RunCommand>(repeat->Break()));
  auto run = repeat->Execute();
  EXPECT_EQ(log_, (Log{"a", "b", "c", "undo a", "undo b", "undo c"}));
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(RepeatTest, BrokenBeforeItRunsAndOnLaterRunsDoesNoCycle) {
  auto repeat = MakeCommand<Repeat>();
  auto wait = MakeCommand<WaitSecs>(1);
  repeat->Add(Named("a"))->Add(wait);
  repeat->Break()();
  // The second pass shows that an earlier break also stops later runs.
  for (int i = 0; i < 2; ++i) {
    log_.clear();
    auto run = repeat->Execute();
    EXPECT_FALSE(run.IsDone()) << "run " << i;
    Frames(1);
    EXPECT_TRUE(run.IsCompletedSuccessfully()) << "run " << i;
    EXPECT_EQ(log_, (Log{"cancel a"})) << "no child ran; the flag is never reset";
  }
  // Cancellation sticks to the child: even when run on its own afterwards, it ends as cancelled.
  EXPECT_TRUE(wait->Execute().IsCanceled()) << "the children were cancelled";
}

TEST_F(RepeatTest, EveryBreakCallbackSetsTheSameFlag) {
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(MakeCommand<WaitMillis>(100));
  auto first = repeat->Break();
  auto second = repeat->Break();
  auto run = repeat->Execute();
  Frames(1);
  second();
  // Eight frames in all: about six for the wait, the rest for the loop to see the flag and end.
  Frames(7);
  EXPECT_TRUE(run.IsCompletedSuccessfully());

  // A callback outliving its Repeat does nothing.
  std::weak_ptr<Repeat> gone = repeat;
  framework::EventBus::Cleanup(false); // the listeners held it too
  repeat.reset();
  // Both callbacks are still alive here, so this holds only if neither of them owns the Repeat.
  ASSERT_TRUE(gone.expired());
  first();
}

TEST_F(RepeatTest, BreakCanBeACompletionHook) {
  auto repeat = MakeCommand<Repeat>();
  auto wait = MakeCommand<WaitMillis>(100);
  // The hook fires when the first wait ends, so the flag is set within the first cycle and "a"
  // runs once.
  wait->OnComplete(repeat->Break());
  repeat->Add(Named("a"))->Add(wait);
  auto run = repeat->Execute();
  Frames(6);
  EXPECT_EQ(Count("a"), 1);
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(RepeatTest, AFailingOrCancelledChildEndsTheLoopAtOnce) {
  auto failing = MakeCommand<Repeat>();
  failing->Add(Named("a"))
      ->Add(MakeCommand<RunCommand>([] { throw std::runtime_error("child failed"); }))
      ->Add(Named("b"));
  // The child's exception does not escape Execute; it is stored in the returned task with its type
  // intact.
  auto failed = failing->Execute();
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(failed.Exception()), std::runtime_error);
  EXPECT_EQ(log_, (Log{"a"})) << "no further child, no undo pass";

  log_.clear();
  auto cancelledChild = MakeCommand<WaitSecs>(1);
  // Cancelled before the loop reaches it, this child ends its own run as cancelled, and the loop
  // takes over that result.
  cancelledChild->Cancel();
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(Named("a"))->Add(cancelledChild)->Add(Named("b"));
  EXPECT_TRUE(repeat->Execute().IsCanceled());
  EXPECT_EQ(log_, (Log{"a"}));
}

TEST_F(RepeatTest, CancelReachesTheChildrenAndEndsTheRunThroughThem) {
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(Named("a"))->Add(MakeCommand<WaitSecs>(1))->Add(Named("b"));
  auto run = repeat->Execute();
  Frames(10);
  log_.clear();
  repeat->Cancel();
  // The cancel is passed on within the call, even to b, which has not run yet. The run itself ends
  // a frame later, when the wait that it is held in ends.
  EXPECT_EQ(log_, (Log{"cancel a", "cancel b"}));
  EXPECT_FALSE(run.IsDone());
  Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(log_, (Log{"cancel a", "cancel b"})) << "b never ran";

  // Once the loop is over, the final wait is what the cancel ends.
  auto broken = MakeCommand<Repeat>();
  broken->Break()();
  broken->Cancel();
  // A broken loop alone completes after a frame; cancelled as well, it is already over when
  // Execute returns.
  EXPECT_TRUE(broken->Execute().IsCanceled());
}

TEST_F(RepeatTest, CancelKeysStopARepeatInsideTheRootSequence) {
  for (const char* key :
       {framework::EventKey::ExitScene, framework::EventKey::CleanupTask, framework::EventKey::LevelComplete}) {
    // Drops the listeners of the previous key's commands, so each key starts afresh.
    framework::EventBus::Cleanup(false);
    auto wait = MakeCommand<WaitSecs>(1);
    int waitHooks = 0;
    wait->OnComplete([&] { ++waitHooks; });
    auto repeat = MakeCommand<Repeat>();
    repeat->Add(wait);
    auto root = MakeCommand<AutoCancelSequence>();
    root->Add(repeat);
    auto rootRun = root->Execute();
    auto repeatRun = repeat->Execute(); // a second, direct run of the same loop
    Frames(90);
    // After 1.5 s each of the two runs has finished the shared wait once and is inside its second.
    // The count must stay at 2 after the broadcast, since a cancelled wait does not call its
    // completion hook.
    EXPECT_EQ(waitHooks, 2) << key;
    framework::EventBus::Broadcast(key);
    Frames(1);
    EXPECT_TRUE(rootRun.IsCanceled()) << key;
    EXPECT_TRUE(repeatRun.IsCanceled()) << key;
    EXPECT_EQ(waitHooks, 2) << key;
  }
}

TEST_F(RepeatTest, ACycleThatNeverWaitsYieldsAFrame) {
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(Named("a"));
  auto run = repeat->Execute(); // returns: the loop does not spin within one step
  EXPECT_EQ(Count("a"), 1);
  // One run inside Execute and one in each of three frames gives four.
  Frames(3);
  EXPECT_EQ(Count("a"), 4);
  repeat->Break()();
  Frames(2);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(Count("a"), 4);

  // An empty loop does the same, and a cancel ends it.
  auto empty = MakeCommand<Repeat>();
  auto emptyRun = empty->Execute();
  Frames(3);
  EXPECT_FALSE(emptyRun.IsDone());
  empty->Cancel();
  Frames(1);
  EXPECT_TRUE(emptyRun.IsCanceled());
}

TEST_F(RepeatTest, ChildAddedDuringARunFailsIt) {
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(MakeCommand<WaitMillis>(100));
  auto run = repeat->Execute();
  // Add itself succeeds; the run has faulted by the time the 100 ms wait is over.
  repeat->Add(Named("late"));
  Frames(6);
  ASSERT_TRUE(run.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(run.Exception()), engine::InvalidOperationException);

  auto nil = MakeCommand<Repeat>();
  // Add accepts null and the run faults on it. The Cancel at the end must get past the same null
  // child without throwing.
  nil->Add(nullptr);
  auto nilRun = nil->Execute();
  ASSERT_TRUE(nilRun.IsFaulted());
  (void)nilRun.Exception();
  nil->Cancel();
}

TEST_F(RepeatTest, UndoDoesNotUndoTheChildren) {
  auto repeat = MakeCommand<Repeat>();
  repeat->Add(Named("a"));
  // Undo on the loop as a whole differs from the undo pass inside a cycle: it completes without
  // reaching the children.
  EXPECT_TRUE(repeat->Undo().IsCompletedSuccessfully());
  EXPECT_TRUE(log_.empty());
}
