#pragma once

// The engine's process-wide state, put back to its start when a fixture begins and again
// when it ends, so that no test sees what another one left behind. Hold it as the
// fixture's last member: it resets once the other members exist and again before any of
// them goes, so what they registered leaves while the engine they use is still there.
// What the fixture sets after it (its constructor, SetUp) is what the test runs with.

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SortingLayers.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/attribution/AttributionSdk.h"
#include "engine/sdk/notifications/NotificationsSdk.h"
#include "engine/sdk/remoteconfig/RemoteConfigSdk.h"
#include "engine/sdk/social/SocialSdk.h"
#include "engine/sdk/vibration/VibrationSdk.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/templates/Templates.h"

namespace testsupport {

class EngineState {
public:
  EngineState() { Reset(); }
  // Preferences and save files in `dataDir` for the fixture's life.
  explicit EngineState(const std::filesystem::path& dataDir) {
    Reset();
    UseDataDir(dataDir);
  }
  ~EngineState() { Reset(); }
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  // The data folder from now on, with no preference of the one before kept in memory.
  static void UseDataDir(const std::filesystem::path& dir) {
    engine::Storage::SetDataDir(dir);
    engine::Preferences::Reload();
  }

  // The data folder and its file hook, the preferences in memory, the clock, the resources
  // root and mounts, the templates and skeletons loaded from it, the SDK stand-ins, the
  // sorting layers, the time scale, scripted random draws and the log's switch and level.
  // The log's sink stays: a LogCapture owns it.
  static void Reset() {
    engine::Storage::SetFileStepHook({});
    UseDataDir({});
    engine::Clock::UseSystem();
    engine::Templates::Reset();
    engine::skeleton::SkeletonDataAsset::ClearCache();
    engine::Resources::Reset();
    engine::sdk::IRemoteConfigSdk::SetInstance(nullptr);
    engine::sdk::INotificationsSdk::SetInstance(nullptr);
    engine::sdk::IVibrationSdk::SetInstance(nullptr);
    engine::sdk::IAttributionSdk::SetInstance(nullptr);
    engine::sdk::ISocialSdk::SetInstance(nullptr);
    engine::SortingLayers::SetNames({});
    engine::Time::SetTimeScale(1.0f);
    engine::Random::ClearScript();
    engine::Log::SetEnabled(true);
    engine::Log::SetLevel(engine::LogLevel::Info);
  }
};

} // namespace testsupport
