#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "services/analytics/FeatureRecords.h"
#include "services/analytics/FirebaseTrackingProvider.h"
#include "services/analytics/MilestoneRecords.h"
#include "services/analytics/NullTracker.h"
#include "services/analytics/ReflectionTracker.h"

namespace {

using engine::sdk::SdkJournal;
using engine::sdk::StandInAnalyticsSdk;
using namespace services;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Builds the whole chain for each test, so the events and the journal start empty. The journal
// must come before sdk, and sdk before the tracker, because each is passed to the next.
class AnalyticsTrackerTest : public ::testing::Test {
protected:
  SdkJournal journal;
  std::shared_ptr<StandInAnalyticsSdk> sdk = std::make_shared<StandInAnalyticsSdk>(journal);
  ReflectionTracker tracker{std::make_shared<FirebaseTrackingProvider>(sdk)};

  // For tests that log exactly one event. The count is checked with EXPECT because ASSERT can be
  // used only in functions that return void.
  const StandInAnalyticsSdk::LoggedEvent& Only() {
    EXPECT_EQ(sdk->Events().size(), 1u);
    return sdk->Events().back();
  }
};

TEST_F(AnalyticsTrackerTest, ACoinPurchaseOfASkinSendsEveryFieldInDeclarationOrder) {
  tracker.LogEvent(Feature_COIN_SINK("40", "160", CoinSinkTrigger::skin));
  const auto& event = Only();
  EXPECT_EQ(event.name, "coin_sink");
  // The event name appears twice, as the name of the event and as its first parameter. Enum values
  // are sent with a leading underscore, so skin becomes "_skin", while texts are sent as given.
  EXPECT_THAT(event.parameters, ElementsAre(Pair("eventName", "coin_sink"), Pair("current", "40"),
                                            Pair("amount", "160"), Pair("trigger", "_skin")));
}

TEST_F(AnalyticsTrackerTest, ALevelStartSendsUseHelpNoneAndNoDuration) {
  // With no fourth argument the duration stays unset and its parameter is left out. YesNo::NONE is
  // different: it is sent, and without the underscore that other values get.
  tracker.LogEvent(Feature_LEVEL_STATUS(LevelStatusAction::start, YesNo::NONE, "7"));
  EXPECT_THAT(Only().parameters, ElementsAre(Pair("eventName", "level_status"), Pair("action_name", "_start"),
                                             Pair("use_help", "NONE"), Pair("level", "7")));
}

TEST_F(AnalyticsTrackerTest, ALevelFinishSendsItsDuration) {
  tracker.LogEvent(Feature_LEVEL_STATUS(LevelStatusAction::finish, YesNo::yes, "7", "42"));
  EXPECT_THAT(Only().parameters, ElementsAre(Pair("eventName", "level_status"), Pair("action_name", "_finish"),
                                             Pair("use_help", "_yes"), Pair("level", "7"), Pair("duration", "42")));
}

TEST_F(AnalyticsTrackerTest, UnsetValuesSendNoneAndEmptyTextsAreLeftOut) {
  // A default record shows both rules at once: the two enum fields are sent as "NONE", while the
  // text fields are missing from the parameters.
  tracker.LogEvent(Feature_UNLOCK_ITEMS{});
  EXPECT_THAT(Only().parameters,
              ElementsAre(Pair("eventName", "unlock_items"), Pair("item_type", "NONE"), Pair("unlock_type", "NONE")));
}

TEST_F(AnalyticsTrackerTest, AMilestoneIsAnEventWithoutAnyParameter) {
  // The enum value supplies the event name. Unlike a feature record, a milestone does not send
  // even an eventName parameter.
  tracker.LogMachineLearningEvent(ML_EVENT(ML_EVENT_TYPE::kp3_force_ad_success_10_s1));
  EXPECT_EQ(Only().name, "kp3_force_ad_success_10_s1");
  EXPECT_THAT(Only().parameters, IsEmpty());
}

TEST_F(AnalyticsTrackerTest, AUserPropertyIsNamedByItsFirstFieldAndSetToItsSecond) {
  // The enum names the property and the text is its value, so the SDK holds "3600" under
  // time_play.
  tracker.SetUserProperties(USER_PROPERTIES(USER_PROPERTIES_TYPE::time_play, "3600"));
  EXPECT_EQ(sdk->UserProperty("time_play"), "3600");
  EXPECT_THAT(sdk->Events(), IsEmpty());
}

// A backend that is not ready yet, over the real one.
class NotReadyProvider final : public ITrackingProvider {
public:
  explicit NotReadyProvider(std::shared_ptr<ITrackingProvider> inner) : inner_(std::move(inner)) {}
  // The tracker must ask this before it sends anything; the rest of the class behaves like a
  // working provider.
  bool IsReady() const override { return false; }
  // Forwards the call instead of dropping it, so a tracker that ignored IsReady would leave an
  // entry in the journal and fail the test.
  ITrackingProvider& SetUserProperty(std::string id, std::string value) override {
    inner_->SetUserProperty(std::move(id), std::move(value));
    return *this;
  }
  std::unique_ptr<IEvent> NewEvent(std::string id) override { return inner_->NewEvent(std::move(id)); }

private:
  std::shared_ptr<ITrackingProvider> inner_;
};

TEST_F(AnalyticsTrackerTest, NothingReachesTheSdkWhileTheProviderIsNotReady) {
  ReflectionTracker waiting{std::make_shared<NotReadyProvider>(std::make_shared<FirebaseTrackingProvider>(sdk))};
  waiting.LogEvent(Feature_RATE("5", "6"));
  waiting.LogMachineLearningEvent(ML_EVENT(ML_EVENT_TYPE::kp3_level_up_11));
  waiting.SetUserProperties(USER_PROPERTIES(USER_PROPERTIES_TYPE::unlock_level, "2"));
  // The journal is checked rather than the event list, because it would also show a user property
  // that got through.
  EXPECT_TRUE(journal.Empty());
}

TEST_F(AnalyticsTrackerTest, TheNullTrackerTakesEveryRecordAndSendsNothing) {
  IAnalyticTracker& none = *NullTracker::Instance();
  none.LogEvent(Feature_RATE("5", "6"));
  none.LogMachineLearningEvent(ML_EVENT(ML_EVENT_TYPE::kp3_level_up_11));
  none.SetUserProperties(USER_PROPERTIES(USER_PROPERTIES_TYPE::unlock_level, "2"));
  EXPECT_TRUE(journal.Empty());
  EXPECT_EQ(NullTracker::Instance().get(), &none);
}

// Every record with a value of each of its sets: the names the analytics service receives.
struct RecordCase {
  // Becomes part of the generated test name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Held through the base type so that records of different types fit in one table.
  std::shared_ptr<IEventData> record;
  // Parameters in the order they are sent. The first pair must be the eventName one, as the test
  // takes the expected event name from its value.
  std::vector<std::pair<std::string, std::string>> expected;
};
// GoogleTest finds this overload by argument type and prints the row's name on failure instead of
// its raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// The tracker fixture already derives from Test, so only the parameter interface is added.
class AnalyticsRecordTest : public AnalyticsTrackerTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AnalyticsRecordTest, SendsItsExactNames) {
  tracker.LogEvent(*GetParam().record);
  ASSERT_EQ(sdk->Events().size(), 1u);
  EXPECT_EQ(sdk->Events()[0].name, GetParam().expected.front().second);
  // Compares whole lists, so a missing, extra or reordered parameter fails as well as a wrong
  // value.
  EXPECT_EQ(sdk->Events()[0].parameters, GetParam().expected);
}

// Creates the shared object with the record's own type before converting it to the base pointer.
// Storing a base copy would lose the fields that the tracker has to send.
template <class R> std::shared_ptr<IEventData> Make(R record) { return std::make_shared<R>(std::move(record)); }

const RecordCase kRecords[] = {
    {"CoinSourceAds",
     Make(Feature_COIN_SOURCE("300", "150", CoinSourceTrigger::ads_level_complete)),
     {{"eventName", "coin_source"}, {"current", "300"}, {"amount", "150"}, {"trigger", "_ads_level_complete"}}},
    {"CoinSourceLuckyGift",
     Make(Feature_COIN_SOURCE("1", "1", CoinSourceTrigger::lucky_gift)),
     {{"eventName", "coin_source"}, {"current", "1"}, {"amount", "1"}, {"trigger", "_lucky_gift"}}},
    {"CoinSourceNewRenter",
     Make(Feature_COIN_SOURCE("1", "1", CoinSourceTrigger::new_renter)),
     {{"eventName", "coin_source"}, {"current", "1"}, {"amount", "1"}, {"trigger", "_new_renter"}}},
    {"UnlockByVideo",
     Make(Feature_UNLOCK_ITEMS(UnlockItemType::pets, "Cat", UnlockType::watch_ads, "skin_shop")),
     {{"eventName", "unlock_items"},
      {"item_type", "_pets"},
      {"item_name", "Cat"},
      {"unlock_type", "_watch_ads"},
      {"from", "skin_shop"}}},
    {"Rate", Make(Feature_RATE("4", "15")), {{"eventName", "rate"}, {"star", "4"}, {"level", "15"}}},
    {"AdStatus",
     Make(Feature_AD_STATUS(AdStatusAction::force_ads, "ForceLevelComplete", AdStatusResult::succeed, YesNo::yes)),
     {{"eventName", "ad_status"},
      {"action_name", "_force_ads"},
      {"status_Ad_position", "ForceLevelComplete"},
      {"status_result", "_succeed"},
      {"status_internet", "_yes"}}},
    {"UnlockSkinLuckGift",
     Make([] {
       // Fills the fields one by one inside a lambda called on the spot, so the row can stay a
       // single expression.
       Feature_UNLOCK_SKIN r;
       r.skin_name = "Ninja";
       r.trigger = UnlockSkinTrigger::luck_gift;
       return r;
     }()),
     {{"eventName", "unlock_skin"}, {"skin_name", "Ninja"}, {"trigger", "_luck_gift"}}},
    {"UnlockDecorLuckyGift",
     Make([] {
       Feature_UNLOCK_DECOR r;
       // Only the trigger is set, so it alone follows eventName in the expected parameters.
       r.trigger = UnlockDecorTrigger::lucky_gift;
       return r;
     }()),
     {{"eventName", "unlock_decor"}, {"trigger", "_lucky_gift"}}},
    {"AppRemove", Make(Feature_APP_REMOVE{}), {{"eventName", "app_remove"}}},
};

INSTANTIATE_TEST_SUITE_P(Records, AnalyticsRecordTest, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticsMilestoneTest, NumbersAndNamesMatchThePlan) {
  // The casts pin the numeric values, so inserting or reordering enumerators fails here even if
  // every name is kept. Value 0 has the "_s1" ending and value 10 is the same milestone name
  // without it.
  EXPECT_EQ(AnalyticsText(static_cast<ML_EVENT_TYPE>(0)), "kp3_force_ad_success_6_s1");
  EXPECT_EQ(AnalyticsText(static_cast<ML_EVENT_TYPE>(9)), "kp3_level_up_30");
  EXPECT_EQ(AnalyticsText(static_cast<ML_EVENT_TYPE>(10)), "kp3_force_ad_success_6");
  EXPECT_EQ(AnalyticsText(static_cast<ML_EVENT_TYPE>(17)), "kp3_level_up_28");
  ML_EVENT_TYPE parsed{};
  // The name is put together from a number, here 24, and must parse back to the matching
  // enumerator.
  ASSERT_TRUE(TryParseMilestone("kp3_level_up_" + std::to_string(24) + "_s1", parsed));
  EXPECT_EQ(parsed, ML_EVENT_TYPE::kp3_level_up_24_s1);
  // A well-formed name is not enough: level 12 is not a milestone, so parsing returns false.
  EXPECT_FALSE(TryParseMilestone("kp3_level_up_12", parsed));
  EXPECT_EQ(AnalyticsText(USER_PROPERTIES_TYPE::hard_currency_current), "hard_currency_current");
}

} // namespace
