/*
 * Drives the scripted and curl HTTP clients, and the settings that choose between clients, through
 * a frame loop stepped by hand. A request hands back a task at once and a later engine_.Step ends
 * it, so tests look at the task before and after stepping; a request made with no engine fails
 * inside Get instead. The settings fixture needs no engine: it feeds NetSettings through a
 * temporary settings file and environment variables, which it clears because they belong to the
 * whole process.
 */
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClientFactory.h"
#include "engine/net/NetSettings.h"
#include "engine/net/curl/CurlHttpClient.h"
#include "engine/net/probe/ProbeHttpsClient.h"
#include "engine/net/scripted/ScriptedHttpClient.h"
#include "engine/storage/Storage.h"
#include "support/EngineState.h"
#include "support/Frames.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::net;
using namespace std::chrono_literals;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

HttpRequest Request(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

class NetHttpTest : public ::testing::Test {
protected:
  // Runs before each test body. The parsed time is dereferenced unchecked, so the text must stay
  // valid.
  void SetUp() override { Clock::SetFixed(*Clock::ParseIso8601("2024-03-01T12:00:00Z")); }
  // Frames until the task ends (or the limit); the number of frames it took.
  template <class T> int FramesUntilDone(const Task<T>& task, int limit = 600) {
    return testsupport::StepUntilDone(engine_, task, limit, kFrame);
  }

  Engine engine_;
  testsupport::EngineState state_;
};

} // namespace

// Two queued replies meet three requests: the queue is used up in the order of the Get calls, and
// the third finds it empty.
TEST_F(NetHttpTest, ScriptedRepliesArriveOnALaterFrameInOrderThenTheClientIsOffline) {
  ScriptedHttpClient client;
  client.Enqueue(ScriptedReply::Ok(204));
  client.Enqueue(ScriptedReply::HttpError(503));

  auto first = client.Get(Request("https://a.test/1"));
  auto second = client.Get(Request("https://a.test/2"));
  auto third = client.Get(Request("https://a.test/3"));
  EXPECT_FALSE(first.IsDone()) << "a request never ends inside Get";
  EXPECT_EQ(client.PendingCount(), 3u);

  engine_.Step(kFrame);
  ASSERT_TRUE(first.IsDone() && second.IsDone() && third.IsDone());
  EXPECT_EQ(first.Result().result, HttpResult::Success);
  EXPECT_EQ(first.Result().statusCode, 204);
  EXPECT_FALSE(first.Result().IsError());
  EXPECT_EQ(second.Result().result, HttpResult::ProtocolError);
  EXPECT_EQ(second.Result().statusCode, 503);
  EXPECT_EQ(third.Result().result, HttpResult::ConnectionError) << "unscripted requests fail as offline";
  ASSERT_EQ(client.Requests().size(), 3u);
  EXPECT_EQ(client.Requests()[1].url, "https://a.test/2");
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(NetHttpTest, ScriptedLatencyCountsOnTheClock) {
  ScriptedHttpClient client;
  auto reply = ScriptedReply::Ok();
  reply.latency = 500ms;
  client.Enqueue(reply);
  auto task = client.Get(Request("https://a.test/"));
  // 500 ms at 60 frames a second: the reply is due after the 30th frame.
  const int frames = FramesUntilDone(task);
  // 30 steps of 1/60 s add up to 500 ms, but the step is a rounded float, so one more frame is
  // allowed.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 31);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(NetHttpTest, TheBodyIsDroppedUnlessAskedFor) {
  ScriptedHttpClient client;
  client.SetDefaultReply(ScriptedReply::Ok(200, "hello"));
  auto dropped = client.Get(Request("https://a.test/"));
  HttpRequest keep = Request("https://a.test/");
  keep.keepBody = true;
  auto kept = client.Get(keep);
  // Only the second task is waited for. The first was asked for earlier and gets the same reply
  // without latency, so it has ended by then too and its Result() can be read.
  FramesUntilDone(kept);
  EXPECT_EQ(dropped.Result().body, "");
  EXPECT_EQ(kept.Result().body, "hello");
}

TEST_F(NetHttpTest, ACodeResumedByAReplyCanStartTheNextRequest) {
  ScriptedHttpClient client;
  client.SetDefaultReply(ScriptedReply::Ok());
  auto first = client.Get(Request("https://a.test/1"));
  Task<HttpResponse> second;
  // The callback runs inside Step and holds second and client by reference, so both must outlive
  // the step. An empty task is not valid, so IsValid() below proves that the callback ran.
  first.OnDone([&] { second = client.Get(Request("https://a.test/2")); });
  engine_.Step(kFrame);
  ASSERT_TRUE(first.IsDone());
  ASSERT_TRUE(second.IsValid());
  EXPECT_FALSE(second.IsDone()) << "started during a poll, answered at the next";
  engine_.Step(kFrame);
  EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(NetHttpTest, DestroyingAClientCancelsItsPendingRequests) {
  auto client = std::make_unique<ScriptedHttpClient>();
  auto task = client->Get(Request("https://a.test/"));
  client.reset();
  EXPECT_TRUE(task.IsCanceled());
  engine_.Step(kFrame); // the pump notices the client has gone
}

TEST(NetHttpNoEngineTest, WithoutAFrameLoopARequestFailsAtOnceWithALoggedError) {
  LogCapture log;
  ScriptedHttpClient client;
  auto task = client.Get(Request("https://a.test/"));
  ASSERT_TRUE(task.IsDone());
  EXPECT_EQ(task.Result().result, HttpResult::ConnectionError);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "frame loop"));
}

TEST_F(NetHttpTest, TheCurlClientRefusesWhatIsNotHttpsWithoutConnecting) {
  struct Case {
    const char* url;
    HttpResult expected;
  };
  // Refused by the scheme list or by the URL parser: no socket is opened for any of them.
  const Case cases[] = {
      {"http://example.invalid/", HttpResult::ProtocolError},
      {"ftp://example.invalid/file", HttpResult::ProtocolError},
      {"file:///etc/hostname", HttpResult::ProtocolError},
      {"not a url", HttpResult::ProtocolError},
  };
  CurlHttpClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto task = client.Get(Request(c.url));
    EXPECT_FALSE(task.IsDone());
    // Curl may need real time as well as frames, so each unfinished round sleeps 1 ms. The bound
    // of 200 rounds turns a hang into a failed assertion.
    for (int i = 0; i < 200 && !task.IsDone(); ++i) {
      engine_.Step(kFrame);
      if (!task.IsDone()) std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result().result, c.expected);
    EXPECT_FALSE(task.Result().error.empty());
  }
}

// No frame runs between Get and reset, so the request is still pending when the client goes, even
// though its http scheme would be refused on a later frame.
TEST_F(NetHttpTest, TheCurlClientCanBeDestroyedWithARequestInFlight) {
  auto client = std::make_unique<CurlHttpClient>();
  auto task = client->Get(Request("http://example.invalid/"));
  client.reset();
  EXPECT_TRUE(task.IsCanceled());
  engine_.Step(kFrame);
}

namespace {
class NetSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::unsetenv(std::string(NetSettings::ProbeUrlVariable).c_str());
    ::unsetenv(std::string(NetSettings::ModeVariable).c_str());
  }
  void TearDown() override {
    ::unsetenv(std::string(NetSettings::ProbeUrlVariable).c_str());
    ::unsetenv(std::string(NetSettings::ModeVariable).c_str());
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a test reads the settings. Opening it truncates, so each call replaces the whole
  // file.
  void WriteSettings(const std::string& text) { std::ofstream(dir_.Path() / Storage::SettingsFileName) << text; }
  // Must stay above state_, which takes its path; it is also destroyed after state_.
  testsupport::TempDir dir_{"kelvra-net"};
  testsupport::EngineState state_{dir_.Path()};
};
} // namespace

TEST_F(NetSettingsTest, TheProbeAddressComesFromTheEnvironmentThenTheSettingsFileThenTheShippedDefault) {
  EXPECT_EQ(NetSettings::ProbeUrl(), NetSettings::DefaultProbeUrl);

  WriteSettings(R"({"networkProbeUrl": "https://probe.example/ok"})");
  EXPECT_EQ(NetSettings::ProbeUrl(), "https://probe.example/ok");

  ::setenv(std::string(NetSettings::ProbeUrlVariable).c_str(), "https://env.example/204", 1);
  // The file still names probe.example, so this shows the variable winning over it.
  EXPECT_EQ(NetSettings::ProbeUrl(), "https://env.example/204");
}

TEST_F(NetSettingsTest, AddressesThatAreNotPlainHttpsAreRefusedWithAWarning) {
  const char* refused[] = {"http://probe.example/", "file:///etc/passwd", "https://", "https://a b/", "probe.example",
                           // plain http in any case, a near-miss scheme, a control character
                           "HTTP://probe.example/", "httpsx://probe.example/", "https:/probe.example/",
                           R"(https://a\u0001b/)"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    WriteSettings(std::string(R"({"networkProbeUrl": ")") + url + "\"}");
    LogCapture log;
    EXPECT_EQ(NetSettings::ProbeUrl(), NetSettings::DefaultProbeUrl);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not an https address"));
  }
  WriteSettings("{not json");
  LogCapture log;
  EXPECT_EQ(NetSettings::ProbeUrl(), NetSettings::DefaultProbeUrl);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a JSON object"));
}

TEST_F(NetSettingsTest, TheOfflineModeGivesAClientThatNeverLeavesTheMachine) {
  EXPECT_TRUE(NetSettings::Online());
  EXPECT_NE(dynamic_cast<ProbeHttpsClient*>(CreateHttpClient("HTTPS://probe.example/").get()), nullptr)
      << "a probe needs no libcurl";
  EXPECT_NE(dynamic_cast<ProbeHttpsClient*>(CreateHttpClient(NetSettings::DefaultProbeUrl).get()), nullptr);
  EXPECT_NE(dynamic_cast<CurlHttpClient*>(CreateHttpClient("http://probe.example/").get()), nullptr)
      << "never a plain request from the small client";

  WriteSettings(R"({"network": "Offline"})");
  EXPECT_FALSE(NetSettings::Online());
  // Offline mode wins over the scheme: both addresses get the scripted client, where online they
  // would get different ones.
  for (const char* url : {"https://probe.example/", "http://probe.example/"}) {
    auto client = CreateHttpClient(url);
    EXPECT_NE(dynamic_cast<ScriptedHttpClient*>(client.get()), nullptr) << url;
  }

  ::setenv(std::string(NetSettings::ModeVariable).c_str(), "sometimes", 1);
  LogCapture log;
  // The file still says Offline, yet the result is online: the variable takes precedence even when
  // its value names no mode, and the fallback is online rather than the file's mode.
  EXPECT_TRUE(NetSettings::Online());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "names no mode"));
}
