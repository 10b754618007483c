/*
 * Checks the arithmetic of a single ResourceValue first, then its listeners and gain modifiers,
 * and last the CurrencyRepository that keeps one Currency per type and passes gains and spends on
 * to it. The ResourceValue tests put a starting amount in place silently, make a change, then read
 * back the amount and what the listeners heard. Each test builds its own values, so they can run
 * in any order. The exception is the last one, which listens on the static EventBus and has to
 * clear it before returning.
 */
#include "game/currency/Currency.h"

#include <climits>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"

namespace {

using actors::StatModifier;
using actors::StatModType;
using game::Currency;
using game::CurrencyRepository;
using game::CurrencyType;
using game::ResourceValue;

// Serves as a maximum that ordinary amounts never reach. It is also the edge itself: adding
// anything of its own size overflows to infinity unless the sum is clamped.
constexpr float kMax = std::numeric_limits<float>::max();

enum class Op { Set, Add, Sub };

// One change applied to a known amount. `start` goes through SetAmount and so through the same
// clamp, which means it has to lie between 0 and `maxValue` for `expected` to make sense.
struct AmountCase {
  const char* name;
  float maxValue;
  float start;
  Op op;
  float amount;
  float expected;
};

TEST(ResourceValueAmount, StaysWithinZeroAndMaximum) {
  // The bounds hold whichever operation is used: 30 - 50 = -20 is stored as 0, and 90 + 50 = 140
  // is stored as 100. NaN needs its own case because every ordered comparison with it is false, so
  // a plain clamp could let it through.
  const AmountCase cases[] = {
      {"sink more than held stops at 0", kMax, 30, Op::Sub, 50, 0},
      {"negative set stores 0", kMax, 30, Op::Set, -5, 0},
      {"set above maximum stores maximum", 100, 0, Op::Set, 150, 100},
      {"add stops at maximum", 100, 90, Op::Add, 50, 100},
      {"add sums", kMax, 7, Op::Add, 5, 12},
      {"repeat of the same gain still adds", kMax, 1, Op::Add, 1, 2},
      {"add of 0 keeps amount", kMax, 9, Op::Add, 0, 9},
      {"add to the largest float stays finite", kMax, kMax, Op::Add, kMax, kMax},
      {"NaN set stores 0", kMax, 9, Op::Set, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResourceValue value(c.maxValue);
    value.SetAmount(c.start, false);
    switch (c.op) {
    case Op::Set: value.SetAmount(c.amount, false); break;
    case Op::Add: value.Add(c.amount, false); break;
    case Op::Sub: value.Substract(c.amount, false); break;
    }
    EXPECT_FLOAT_EQ(value.TotalAmountFloat(), c.expected);
  }
}

TEST(ResourceValueAmount, NegativeOrNaNChangesAreRefusedWithAnError) {
  engine::LogCapture log;
  ResourceValue value(kMax);
  value.SetAmount(10, false);
  int calls = 0;
  // The refused calls below all ask for notification, so a count of 0 shows that a refusal ends
  // before the listeners are reached, not just that the amount survived.
  value.AddListener([&](float) { ++calls; });
  value.Add(-1, true);
  value.Add(std::numeric_limits<float>::quiet_NaN(), true);
  value.Substract(-1, true);
  EXPECT_FLOAT_EQ(value.TotalAmountFloat(), 10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains("Added amount need to be greater than 0"));
  EXPECT_TRUE(log.Contains("Substracted amount need to be greater than 0"));
}

TEST(ResourceValueAmount, TotalAmountRoundsUpAndClampsToIntRange) {
  struct Case {
    float amount;
    int expected;
  };
  // 12.2 rounds up to 13, while 13 stays 13. 2147483520 is the largest float below 2^31 and must
  // convert exactly; 3e9 lies outside int, where a bare cast is undefined, so it has to be clamped
  // first.
  const Case cases[] = {{0, 0}, {12.2f, 13}, {13, 13}, {2147483520.0f, 2147483520}, {3e9f, INT_MAX}, {kMax, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    ResourceValue value(kMax);
    value.SetAmount(c.amount, false);
    EXPECT_EQ(value.TotalAmount(), c.expected);
  }
}

TEST(ResourceValueListeners, NotifiedInOrderOnlyWhenAsked) {
  ResourceValue value(kMax);
  std::vector<int> order;
  std::vector<float> amounts;
  // The returned handle is what RemoveListenter needs later. The second listener's handle is
  // dropped, so only ClearListeners can take that one off.
  auto first = value.AddListener([&](float a) {
    order.push_back(1);
    amounts.push_back(a);
  });
  value.AddListener([&](float) { order.push_back(2); });
  value.SetAmount(4, false);
  EXPECT_TRUE(order.empty());

  value.Add(0, true); // unchanged amount is still announced
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(amounts, std::vector<float>{4});

  value.RemoveListenter(first);
  // With the first listener gone, this change appends a single 2, and the amounts list stays at
  // one entry.
  value.Substract(1, true);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
  value.ClearListeners();
  value.SetAmount(8, true);
  EXPECT_EQ(order.size(), 3u);
}

TEST(ResourceValueGain, ModifiersScaleEveryGain) {
  ResourceValue value(kMax);
  EXPECT_FLOAT_EQ(value.GainCalculator.Value(), 1);
  value.Add(5, false);
  EXPECT_FLOAT_EQ(value.TotalAmountFloat(), 5);

  int owner = 0;
  // A PercentMul of 1.0 adds 100 percent, giving a factor of 1 + 1.0 = 2, so the next gain of 5
  // counts as 10 and the total goes from 5 to 15. The address of `owner` only marks where the
  // modifier came from.
  auto doubler = std::make_shared<StatModifier>(1.0f, StatModType::PercentMul, &owner);
  value.AddModifier(doubler);
  value.Add(5, false);
  EXPECT_FLOAT_EQ(value.TotalAmountFloat(), 15);
  EXPECT_EQ(value.Modifiers().size(), 1u);

  // Removal by source ignores the modifier argument.
  value.RemoveModifierFromSource(nullptr, &owner);
  EXPECT_TRUE(value.Modifiers().empty());
  // The factor is back to 1, so 15 + 5 = 20.
  value.Add(5, false);
  EXPECT_FLOAT_EQ(value.TotalAmountFloat(), 20);
}

TEST(ResourceValueGain, SingleGainIsCappedByGainMaximum) {
  ResourceValue value(100);
  // This limits one gain, not the total: 50 is cut to 10 although the value could hold 100.
  value.SetConstrainMax(10);
  value.Add(50, false);
  EXPECT_FLOAT_EQ(value.TotalAmountFloat(), 10);
}

TEST(CurrencyRepository, HoldsOneCurrencyPerType) {
  engine::LogCapture log;
  CurrencyRepository repo;
  EXPECT_TRUE(repo.AddCurrency(std::make_unique<Currency>("coin", CurrencyType::Gold, kMax)));
  // The second Gold is refused with false and one error, and the first stays in place, which the
  // name "coin" confirms below.
  EXPECT_FALSE(repo.AddCurrency(std::make_unique<Currency>("other", CurrencyType::Gold, kMax)));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

  EXPECT_TRUE(repo.HasCurrencyType(CurrencyType::Gold));
  EXPECT_FALSE(repo.HasCurrencyType(CurrencyType::Gem));
  EXPECT_EQ(repo.GetCurrencyName(CurrencyType::Gold), "coin");
  EXPECT_EQ(repo.GetCurrencyName(CurrencyType::Gem), "");
  EXPECT_EQ(repo.GetCurrency(CurrencyType::Gem), nullptr);
  EXPECT_EQ(repo.CurrencyTypes(), std::vector<CurrencyType>{CurrencyType::Gold});
  ASSERT_EQ(repo.Currencies().size(), 1u);
  EXPECT_EQ(repo.Currencies()[0]->Type(), CurrencyType::Gold);
}

TEST(CurrencyRepository, SourceSinkAndHasEnough) {
  CurrencyRepository repo;
  repo.AddCurrency(std::make_unique<Currency>("coin", CurrencyType::Gold, kMax));
  std::vector<float> heard;
  repo.GetCurrency(CurrencyType::Gold)->AddListener([&](float a) { heard.push_back(a); });

  // HasEnough goes by the rounded-up amount, as TotalAmount does: 12.2 counts as 13, so a price of
  // 13 is met and 14 is not.
  repo.SetAmount(CurrencyType::Gold, 12.2f);
  EXPECT_TRUE(repo.HasEnough(CurrencyType::Gold, 13));
  EXPECT_FALSE(repo.HasEnough(CurrencyType::Gold, 14));

  // This gain is silent but still counted, so the next announcement jumps from 12.2 straight to
  // 32.2. The sink of 100 then stops at 0.
  repo.Source(CurrencyType::Gold, 10, false);
  repo.Source(CurrencyType::Gold, 10, true);
  repo.Sink(CurrencyType::Gold, 100);
  EXPECT_EQ(heard, (std::vector<float>{12.2f, 32.2f, 0}));

  // A type never added is left alone.
  repo.Source(CurrencyType::Gem, 10, true);
  repo.Sink(CurrencyType::Gem, 10);
  repo.SetAmount(CurrencyType::Gem, 10);
  // Even a price of 0 is not met when the type is absent.
  EXPECT_FALSE(repo.HasEnough(CurrencyType::Gem, 0));
  EXPECT_EQ(heard.size(), 3u);
}

TEST(CurrencyRepository, HasEnoughNearTheFloatMaximum) {
  CurrencyRepository repo;
  repo.AddCurrency(std::make_unique<Currency>("coin", CurrencyType::Gold, kMax));
  repo.SetAmount(CurrencyType::Gold, kMax);
  EXPECT_TRUE(repo.HasEnough(CurrencyType::Gold, INT_MAX));
  EXPECT_EQ(repo.GetCurrency(CurrencyType::Gold)->TotalAmount(), INT_MAX);
}

TEST(CurrencyRepository, GainAndSpendWithALocationAreBroadcast) {
  using framework::EventBus;
  using Heard = std::vector<std::tuple<std::string, CurrencyType, float, std::string, std::string>>;
  Heard heard;
  // `key` is captured by value because it is a parameter of this lambda and is gone once `listen`
  // returns, whereas `heard` lives for the whole test.
  auto listen = [&](const char* key) {
    EventBus::AddListener(key, framework::Callback<CurrencyType, float, std::string, std::string>(
                                   [&heard, key](CurrencyType t, float a, std::string loc, std::string product) {
                                     heard.emplace_back(key, t, a, loc, product);
                                   }));
  };
  listen(framework::EventKey::SourceCurrency);
  listen(framework::EventKey::ConsumeCurrency);

  CurrencyRepository repo;
  repo.AddCurrency(std::make_unique<Currency>("coin", CurrencyType::Gold, kMax));
  repo.Source(CurrencyType::Gold, 50.0f, "level_complete", "");
  repo.Sink(CurrencyType::Gold, 20.0f, "shop_skin", "3");
  EXPECT_FLOAT_EQ(repo.GetCurrency(CurrencyType::Gold)->TotalAmountFloat(), 30.0f);

  {
    engine::LogCapture log;
    repo.Source(CurrencyType::Gold, -1.0f, "refused", ""); // logged, not broadcast
    repo.Source(CurrencyType::Gem, 5.0f, "absent", "");    // no such currency
  }
  // The bus is static and the callbacks refer to the local `heard`, so they must not outlive this
  // test.
  EventBus::Cleanup(true);

  // The keys are written out as literals, so a changed value of either EventKey constant fails
  // here.
  const Heard expected{{"sourcur", CurrencyType::Gold, 50.0f, "level_complete", ""},
                       {"consucur", CurrencyType::Gold, 20.0f, "shop_skin", "3"}};
  EXPECT_EQ(heard, expected);
}

} // namespace
