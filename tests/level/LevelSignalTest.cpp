/*
 * Runs the signal commands directly, with no script and no level around them, and watches the
 * event bus and the completion hooks. Listeners and hooks append to one shared log, so the order
 * of its entries shows which came first. The commands finish inside Execute, so results are read
 * straight away without stepping frames.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/signals/LevelSignals.h"
#include "support/ProcessState.h"

namespace {

using namespace level::commands;
using level::commands::AutoCancelSequence;
using Log = std::vector<std::string>;

class LevelSignalTest : public ::testing::Test {
protected:
  void Listen(const char* key) {
    framework::EventBus::AddListener(key, framework::Callback<>([this, key] { log.push_back(key); }));
  }

  engine::Engine engine;
  Log log;
  // Declared last, so it is destroyed first, while log and engine still exist.
  testsupport::ProcessState state_;
};

TEST_F(LevelSignalTest, EachCommandBroadcastsItsKeyBeforeItsCompletionHook) {
  struct Case {
    std::shared_ptr<BaseCommand> command;
    const char* key;
  };
  const Case cases[] = {{MakeCommand<StartPlaying>(), "stplaying"},
                        {MakeCommand<StopPlaying>(), "stopplaying"},
                        {MakeCommand<CompleteLevel>(), "lvcom"},
                        {MakeCommand<GameOver>(), "gover"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    log.clear();
    // Nothing in the loop removes this listener again. The four keys differ, so listeners from
    // earlier cases do not write into this case's log.
    Listen(c.key);
    c.command->OnComplete([this] { log.push_back("done"); });
    auto run = c.command->Execute();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    auto again = c.command->Execute(); // every run broadcasts again
    // Two runs give four entries, the key ahead of the hook both times, so the hook stays attached
    // after the first run.
    EXPECT_EQ(log, (Log{c.key, "done", c.key, "done"}));

    log.clear();
    auto undo = c.command->Undo();
    EXPECT_TRUE(undo.IsCompletedSuccessfully());
    EXPECT_TRUE(log.empty()) << "undo withdraws nothing";
  }
}

TEST_F(LevelSignalTest, WithoutListenersNothingHappens) {
  auto run = MakeCommand<GameOver>()->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(LevelSignalTest, CompleteLevelInsideAnAutoCancellingSequenceCancelsItButStillCompletes) {
  auto complete = MakeCommand<CompleteLevel>();
  complete->OnComplete([this] { log.push_back("complete hook"); });
  auto after = MakeCommand<StartPlaying>();
  // There is no listener for "lvcom", so the log shows only the hook of complete and the broadcast
  // made by after.
  Listen("stplaying");
  auto root = MakeCommand<AutoCancelSequence>();
  root->Add(complete)->Add(after);
  auto run = root->Execute();
  // The sequence is marked cancelled during the broadcast; the signal's own run still
  // finishes with its hook, and instant siblings carry on until the next wait.
  EXPECT_FALSE(run.IsFaulted());
  EXPECT_EQ(log, (Log{"complete hook", "stplaying"}));
}

} // namespace
