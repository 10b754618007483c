/*
 * Runs the connection monitor inside a real engine scene with a scripted HTTP client, so probes
 * and their replies follow the frames each test steps. The monitor sends a probe when started and
 * again after every interval of game time, and it announces a status only when it differs from the
 * last one. The tests count requests to see how many loops are running and collect announcements
 * to see what changed. They also cover restarting, stopping, deactivating and destroying the
 * object that carries the monitor.
 */
#include "services/network/NetworkMonitor.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/NetSettings.h"
#include "engine/net/scripted/ScriptedHttpClient.h"
#include "support/Frames.h"
#include "support/ProcessState.h"

using namespace services;
using engine::net::ScriptedHttpClient;
using engine::net::ScriptedReply;

namespace {

// The fixed step for all tests. Seconds rounds to whole frames of this length, so 0.9 s is 54
// frames and 3.5 s is 210.
constexpr float kFrame = 1.0f / 60.0f;

class NetworkMonitorTest : public ::testing::Test {
protected:
  // The scripted client must be in place before monitoring starts, or the first probe would not go
  // through it. Monitoring itself is left to each test, as some set the interval first.
  void SetUp() override {
    engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2024-03-01T12:00:00Z"));
    object_ = engine_.Scenes().ActiveScene()->CreateGameObject("GameContext");
    monitor_ = object_->AddComponent<NetworkMonitor>();
    monitor_->SetHttpClient(client_);
    sub_ = monitor_->OnConnectionStatusChange().Subscribe([this](bool connected) { changes_.push_back(connected); });
  }
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }
  // Seconds of game time at the fixed step.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  engine::Engine engine_;
  std::shared_ptr<ScriptedHttpClient> client_ = std::make_shared<ScriptedHttpClient>();
  // Neither pointer owns anything: the object belongs to the scene, and both are invalid once it
  // has been destroyed.
  engine::GameObject* object_ = nullptr;
  NetworkMonitor* monitor_ = nullptr;
  // Declared before sub_, so the list outlives the subscription whose handler writes to it.
  std::vector<bool> changes_;
  engine::Subscription sub_;
  testsupport::ProcessState state_;
};

} // namespace

TEST_F(NetworkMonitorTest, TheFirstProbeGoesOutAtTheEndOfTheFrameInWhichMonitoringStarts) {
  client_->SetDefaultReply(ScriptedReply::Ok(204));
  EXPECT_FALSE(monitor_->ConnectedToInternet());
  EXPECT_EQ(monitor_->checkInterval, 60.0f);
  EXPECT_EQ(monitor_->probeUrl, engine::net::NetSettings::DefaultProbeUrl);

  engine::LogCapture log;
  monitor_->StartMonitorInternet();
  // Starting sends nothing by itself; the first probe needs a frame to end.
  EXPECT_TRUE(client_->Requests().empty());
  Frames(1);
  ASSERT_EQ(client_->Requests().size(), 1u) << "sent at the end of the first frame, not after the interval";
  EXPECT_EQ(client_->Requests()[0].url, engine::net::NetSettings::DefaultProbeUrl);
  EXPECT_FALSE(client_->Requests()[0].keepBody);
  // The reply takes effect one frame after the request, so the status is checked only after this
  // second step. A 204 counts as connected.
  Frames(1);
  EXPECT_TRUE(monitor_->ConnectedToInternet());
  EXPECT_EQ(changes_, std::vector<bool>{true});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Connection Status Changed: True"));
}

TEST_F(NetworkMonitorTest, ItProbesEveryIntervalOfGameTimeAndAnnouncesOnlyChanges) {
  // Replies are used in this order, one for each probe, so the list also fixes how many probes the
  // test expects.
  client_->Enqueue(ScriptedReply::Ok());
  client_->Enqueue(ScriptedReply::Ok());
  client_->Enqueue(ScriptedReply::HttpError(500));
  client_->Enqueue(ScriptedReply::ConnectionFailure());
  client_->Enqueue(ScriptedReply::Ok(301));
  monitor_->checkInterval = 1.0f;
  monitor_->StartMonitorInternet();

  Frames(2);
  EXPECT_EQ(client_->Requests().size(), 1u);
  Seconds(0.9);
  EXPECT_EQ(client_->Requests().size(), 1u) << "the interval has not passed";
  // With the earlier 56 frames this makes 296, a little under five seconds. Probes go out at the
  // start and after about one, two, three and four seconds, which gives five.
  Seconds(4);
  EXPECT_EQ(client_->Requests().size(), 5u);
  // ok, ok (no change), HTTP 500, no connection (no change), a redirect reply (connected).
  EXPECT_EQ(changes_, (std::vector<bool>{true, false, true}));

  // Time scale 0 stops the interval from passing.
  engine::Time::SetTimeScale(0.0f);
  // Frames still run, 300 of them, but no game time passes, so the sixth probe is not sent.
  Seconds(5);
  EXPECT_EQ(client_->Requests().size(), 5u);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(NetworkMonitorTest, ADeviceThatStartsOfflineSaysNothingUntilItGetsThrough) {
  engine::LogCapture log;
  // No reply is scripted here, and the client's own default counts as no connection. The monitor
  // starts out as not connected, so failed probes change nothing and are not announced.
  monitor_->checkInterval = 1.0f;
  monitor_->StartMonitorInternet();
  Seconds(3.5);
  EXPECT_GE(client_->Requests().size(), 3u);
  EXPECT_TRUE(changes_.empty());
  EXPECT_FALSE(log.Contains("Connection Status Changed"));
}

TEST_F(NetworkMonitorTest, StartingAgainLeavesExactlyOneLoop) {
  client_->SetDefaultReply(ScriptedReply::Ok());
  monitor_->checkInterval = 1.0f;
  monitor_->StartMonitorInternet();
  // The second start replaces the first loop before its probe has gone out, so one request is made
  // and not two.
  monitor_->StartMonitorInternet();
  Frames(3);
  EXPECT_EQ(client_->Requests().size(), 1u);
  monitor_->StartMonitorInternet(); // restarts: probes again at the end of this frame
  Frames(1);
  EXPECT_EQ(client_->Requests().size(), 2u);
  Seconds(2.5);
  // The restart sent the second probe, and 2.5 s leaves room for two more. A leftover loop would
  // push the count higher.
  EXPECT_EQ(client_->Requests().size(), 4u);
  // Restarting keeps the known status, so a connection that was already announced is not announced
  // again.
  EXPECT_EQ(changes_, std::vector<bool>{true});
}

TEST_F(NetworkMonitorTest, StoppingOrDeactivatingEndsTheLoop) {
  client_->SetDefaultReply(ScriptedReply::Ok());
  monitor_->checkInterval = 1.0f;
  monitor_->StartMonitorInternet();
  Frames(2);
  monitor_->StopMonitorInternet();
  EXPECT_FALSE(monitor_->IsMonitoring());
  Seconds(3);
  // Three intervals pass without a new probe, so the count stays at the one sent before the stop.
  EXPECT_EQ(client_->Requests().size(), 1u);

  monitor_->StartMonitorInternet();
  Frames(2);
  EXPECT_EQ(client_->Requests().size(), 2u);
  // Switching the component off keeps the loop; deactivating its object ends it.
  monitor_->SetEnabled(false);
  EXPECT_TRUE(monitor_->IsMonitoring());
  monitor_->SetEnabled(true);
  object_->SetActive(false);
  EXPECT_FALSE(monitor_->IsMonitoring());
  Seconds(3);
  EXPECT_EQ(client_->Requests().size(), 2u);
  // Reactivating the object does not bring the loop back; a caller has to start monitoring again.
  object_->SetActive(true);
  Seconds(3);
  EXPECT_EQ(client_->Requests().size(), 2u) << "it stays stopped until started again";
}

TEST_F(NetworkMonitorTest, DestroyingTheObjectWithAProbeInFlightIsHarmless) {
  auto reply = ScriptedReply::Ok();
  // Half a second is far longer than the two frames stepped below, so the request has been sent
  // but not answered when the object is destroyed.
  reply.latency = std::chrono::milliseconds(500);
  client_->Enqueue(reply);
  monitor_->StartMonitorInternet();
  Frames(2);
  ASSERT_EQ(client_->Requests().size(), 1u);
  engine_.Scenes().Destroy(object_);
  // Steps well past the delay, so a late reply would have had time to reach the destroyed monitor.
  // No status may be announced, and no request may be left waiting in the client.
  Seconds(2);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(client_->PendingCount(), 0u);
}
