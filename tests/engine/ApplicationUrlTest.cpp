/*
 * Checks that opening a URL is journaled whether or not an opener is set, and that the caller
 * learns from the return value whether the opener took the address.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scenes/Application.h"
#include "engine/sdk/SdkJournal.h"

namespace {

using engine::Application;
using engine::sdk::SdkJournal;

class ApplicationUrlTest : public ::testing::Test {
protected:
  // The opener belongs to Application, not to one test. Left in place, a lambda that holds
  // references to a finished test's locals could be called by a later test.
  void TearDown() override { Application::SetUrlOpener({}); }

  std::vector<std::string> JournaledUrls() const {
    std::vector<std::string> urls;
    for (const auto& entry : SdkJournal::Shared().Since(seen_)) {
      if (entry.sdk == "platform" && entry.name == "openURL") urls.push_back(entry.payload["url"].get<std::string>());
    }
    return urls;
  }

  // Read when the fixture is built, so URLs journaled by earlier tests in the same process are not
  // counted.
  std::uint64_t seen_ = SdkJournal::Shared().LastSequence();
};

TEST_F(ApplicationUrlTest, WithoutAnOpenerTheAddressIsOnlyLoggedAndJournaled) {
  engine::LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://example.org/a"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Open URL: https://example.org/a"));
  EXPECT_EQ(JournaledUrls(), std::vector<std::string>{"https://example.org/a"});
}

TEST_F(ApplicationUrlTest, TheDesktopsOpenerGetsTheAddressAndItsFailureIsReported) {
  std::vector<std::string> opened;
  bool works = true;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return works;
  });
  EXPECT_TRUE(Application::OpenURL("https://example.org/b"));
  // The lambda captured `works` by reference, so the opener already installed now reports failure.
  works = false;
  engine::LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://example.org/c"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not open https://example.org/c"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b", "https://example.org/c"}));
  EXPECT_EQ(JournaledUrls().size(), 2u);
}

} // namespace
