#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"

namespace {

using engine::sdk::IAnalyticsSdk;
using engine::sdk::SdkJournal;
using engine::sdk::StandInAnalyticsSdk;
using ::testing::ElementsAre;
using ::testing::Pair;

class SdkAnalyticsTest : public ::testing::Test {
protected:
  // Declared before sdk, which is built on it, so that it is also destroyed after it.
  SdkJournal journal;
  StandInAnalyticsSdk sdk{journal};
};

TEST_F(SdkAnalyticsTest, EventsAndUserPropertiesAreKeptAndJournaledInOrder) {
  sdk.LogEvent("coin_sink", {{"eventName", "coin_sink"}, {"current", "40"}, {"trigger", "_skin"}});
  sdk.SetUserProperty("unlock_level", "3");
  // The second value replaces the first in the SDK, while the journal keeps both calls.
  sdk.SetUserProperty("unlock_level", "4");
  sdk.LogEvent("kp3_level_up_11", {});

  ASSERT_EQ(sdk.Events().size(), 2u);
  EXPECT_THAT(sdk.Events()[0].parameters,
              ElementsAre(Pair("eventName", "coin_sink"), Pair("current", "40"), Pair("trigger", "_skin")));
  EXPECT_EQ(sdk.EventsNamed("kp3_level_up_11").size(), 1u);
  EXPECT_EQ(sdk.UserProperty("unlock_level"), "4");
  EXPECT_FALSE(sdk.UserProperty("time_play"));

  EXPECT_THAT(journal.Names("analytics"), ElementsAre("logEvent", "setUserProperty", "setUserProperty", "logEvent"));
  const auto& first = journal.Entries()[0];
  EXPECT_EQ(first.kind, SdkJournal::Call);
  EXPECT_EQ(first.payload["name"], "coin_sink");
  // The parameters keep their order in the journal too.
  EXPECT_EQ(first.payload["parameters"].begin().key(), "eventName");
  EXPECT_EQ(journal.Entries()[2].payload["value"], "4");
}

struct Refused {
  const char* name;
  // A string object, so that a case can build its name, such as 41 letters in a row.
  std::string event;
  IAnalyticsSdk::Parameters parameters;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class SdkAnalyticsRefusedTest : public SdkAnalyticsTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(SdkAnalyticsRefusedTest, AnEventTheServiceWouldRefuseIsJournaledWithTheReasonAndNotKept) {
  engine::LogCapture log;
  sdk.LogEvent(GetParam().event, GetParam().parameters);
  EXPECT_TRUE(sdk.Events().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  ASSERT_EQ(journal.Size(), 1u);
  EXPECT_TRUE(journal.Entries()[0].payload.contains("refused"));
}

// The length cases lie one past the limit: 41 characters for an event name and 101 for a parameter
// value, where ALimitNameIsStillAccepted passes 40 and 100.
const Refused kRefused[] = {
    {"EmptyName", "", {}},
    {"NameTooLong", std::string(41, 'a'), {}},
    {"StartsWithADigit", "3rate", {}},
    {"Punctuation", "ad-status", {}},
    {"ReservedPrefix", "firebase_open", {}},
    {"ParameterName", "rate", {{"bad name", "1"}}},
    {"ParameterValueTooLong", "rate", {{"star", std::string(101, '5')}}},
    {"ParameterTwice", "rate", {{"star", "1"}, {"star", "2"}}},
};

INSTANTIATE_TEST_SUITE_P(Names, SdkAnalyticsRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkAnalyticsTest, ALimitNameIsStillAccepted) {
  sdk.LogEvent(std::string(40, 'a'), {{"star", std::string(100, '5')}});
  EXPECT_EQ(sdk.Events().size(), 1u);
}

TEST_F(SdkAnalyticsTest, AUserPropertyTheServiceWouldRefuseIsNotSet) {
  engine::LogCapture log;
  // This name has 25 characters and the value in the next call 37, so each call breaks one limit
  // and logs one warning.
  sdk.SetUserProperty("a_property_name_too_long_", "1");
  sdk.SetUserProperty("time_play", std::string(37, '9'));
  EXPECT_TRUE(sdk.UserProperties().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

} // namespace
