/*
 * Checks how and on which frame the wait commands end: completed, faulted or cancelled. Execute
 * runs a command up to its first wait and returns a task; the tests then step the engine in fixed
 * frames and read the task's state. Notes appended to a log show the order in which children
 * start, Gate is a child the test opens by hand, and FakeTriggerWorld supplies contacts without
 * physics. Cancellation comes from Cancel or from an EventBus key; a run that is already waiting
 * sees it at the next frame step, while a source cancelled before a run stays cancelled for later
 * runs.
 */
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/waits/WaitAll.h"
#include "level/runtime/commands/waits/WaitAny.h"
#include "level/runtime/commands/waits/WaitMillis.h"
#include "level/runtime/commands/waits/WaitOne.h"
#include "level/runtime/commands/waits/WaitSecs.h"
#include "level/runtime/commands/waits/WaitTrigger.h"
#include "support/Frames.h"
#include "support/ProcessState.h"

using level::commands::BaseCommand;
using level::commands::MakeCommand;
using namespace level::commands;
using RunCommand = level::commands::Run;
using Log = std::vector<std::string>;

namespace {

// The frame counts expected below rest on this step: 1 s is 60 frames, 250 ms is 15, 100 ms is 6.
constexpr float kFrame = 1.0f / 60.0f;

// Waits until the test opens it and ignores Cancel, counting the calls: shows who
// cancels what, and that a flag outlives a run.
class Gate : public BaseCommand {
  KELVRA_COMMAND(Gate)

public:
  void Cancel() noexcept override { ++cancels_; }
  void Open() { *open_ = true; }
  // Needed before a second run that should really wait: the flag belongs to the gate, not to one
  // run, so an opened gate stays open.
  void Close() { *open_ = false; }
  int Cancels() const { return cancels_; }

protected:
  engine::Task<void> OnExecute() override {
    // The coroutine and its predicate hold their own reference to the flag, so a waiting run does
    // not depend on the Gate object staying alive.
    auto open = open_;
    auto wait = engine::WaitUntil([open] { return *open; });
    co_await wait;
  }
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
  int cancels_ = 0;
};

// The contact recorders of a world with no physics: the test says who touched what.
class FakeRecord : public IContactRecord {
public:
  std::string_view NameCollision() const override { return nameCollision; }
  std::string_view NameTrigger() const override { return nameTrigger; }
  std::string nameCollision;
  std::string nameTrigger;
};

// Keeps a list of recorders for each actor. AddColliderCheck hands out a const view of a record
// that the world still holds, so a later Collide or Trigger is visible to the command at once. A
// new contact overwrites the name of the last one, and nothing clears it.
class FakeTriggerWorld : public ITriggerWorld {
public:
  // Indexing the map creates an empty list for a new id and leaves the recorders of a known id
  // alone.
  void AddActor(const std::string& id) { actors_[id]; }
  std::shared_ptr<const IContactRecord> AddColliderCheck(const std::string& actorId) override {
    auto it = actors_.find(actorId);
    // An id that was not added gets an error in the log and a null record; the lookup uses find so
    // that it does not create the actor.
    if (it == actors_.end()) {
      engine::Log::Error("Actor id not found: " + actorId);
      return nullptr;
    }
    auto record = std::make_shared<FakeRecord>();
    it->second.push_back(record);
    return record;
  }
  // Every recorder on the actor sees the contact, as components of one object do.
  void Collide(const std::string& id, const std::string& other) {
    // at() throws for an unknown id, so a mistyped actor name breaks the test instead of quietly
    // touching nobody.
    for (auto& r : actors_.at(id))
      r->nameCollision = other;
  }
  void Trigger(const std::string& id, const std::string& other) {
    for (auto& r : actors_.at(id))
      r->nameTrigger = other;
  }
  std::size_t ChecksOn(const std::string& id) const { return actors_.at(id).size(); }

private:
  std::map<std::string, std::vector<std::shared_ptr<FakeRecord>>> actors_;
};

class WaitTest : public ::testing::Test {
protected:
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }
  // The command writes to this fixture's log_ when it runs, not when it is built, so the log gives
  // the start order. It captures the fixture by pointer and must not run after it is gone.
  std::shared_ptr<RunCommand> Note(const std::string& text) {
    return MakeCommand<RunCommand>([this, text] { log_.push_back(text); });
  }
  // Frames until `run` ends, up to `limit`; -1 when it did not.
  int FramesUntilDone(const engine::Task<void>& run, int limit) {
    // Steps before it tests, so the lowest result is 1, even for a run that had already ended
    // before the call.
    for (int i = 1; i <= limit; ++i) {
      engine_.Step(kFrame);
      if (run.IsDone()) return i;
    }
    return -1;
  }

  engine::Engine engine_;
  Log log_;
  testsupport::ProcessState state_;
};

// Both helpers return the base pointer type, which lets a braced list such as {Secs(1),
// Millis(100)} hold two different commands.
std::shared_ptr<BaseCommand> Secs(int s) { return MakeCommand<WaitSecs>(s); }
std::shared_ptr<BaseCommand> Millis(int ms) { return MakeCommand<WaitMillis>(ms); }

} // namespace

TEST_F(WaitTest, DelaysCountScaledTimeFromTheNextFrame) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<BaseCommand>()> make;
    int frames; // of 1/60 s
  };
  // A zero length still costs one frame, because a delay does not end inside Execute. The others
  // are length times 60: 0.25 s gives 15.
  const std::vector<Case> cases = {
      {"secs 0", [] { return Secs(0); }, 1},
      {"millis 0", [] { return Millis(0); }, 1},
      {"secs 1", [] { return Secs(1); }, 60},
      {"millis 250", [] { return Millis(250); }, 15},
  };
  for (const auto& c : cases) {
    auto command = c.make();
    int hooks = 0;
    command->OnComplete([&] { ++hooks; });
    auto run = command->Execute();
    EXPECT_FALSE(run.IsDone()) << c.name << ": never within Execute";
    EXPECT_EQ(FramesUntilDone(run, 200), c.frames) << c.name;
    EXPECT_TRUE(run.IsCompletedSuccessfully()) << c.name;
    EXPECT_EQ(hooks, 1) << c.name;

    // A second run waits the full time again.
    auto again = command->Execute();
    EXPECT_EQ(FramesUntilDone(again, 200), c.frames) << c.name << " again";
  }
}

TEST_F(WaitTest, DelaysFollowTheTimeScale) {
  // At half scale a 1/60 s frame adds 1/120 s to the wait, so 500 ms needs 60 frames instead of
  // 30.
  engine::Time::SetTimeScale(0.5f);
  auto slowed = MakeCommand<WaitMillis>(500)->Execute();
  EXPECT_EQ(FramesUntilDone(slowed, 200), 60) << "half speed: one real second";

  // With a scale of zero the frames add nothing, so even 10 ms outlasts 100 of them. Back at full
  // scale a single frame adds about 16.7 ms, which is enough.
  engine::Time::SetTimeScale(0.0f);
  auto paused = MakeCommand<WaitMillis>(10)->Execute();
  Frames(100);
  EXPECT_FALSE(paused.IsDone()) << "a paused game holds the wait";
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(FramesUntilDone(paused, 10), 1);
}

// The failure is already in the task when Execute returns, without a frame step. Execute itself
// does not throw, and the completion hook is not called.
TEST_F(WaitTest, NegativeLengthFailsWithOutOfRange) {
  for (auto command : {Secs(-1), Millis(-5)}) {
    int hooks = 0;
    command->OnComplete([&] { ++hooks; });
    auto run = command->Execute();
    ASSERT_TRUE(run.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(run.Exception()), std::out_of_range);
    EXPECT_EQ(hooks, 0);
  }
}

// INT_MAX seconds is 2147483647000 ms. Held in 32 bits that would wrap to -1000, and the wait
// would fail or end early instead of still running after three frames.
TEST_F(WaitTest, HugeSecondCountDoesNotWrapIntoAShortOrNegativeDelay) {
  auto run = MakeCommand<WaitSecs>(INT_MAX)->Execute();
  Frames(3);
  EXPECT_FALSE(run.IsDone());
}

TEST_F(WaitTest, DelayCancelledBeforeItsFirstRunEndsEveryRunAtOnce) {
  for (auto command : {Secs(1), Millis(100)}) {
    int hooks = 0;
    command->OnComplete([&] { ++hooks; });
    command->Cancel();
    // Two runs show that the cancelled state is not used up by the first one.
    for (int i = 0; i < 2; ++i) {
      auto run = command->Execute();
      EXPECT_TRUE(run.IsCanceled()) << command->TypeName() << " run " << i;
    }
    EXPECT_EQ(hooks, 0);
  }
}

TEST_F(WaitTest, DelayCancelledWhileWaitingEndsAtTheNextStep) {
  for (auto command : {Secs(1), Millis(100)}) {
    auto run = command->Execute();
    Frames(2);
    // Cancel marks the source and returns; the waiting task notices at the following step. Neither
    // delay is due by then: after three frames only 50 ms have passed, and the shorter one needs
    // 100.
    command->Cancel();
    EXPECT_FALSE(run.IsDone()) << "never inside Cancel";
    Frames(1);
    EXPECT_TRUE(run.IsCanceled()) << command->TypeName();
    EXPECT_TRUE(command->Execute().IsCanceled()) << "the source is never replaced";
  }
}

// The run belongs to the clone while Cancel goes to the original, so a cancelled run proves that
// both use one source. With the listeners dropped first, no event can be the cause.
TEST_F(WaitTest, CloneOfADelaySharesItsSourceButNotItsListeners) {
  auto original = MakeCommand<WaitSecs>(1);
  auto clone = original->Clone();
  framework::EventBus::Cleanup(false); // drops the original's listeners
  auto run = clone->Execute();
  original->Cancel();
  Frames(1);
  EXPECT_TRUE(run.IsCanceled());
}

TEST_F(WaitTest, WaitAllStartsEveryChildThenWaitsForTheLast) {
  // With no child to wait for, the run completes within Execute.
  auto empty = MakeCommand<WaitAll>();
  EXPECT_TRUE(empty->Execute().IsCompletedSuccessfully());

  auto all = MakeCommand<WaitAll>();
  auto first = MakeCommand<AutoCancelSequence>();
  first->Add(Note("a"))->Add(Secs(1))->Add(Note("a done"));
  auto second = MakeCommand<AutoCancelSequence>();
  second->Add(Note("b"))->Add(Secs(2))->Add(Note("b done"));
  all->Add(first)->Add(second);
  auto run = all->Execute();
  EXPECT_EQ(log_, (Log{"a", "b"})) << "both start before anything is awaited";
  // The children run side by side, so the longest one sets the length: 2 s is 120 frames, where
  // one after the other would take 180.
  EXPECT_EQ(FramesUntilDone(run, 300), 120);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"a", "b", "a done", "b done"}));
}

TEST_F(WaitTest, WaitAllEndsOnlyWhenEveryChildHasEnded) {
  // Failed beats cancelled, and both wait for the slow child.
  auto all = MakeCommand<WaitAll>();
  auto cancelled = MakeCommand<WaitMillis>(10);
  // This command's source stays cancelled, so it ends at once both here and when it is added to
  // onlyCancelled below.
  cancelled->Cancel();
  auto slow = MakeCommand<WaitMillis>(100);
  all->Add(MakeCommand<RunCommand>([] { throw std::runtime_error("child failed"); }))->Add(cancelled)->Add(slow);
  auto run = all->Execute();
  EXPECT_FALSE(run.IsDone());
  // The throwing and the cancelled child are over within Execute, but the fault is held back until
  // the 100 ms child ends at frame 6.
  EXPECT_EQ(FramesUntilDone(run, 100), 6);
  ASSERT_TRUE(run.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(run.Exception()), std::runtime_error);

  auto onlyCancelled = MakeCommand<WaitAll>();
  // Without a failed child the cancelled one decides the result, even though the 50 ms wait
  // completes normally.
  onlyCancelled->Add(Millis(50))->Add(cancelled);
  auto cancelledRun = onlyCancelled->Execute();
  FramesUntilDone(cancelledRun, 100);
  EXPECT_TRUE(cancelledRun.IsCanceled());
}

TEST_F(WaitTest, WaitAllPassesCancelToEveryChildAndHasNoListeners) {
  auto all = MakeCommand<WaitAll>();
  auto gateA = MakeCommand<Gate>();
  auto gateB = MakeCommand<Gate>();
  all->Add(gateA)->Add(gateB);
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  EXPECT_EQ(gateA->Cancels(), 0) << "not auto-cancelling";
  all->Cancel();
  EXPECT_EQ(gateA->Cancels(), 1);
  EXPECT_EQ(gateB->Cancels(), 1);

  // The gates ignored the earlier Cancel, so this run can still complete. WaitAll passes Cancel on
  // and does not end as cancelled on its own account.
  auto run = all->Execute();
  gateA->Open();
  gateB->Open();
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully()) << "its children decide how it ends";
}

TEST_F(WaitTest, WaitAllWithANilChildFailsWithoutStartingAny) {
  auto all = MakeCommand<WaitAll>();
  // The valid child comes first, so the empty log shows that the whole list is checked before
  // anything starts.
  all->Add(Note("a"))->Add(nullptr);
  auto run = all->Execute();
  ASSERT_TRUE(run.IsFaulted());
  (void)run.Exception();
  EXPECT_TRUE(log_.empty());
  // Cancel has to get past the null child as well; nothing is asserted, the call just has to
  // return.
  all->Cancel();
}

TEST_F(WaitTest, WaitAnyEndsWithTheFirstChildAndCancelsTheRest) {
  auto any = MakeCommand<WaitAny>();
  auto fast = MakeCommand<WaitSecs>(1);
  auto slow = MakeCommand<WaitSecs>(3);
  int slowHooks = 0;
  slow->OnComplete([&] { ++slowHooks; });
  any->Add(fast)->Add(slow);
  auto run = any->Execute();
  Frames(59);
  EXPECT_FALSE(run.IsDone());
  // The fast wait is due at frame 60 and WaitAny tests its flag at frame steps, so one spare frame
  // is allowed: 59 + 2 = 61.
  Frames(2);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  // 261 frames in all, well past the 180 the slow wait would need, so its hook had every chance to
  // fire.
  Frames(200);
  EXPECT_EQ(slowHooks, 0) << "the slow wait was cancelled";
  EXPECT_TRUE(slow->Execute().IsCanceled());
  EXPECT_TRUE(fast->Execute().IsCanceled()) << "the winner is cancelled too";
}

// The child has failed before Execute returns, yet the run goes on to the next frame and then
// completes: the failure sets the flag like a normal end and is not passed to the caller. The
// other child is still cancelled.
TEST_F(WaitTest, WaitAnyCountsAFailedChildAsEnded) {
  auto any = MakeCommand<WaitAny>();
  auto gate = MakeCommand<Gate>();
  any->Add(MakeCommand<RunCommand>([] { throw std::runtime_error("child failed"); }))->Add(gate);
  engine::LogCapture capture; // the child's failure goes unobserved and is logged
  auto run = any->Execute();
  EXPECT_FALSE(run.IsDone()) << "the flag is read at the next frame test";
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(gate->Cancels(), 1);
}

// The flag is set by a child that ends, so with no children nothing can set it and Cancel is the
// way out.
TEST_F(WaitTest, WaitAnyWithoutChildrenEndsOnlyAsCancelled) {
  auto any = MakeCommand<WaitAny>();
  auto run = any->Execute();
  Frames(300);
  EXPECT_FALSE(run.IsDone());
  any->Cancel();
  Frames(1);
  EXPECT_TRUE(run.IsCanceled());
}

// A normal end cancels the children once more. Here the count stays at 1, since a run that ends as
// cancelled leaves before that pass.
TEST_F(WaitTest, WaitAnyCancelledWhileWaitingSkipsItsFinalCancelPass) {
  auto any = MakeCommand<WaitAny>();
  auto gate = MakeCommand<Gate>();
  any->Add(gate);
  auto run = any->Execute();
  Frames(1);
  any->Cancel();
  EXPECT_EQ(gate->Cancels(), 1) << "Cancel reaches the children";
  gate->Open(); // ends in the same step: the cancelled token is looked at first
  Frames(2);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(gate->Cancels(), 1);
}

TEST_F(WaitTest, WaitAnyCancelledBeforeItRunsStartsItsChildrenAndEndsAtOnce) {
  auto any = MakeCommand<WaitAny>();
  // The note is logged although the command is already cancelled: children are started first and
  // the token is looked at afterwards.
  any->Add(Note("child"));
  any->Cancel();
  auto run = any->Execute();
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(log_, (Log{"child"}));
}

TEST_F(WaitTest, WaitAnyKeepsItsFlagForLaterRuns) {
  auto any = MakeCommand<WaitAny>();
  auto gate = MakeCommand<Gate>();
  any->Add(gate);
  auto first = any->Execute();
  gate->Open();
  Frames(2);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_EQ(gate->Cancels(), 1);

  // Makes the second run's child really wait, so that what ends the run can only be the flag left
  // set by the first one.
  gate->Close();
  auto second = any->Execute();
  EXPECT_FALSE(second.IsDone()) << "the flag is tested at frame steps only";
  Frames(1);
  EXPECT_TRUE(second.IsCompletedSuccessfully()) << "the child still waits, the flag is still set";
  EXPECT_EQ(gate->Cancels(), 2) << "the child it just started is cancelled";
  gate->Open();
}

// Even a main command that finishes inside Execute does not end the run there; the flag it sets is
// read at the next frame, and then the sides are cancelled.
TEST_F(WaitTest, WaitOneEndsAfterAnInstantMainCommandAndCancelsTheSides) {
  auto side = MakeCommand<WaitSecs>(10);
  int sideHooks = 0;
  side->OnComplete([&] { ++sideHooks; });
  auto one = MakeCommand<WaitOne>(Note("main"));
  one->Add(side);
  auto run = one->Execute();
  EXPECT_EQ(log_, (Log{"main"}));
  EXPECT_FALSE(run.IsDone());
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  // The side wait would take 600 frames, so 700 prove that it was cancelled and not just slow.
  Frames(700);
  EXPECT_EQ(sideHooks, 0);
  EXPECT_TRUE(side->Execute().IsCanceled());
}

TEST_F(WaitTest, WaitOneStartsSidesBeforeTheMainCommand) {
  auto one = MakeCommand<WaitOne>(Note("main"));
  one->Add(Note("side 1"))->Add(Note("side 2"));
  (void)one->Execute();
  EXPECT_EQ(log_, (Log{"side 1", "side 2", "main"}));
}

// Here WaitOne differs from WaitAny: its flag is set when the main command completes, and a failed
// or cancelled main command does not count. The run then holds until it is cancelled itself.
TEST_F(WaitTest, WaitOneWhoseMainDoesNotCompleteWaitsUntilCancelled) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<BaseCommand>()> make;
  };
  const std::vector<Case> cases = {
      {"cancelled main",
       [] {
         auto w = MakeCommand<WaitMillis>(10);
         w->Cancel();
         return std::static_pointer_cast<BaseCommand>(w);
       }},
      {"failing main", [] { return MakeCommand<RunCommand>([] { throw std::runtime_error("main failed"); }); }},
  };
  for (const auto& c : cases) {
    engine::LogCapture capture;
    auto side = MakeCommand<Gate>();
    auto one = MakeCommand<WaitOne>(c.make());
    one->Add(side);
    auto run = one->Execute();
    Frames(100);
    EXPECT_FALSE(run.IsDone()) << c.name;
    one->Cancel();
    EXPECT_EQ(side->Cancels(), 0) << c.name << ": sides are cancelled only after the main command";
    Frames(1);
    EXPECT_TRUE(run.IsCanceled()) << c.name;
    // A Gate ends when it is opened, so this lets the side's task finish before the next case.
    side->Open();
    Frames(1);
  }
}

TEST_F(WaitTest, WaitOneNeverCancelsItsMainCommand) {
  auto main = MakeCommand<Gate>();
  auto one = MakeCommand<WaitOne>(main);
  auto run = one->Execute();
  one->Cancel();
  // The direct Cancel and the event key are both tried, and neither is passed on to the main
  // command.
  framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
  Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(main->Cancels(), 0);
  main->Open();
  Frames(1);
}

// Same rule as for WaitAny: the flag set in the first run outlives it. The second run therefore
// ends after one frame and cancels its sides again, which gives two cancels for two runs.
TEST_F(WaitTest, WaitOneKeepsItsFlagForLaterRuns) {
  auto main = MakeCommand<Gate>();
  auto side = MakeCommand<Gate>();
  auto one = MakeCommand<WaitOne>(main);
  one->Add(side);
  auto first = one->Execute();
  main->Open();
  Frames(2);
  ASSERT_TRUE(first.IsCompletedSuccessfully());

  main->Close();
  auto second = one->Execute();
  Frames(1);
  EXPECT_TRUE(second.IsCompletedSuccessfully()) << "ends although the main command still waits";
  EXPECT_EQ(side->Cancels(), 2);
  EXPECT_EQ(main->Cancels(), 0);
  main->Open();
  side->Open();
  Frames(1);
}

// As with WaitAny, the token is looked at after the children have started, so an early Cancel ends
// the run but does not keep the commands from running.
TEST_F(WaitTest, WaitOneCancelledBeforeItRunsStartsEverythingAndEndsAtOnce) {
  auto one = MakeCommand<WaitOne>(Note("main"));
  one->Add(Note("side"));
  one->Cancel();
  EXPECT_TRUE(one->Execute().IsCanceled());
  EXPECT_EQ(log_, (Log{"side", "main"}));
}

// The missing main command is found before the sides are started, so the log stays empty.
TEST_F(WaitTest, WaitOneWithoutAMainCommandFailsWithoutStartingAnything) {
  auto one = MakeCommand<WaitOne>(nullptr);
  one->Add(Note("side"));
  auto run = one->Execute();
  ASSERT_TRUE(run.IsFaulted());
  (void)run.Exception();
  EXPECT_TRUE(log_.empty());
}

TEST_F(WaitTest, WaitTriggerAddsItsRecordersWhenTheScriptCallsAdd) {
  auto world = std::make_shared<FakeTriggerWorld>();
  world->AddActor("hero");
  engine::LogCapture capture;
  auto trigger = MakeCommand<WaitTrigger>(world);
  trigger->Add("ghost", "Wall")->Add("hero", "Goal");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Actor id not found: ghost"));
  EXPECT_EQ(world->ChecksOn("hero"), 1u) << "before the command runs";
  ASSERT_EQ(trigger->ColliderChecks().size(), 1u) << "an unknown actor adds no pair";
  EXPECT_EQ(trigger->NamesTarget(), (std::vector<std::string>{"Goal"}));

  auto run = trigger->Execute();
  // Wall was the target given for the ghost. If Add had kept that name without a recorder, it
  // would line up with the hero's recorder and this contact would end the wait.
  world->Collide("hero", "Wall");
  Frames(5);
  EXPECT_FALSE(run.IsDone()) << "the ghost's target does not shift onto the hero";
  world->Collide("hero", "Goal");
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(WaitTest, WaitTriggerMatchesEitherNameOfAnyPairExactly) {
  struct Case {
    const char* name;
    std::function<void(FakeTriggerWorld&)> contact;
    bool ends;
  };
  // Each recorder is compared with the target of its own pair: ball touching Box does not count,
  // because Box belongs to cat. One matching pair is enough, by collision or by trigger.
  const std::vector<Case> cases = {
      {"first pair by collision", [](FakeTriggerWorld& w) { w.Collide("ball", "Goal"); }, true},
      {"second pair by trigger", [](FakeTriggerWorld& w) { w.Trigger("cat", "Box"); }, true},
      {"name of the other pair", [](FakeTriggerWorld& w) { w.Collide("ball", "Box"); }, false},
      {"case differs", [](FakeTriggerWorld& w) { w.Trigger("ball", "goal"); }, false},
      {"no contact", [](FakeTriggerWorld&) {}, false},
  };
  for (const auto& c : cases) {
    auto world = std::make_shared<FakeTriggerWorld>();
    world->AddActor("ball");
    world->AddActor("cat");
    auto trigger = MakeCommand<WaitTrigger>(world);
    trigger->Add("ball", "Goal")->Add("cat", "Box");
    auto run = trigger->Execute();
    c.contact(*world);
    Frames(2);
    EXPECT_EQ(run.IsCompletedSuccessfully(), c.ends) << c.name;
    // Ends the runs of the cases that did not match, so no wait is left over for the next case.
    trigger->Cancel();
    Frames(1);
  }
}

TEST_F(WaitTest, WaitTriggerSeesAContactMadeBeforeItRanAtItsFirstTest) {
  auto world = std::make_shared<FakeTriggerWorld>();
  world->AddActor("ball");
  auto trigger = MakeCommand<WaitTrigger>(world);
  trigger->Add("ball", "Goal");
  // The recorder is attached by Add, so a contact made between Add and Execute is already stored
  // when the wait begins.
  world->Trigger("ball", "Goal");
  auto run = trigger->Execute();
  EXPECT_FALSE(run.IsDone()) << "never tested when the wait starts";
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());

  // The names are never cleared: a later run ends at its first test too.
  auto again = trigger->Execute();
  EXPECT_EQ(FramesUntilDone(again, 5), 1);
}

TEST_F(WaitTest, WaitTriggerWithoutPairsNeverEndsByItself) {
  auto trigger = MakeCommand<WaitTrigger>(std::make_shared<FakeTriggerWorld>());
  auto run = trigger->Execute();
  Frames(300);
  EXPECT_FALSE(run.IsDone());
  trigger->Cancel();
  Frames(1);
  EXPECT_TRUE(run.IsCanceled());

  engine::LogCapture capture;
  // A null world is handled like an unknown actor: Add logs the same error and stores no pair.
  auto worldless = MakeCommand<WaitTrigger>(nullptr);
  worldless->Add("ball", "Goal");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Actor id not found: ball"));
  EXPECT_TRUE(worldless->ColliderChecks().empty());
}

TEST_F(WaitTest, WaitTriggerCancelledBeforeItRunsEndsEveryRunAtOnce) {
  auto world = std::make_shared<FakeTriggerWorld>();
  world->AddActor("ball");
  auto trigger = MakeCommand<WaitTrigger>(world);
  trigger->Add("ball", "Goal");
  // The contact is already recorded, so the run would complete at its first test; the cancelled
  // token wins over it.
  world->Collide("ball", "Goal");
  trigger->Cancel();
  EXPECT_TRUE(trigger->Execute().IsCanceled());
  EXPECT_TRUE(trigger->Execute().IsCanceled());
}

TEST_F(WaitTest, CancelKeysReachTheAutoCancellingWaitsOnly) {
  for (const char* key :
       {framework::EventKey::ExitScene, framework::EventKey::CleanupTask, framework::EventKey::LevelComplete}) {
    // Drops the listeners of the previous round's commands, so the broadcast reaches only the ones
    // built below.
    framework::EventBus::Cleanup(false);
    auto world = std::make_shared<FakeTriggerWorld>();
    world->AddActor("ball");

    auto secs = MakeCommand<WaitSecs>(1);
    auto millis = MakeCommand<WaitMillis>(100);
    auto any = MakeCommand<WaitAny>();
    any->Add(MakeCommand<Gate>());
    auto one = MakeCommand<WaitOne>(MakeCommand<Gate>());
    auto trigger = MakeCommand<WaitTrigger>(world);
    trigger->Add("ball", "Goal");
    auto instantGate = MakeCommand<Gate>();
    // Opened in advance so that WaitAll is free to complete; a cancelled result could then come
    // only from WaitAll itself.
    instantGate->Open();
    auto all = MakeCommand<WaitAll>();
    all->Add(instantGate);

    // Running waits end at the next step; ones never started end at once when run.
    auto runningSecs = secs->Execute();
    auto runningAny = any->Execute();
    framework::EventBus::Broadcast(key);
    EXPECT_FALSE(runningSecs.IsDone()) << key << ": never inside the broadcast";
    Frames(1);
    EXPECT_TRUE(runningSecs.IsCanceled()) << key;
    EXPECT_TRUE(runningAny.IsCanceled()) << key;
    EXPECT_TRUE(millis->Execute().IsCanceled()) << key;
    EXPECT_TRUE(one->Execute().IsCanceled()) << key;

    // Both are built before the broadcast and run after it. Had they listened for the key, they
    // would now end as cancelled instead of completing.
    auto triggerRun = trigger->Execute();
    auto allRun = all->Execute();
    world->Collide("ball", "Goal");
    Frames(2);
    EXPECT_TRUE(triggerRun.IsCompletedSuccessfully()) << key << ": the trigger wait has no listeners";
    EXPECT_TRUE(allRun.IsCompletedSuccessfully()) << key << ": WaitAll has no listeners";
  }
}

// Follows one sequence through four kinds of wait and checks the log at each handover, so a wait
// that ends too early or too late shows up as a wrong list of notes.
TEST_F(WaitTest, WaitsNestInASequence) {
  auto world = std::make_shared<FakeTriggerWorld>();
  world->AddActor("ball");
  auto all = MakeCommand<WaitAll>();
  all->Add(Secs(1))->Add(Millis(500));
  auto any = MakeCommand<WaitAny>();
  any->Add(Millis(100))->Add(Secs(5));
  auto trigger = MakeCommand<WaitTrigger>(world);
  trigger->Add("ball", "Goal");

  auto root = MakeCommand<AutoCancelSequence>();
  root->Add(Note("a"))->Add(all)->Add(Note("b"))->Add(any)->Add(Note("c"))->Add(trigger)->Add(Note("d"));
  auto run = root->Execute();
  EXPECT_EQ(log_, (Log{"a"}));
  // The WaitAll lasts as long as its longer child: 1 s, or 60 frames.
  Frames(60);
  EXPECT_EQ(log_, (Log{"a", "b"}));
  // The 100 ms child takes 6 frames, and one more is left for WaitAny to test its flag.
  Frames(7);
  EXPECT_EQ(log_, (Log{"a", "b", "c"}));
  Frames(10);
  EXPECT_FALSE(run.IsDone());
  world->Trigger("ball", "Goal");
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(log_, (Log{"a", "b", "c", "d"}));
}

TEST_F(WaitTest, LevelCompleteInsideTheRootStopsItAtTheNextWait) {
  for (const char* key :
       {framework::EventKey::ExitScene, framework::EventKey::CleanupTask, framework::EventKey::LevelComplete}) {
    framework::EventBus::Cleanup(false);
    // A fresh log for each key; the fixture's log_ would carry the notes over from one round to
    // the next.
    Log log;
    auto root = MakeCommand<AutoCancelSequence>();
    auto note = [&log](std::string text) { return MakeCommand<RunCommand>([&log, text] { log.push_back(text); }); };
    // Built before the root runs, so its listeners hear the key and it is already cancelled when
    // its turn comes.
    auto one = MakeCommand<WaitOne>(note("main"));
    root->Add(MakeCommand<WaitMillis>(50))
        ->Add(MakeCommand<RunCommand>([key] { framework::EventBus::Broadcast(key); }))
        ->Add(note("after"))
        ->Add(one)
        ->Add(note("never"));
    auto run = root->Execute();
    // 50 ms is 3 frames. The broadcast, the note and the cancelled WaitOne all follow within that
    // third step, so the cancelled end adds no frame.
    EXPECT_EQ(FramesUntilDone(run, 10), 3) << key;
    EXPECT_TRUE(run.IsCanceled()) << key;
    EXPECT_EQ(log, (Log{"after", "main"})) << key << ": the cancelled WaitOne still starts its main command";
  }
}
