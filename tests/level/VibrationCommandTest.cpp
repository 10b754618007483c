// The vibration command and its service, taken from the registry when the script builds it.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/LevelHarness.h"
#include "framework/EventKey.h"
#include "level/commands/effect/SoundCommands.h"
#include "level/runtime/lua/RunScript.h"
#include "services/vibration/IVibrationService.h"

namespace {

// Stands in for the real service and keeps the lengths it was asked to play. The enabled flag is
// tested here, in Play, so a disabled service drops the call while the command still ends
// normally.
class RecordingVibration : public services::IVibrationService {
public:
  void Play(std::int64_t duration) override {
    if (enabled) played.push_back(duration);
  }
  void PlayLoopDefault() override {}
  void PlayLoopStrong() override {}
  void PlayLoopWeak() override {}
  void Stop() override {}
  bool HasVibrator() override { return true; }
  void Disable() override { enabled = false; }
  void Enable() override { enabled = true; }

  bool enabled = true;
  std::vector<std::int64_t> played;
};

TEST(VibrationCommand, PlaysTheLengthAndEndsWithinExecute) {
  levelharness::Level level;
  auto vibration = std::make_shared<RecordingVibration>();
  // Must come before PlayVibration: the command takes its service when it is built, not when it
  // runs.
  framework::ServiceLocator::Register<services::IVibrationService>(vibration);
  EXPECT_TRUE(level.factory->PlayVibration(300)->Execute().IsCompletedSuccessfully());
  vibration->Disable(); // the player switched it off: nothing, and the command ends as usual
  EXPECT_TRUE(level.factory->PlayVibration(400)->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(vibration->played, (std::vector<std::int64_t>{300}));
}

TEST(VibrationCommand, BuiltWithoutAServiceDoesNothing) {
  levelharness::Level level;
  auto command = level.factory->PlayVibration(300);
  auto vibration = std::make_shared<RecordingVibration>();
  // Registered after the command was built. Execute does not look in the registry again, so
  // nothing is recorded.
  framework::ServiceLocator::Register<services::IVibrationService>(vibration);
  EXPECT_TRUE(command->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(vibration->played.empty());
}

TEST(VibrationCommand, AScriptPassesA64BitLengthAndTheCancelKeysChangeNothing) {
  levelharness::Level level;
  auto vibration = std::make_shared<RecordingVibration>();
  framework::ServiceLocator::Register<services::IVibrationService>(vibration);
  auto& lua = level.Lua();
  // 5000000000 is above the unsigned 32-bit maximum of 4294967295; cut to 32 bits it would arrive
  // as 705032704. vib is a Lua global, so the second script can still reach it.
  ASSERT_TRUE(level::lua::RunScript(lua, R"(
    vib = cmdFactory:PlayVibration(5000000000)
  )",
                                    "Vibration Script"));
  // An auto-cancelling command would be cancelled by these broadcasts before it ran; this one
  // still plays.
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
  framework::EventBus::Broadcast(framework::EventKey::ExitScene);
  ASSERT_TRUE(level::lua::RunScript(lua, "vib:Execute()", "Vibration Run"));
  EXPECT_EQ(vibration->played, (std::vector<std::int64_t>{5000000000LL}));
}

} // namespace
