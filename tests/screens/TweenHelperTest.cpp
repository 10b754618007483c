/*
 * Steps an engine in fixed frames of 1/60 s to check three things: a coin count shown in a text,
 * the handing out of random tween ids, and a flight of coins to a target. The shared fixture
 * empties the static id list before and after each test and feeds the clock from its own member,
 * so id draws depend only on that time and on the scripted random values. The coin tests build on
 * the same fixture and add a small object tree. Results are read after whole frames, since the
 * helpers do their work as frames pass.
 */
#include "screens/common/TweenHelper.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "framework/utils/InvariantNumber.h"
#include "screens/common/CoinTransition.h"
#include "screens/common/ScreenTransitions.h"
#include "support/ProcessState.h"

namespace screens {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenHelperTest : public ::testing::Test {
protected:
  void SetUp() override {
    TweenHelper::ClearIds();
    // The lambda reads the member on each call, so a test moves the clock by changing `now`. The
    // start time has a seconds field of 0, which the scripted id draws below rely on.
    engine::Clock::SetSource([this] { return now; });
  }
  void TearDown() override { TweenHelper::ClearIds(); }

  void Frame() { engine_.Step(kFrame); }
  void RunFor(float seconds) {
    // Adding 0.5 before the cut rounds to the nearest frame, so a float quotient just under a
    // whole number loses no frame: 0.1 s gives 6 frames and 0.25 s gives 15.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
      Frame();
  }

  engine::ui::Text* MakeText(const std::string& initial) {
    auto* text = engine::CreateGameObject("Coins")->AddComponent<engine::ui::Text>();
    text->SetText(initial);
    return text;
  }

  static int Value(const engine::ui::Text& text) {
    int value = 0;
    // A fatal assertion needs a function returning void, so this one is non-fatal and the test
    // goes on with whatever `value` holds. The text is streamed out to show what failed to parse.
    EXPECT_TRUE(framework::InvariantNumber::TryParse(text.GetText(), value)) << text.GetText();
    return value;
  }

  engine::UtcTime now = *engine::Clock::ParseIso8601("2026-03-10T12:00:00Z");
  engine::Engine engine_;
  testsupport::ProcessState state_;
};

// ---------------------------------------------------------------- count-up

struct CountCase {
  const char* name;
  int from;
  int to;
  float duration;
  // The end less a tenth of it in integer division: 200 - 20 = 180, and 300 - 30 = 270. It depends
  // on `to` alone, not on where the count starts.
  int firstStageEnd;
};

class TweenCoinToTest : public TweenHelperTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TweenCoinToTest, CountsInTwoStagesThroughATenthBelowTheEndAndEndsOnTheEnd) {
  const CountCase& c = GetParam();
  engine::ui::Text* text = MakeText(std::to_string(c.from));
  TweenHelper::TweenCoinTo(text, c.from, c.to, c.duration);

  std::vector<int> seen;
  // One value is kept per frame, for 0.2 s longer than the count lasts, so the last entries show
  // the text at rest on its end value.
  for (int i = 0; i < static_cast<int>((c.duration + 0.2f) / kFrame); ++i) {
    Frame();
    seen.push_back(Value(*text));
  }
  EXPECT_EQ(text->GetText(), std::to_string(c.to));

  // Stage 1 moves straight to the first stage's end, stage 2 straight on to the end.
  const auto reached = std::find(seen.begin(), seen.end(), c.firstStageEnd);
  // Fatal, because the checks below split the values at this point; with no such value the second
  // half would be empty and would pass without testing a thing.
  ASSERT_NE(reached, seen.end());
  // Stage 1 lasts 0.2 s.
  EXPECT_LE(reached - seen.begin(), static_cast<long>(0.2f / kFrame) + 1);
  // Takes its bounds in either order, since a stage may run downwards: from 990 to 900 in
  // "DownThenUp", from 500 to 270 in "Spending".
  const auto between = [](int a, int b, int v) { return std::min(a, b) <= v && v <= std::max(a, b); };
  for (auto it = seen.begin(); it != reached; ++it)
    EXPECT_TRUE(between(c.from, c.firstStageEnd, *it)) << *it;
  for (auto it = reached; it != seen.end(); ++it)
    EXPECT_TRUE(between(c.firstStageEnd, c.to, *it)) << *it;
  // Equal neighbours count as sorted, so a number that stays on screen for several frames is fine.
  // What fails is a second stage that turns back on its way.
  EXPECT_TRUE(std::is_sorted(reached, seen.end()) || std::is_sorted(reached, seen.end(), std::greater<>()));
}

INSTANTIATE_TEST_SUITE_P(Counts, TweenCoinToTest,
                         ::testing::Values(CountCase{"Up", 100, 200, 1.0f, 180},
                                           // Above the first stage's end: down first, then up.
                                           CountCase{"DownThenUp", 990, 1000, 1.0f, 900},
                                           CountCase{"Zero", 0, 0, 0.5f, 0},
                                           // The tenth is cut toward zero: 95 - 9.
                                           CountCase{"Truncated", 0, 95, 0.5f, 86},
                                           CountCase{"Spending", 500, 300, 0.5f, 270}),
                         [](const auto& info) { return std::string(info.param.name); });

// 40 frames are about 0.67 s, so the check covers the 0.5 s count and also the frames after it has
// ended.
TEST_F(TweenHelperTest, ACountUpFromZeroToZeroShowsZeroThroughout) {
  engine::ui::Text* text = MakeText("0");
  TweenHelper::TweenCoinTo(text, 0, 0, 0.5f);
  for (int i = 0; i < 40; ++i) {
    Frame();
    EXPECT_EQ(text->GetText(), "0");
  }
}

TEST_F(TweenHelperTest, TheReturnedIdStopsTheCount) {
  engine::ui::Text* text = MakeText("100");
  const int id = TweenHelper::TweenCoinTo(text, 100, 200, 1.0f);
  // At 0.4 s the first stage of 0.2 s is over, so the returned id has to stop the second stage as
  // well, not just the tween that started first.
  RunFor(0.4f);
  EXPECT_EQ(engine::TweenManager::Kill(id), 1);
  const std::string stopped = text->GetText();
  EXPECT_NE(stopped, "200");
  RunFor(1.0f);
  EXPECT_EQ(text->GetText(), stopped);
}

TEST_F(TweenHelperTest, ACountWhoseTextIsDestroyedStopsQuietly) {
  engine::LogCapture log;
  engine::ui::Text* text = MakeText("0");
  TweenHelper::TweenCoinTo(text, 0, 50, 0.5f);
  RunFor(0.1f);
  engine::Destroy(text->Owner());
  RunFor(1.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// ---------------------------------------------------------------- random ids

TEST_F(TweenHelperTest, RandomIdGivesEachTweenAnIdNoEarlierCallGot) {
  std::vector<engine::Task<engine::Tween>> tasks;
  std::vector<engine::Tween> tweens;
  for (int i = 0; i < 30; ++i) {
    // An interval of 10 s outlasts the 1 s run below, so each id still belongs to a live tween
    // when it is looked up.
    tweens.push_back(engine::Interval(10));
    tasks.push_back(TweenHelper::RandomId(tweens.back()));
  }
  // One draw a frame: nothing is set inside the call.
  EXPECT_FALSE(tasks.front().IsDone());
  RunFor(1.0f);
  std::set<int> ids;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    ASSERT_TRUE(tasks[i].IsCompletedSuccessfully());
    EXPECT_TRUE(tasks[i].Result() == tweens[i]);
  }
  for (int id : TweenHelper::Ids()) {
    EXPECT_GE(id, TweenHelper::kIdLow);
    EXPECT_LE(id, TweenHelper::kIdHigh);
    ids.insert(id);
    EXPECT_TRUE(engine::TweenManager::IsTweening(id));
  }
  // The set drops duplicates, so 30 entries prove that the 30 tweens got 30 different ids.
  EXPECT_EQ(ids.size(), 30u);
}

TEST_F(TweenHelperTest, ADrawThatIsTakenIsDrawnAgainNextFrame) {
  // Seconds field 0: a unit draw u gives -100 + floor(200 u).
  engine::Random::Script({0.5});
  engine::Task<engine::Tween> first = TweenHelper::RandomId(engine::Interval(10));
  Frame();
  ASSERT_TRUE(first.IsDone());
  EXPECT_EQ(TweenHelper::Ids(), std::vector<int>{0});

  // The first two draws give -100 + 100 = 0, which the first tween holds, so each costs a frame
  // without a result. The third gives -100 + 50 = -50, which is free.
  engine::Random::Script({0.5, 0.5, 0.25});
  engine::Task<engine::Tween> second = TweenHelper::RandomId(engine::Interval(10));
  Frame();
  EXPECT_FALSE(second.IsDone());
  Frame();
  EXPECT_FALSE(second.IsDone());
  Frame();
  ASSERT_TRUE(second.IsDone());
  EXPECT_EQ(TweenHelper::Ids(), (std::vector<int>{0, -50}));
}

TEST_F(TweenHelperTest, WhenEveryIdIsTakenTheListStartsOverInsteadOfWaitingForever) {
  // Seconds 0 reach -100..99, seconds 59 reach -41..158: together all 259 candidates.
  auto take = [this](double unit) {
    engine::Random::Script({unit});
    engine::Task<engine::Tween> task = TweenHelper::RandomId(engine::Interval(10));
    Frame();
    // A fatal failure inside the lambda leaves only the lambda, not the test; the count of 259
    // further down is what stops the test if a draw went wrong.
    ASSERT_TRUE(task.IsDone());
  };
  // The added half puts 200 u in the middle between two whole numbers, so rounding cannot shift
  // the floor: i = 0 gives -100 and i = 199 gives 99.
  for (int i = 0; i < 200; ++i)
    take((i + 0.5) / 200.0);
  now += std::chrono::seconds(59);
  // With the low end at -41, k = 141 gives 100, the first id not yet taken, and k = 199 gives 158.
  // Smaller k would repeat ids already held and finish no task in its single frame.
  for (int k = 141; k < 200; ++k)
    take((k + 0.5) / 200.0);
  ASSERT_EQ(TweenHelper::Ids().size(), 259u);

  engine::Task<engine::Tween> last = TweenHelper::RandomId(engine::Interval(10));
  RunFor(0.1f);
  ASSERT_TRUE(last.IsDone());
  // Only the newest id is listed, so the 259 older ones were dropped rather than kept beside it.
  EXPECT_EQ(TweenHelper::Ids().size(), 1u);
}

// ---------------------------------------------------------------- coin flight

class CoinTransitionTest : public TweenHelperTest {
protected:
  // Builds screen, panel, root and three coins, each under the one before, with the coins side by
  // side under the root. The offsets (10, 20) and (5, 5) put the root at (15, 25) in world space.
  // The target stands outside the screen, so it outlives the screen's destruction.
  void SetUp() override {
    TweenHelperTest::SetUp();
    screen = engine::CreateGameObject("Screen");
    panel = engine::CreateGameObject("Panel", screen->GetTransform());
    panel->GetTransform()->SetLocalPosition({10, 20, 0});
    root = engine::CreateGameObject("CoinRoot", panel->GetTransform());
    root->GetTransform()->SetLocalPosition({5, 5, 0});
    root->AddComponent<ScopeTransition>()->SetScope(root);
    coins = root->AddComponent<CoinTransition>();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* coin = engine::CreateGameObject("Coin" + std::to_string(i), root->GetTransform());
      coin->GetTransform()->SetLocalScale({});
      auto* move = coin->AddComponent<MoveTargetTransition>();
      // Delays of 0, 0.1 and 0.2 s with a flight of 0.3 s make the coins land at about 0.3, 0.4
      // and 0.5 s.
      move->SetOut({0.1f * static_cast<float>(i), 0.3f, engine::Ease::Linear});
    }
    sound = engine::CreateGameObject("Sound", root->GetTransform());
    sound->SetActive(false);
    coins->SetSound(sound);
    target = engine::CreateGameObject("CoinIcon");
    target->GetTransform()->SetPosition({300, 600, 0});
    Frame(); // the components start
  }

  engine::GameObject* screen = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* sound = nullptr;
  engine::GameObject* target = nullptr;
  CoinTransition* coins = nullptr;
};

TEST_F(CoinTransitionTest, CoinsFlyToTheTargetThenWaitHiddenUnderTheComponent) {
  coins->SetTarget(target);
  coins->Play();
  // For the flight the root hangs directly under the screen but keeps its world position, so the
  // coins do not jump when they start.
  EXPECT_EQ(root->GetTransform()->Parent(), screen->GetTransform());
  EXPECT_EQ(root->GetTransform()->Position(), (engine::Vec3{15, 25, 0}));
  EXPECT_TRUE(sound->ActiveSelf());
  ASSERT_EQ(coins->Transitions().size(), 3u);
  for (const auto& coin : coins->Transitions())
    EXPECT_EQ(coin->GetTransform()->LocalScale(), engine::Vec3::One());

  RunFor(0.3f);
  // The first coin, without a delay, has landed; the later ones are still on the way.
  EXPECT_EQ(root->GetTransform()->Parent(), screen->GetTransform());

  // 0.6 s in all, past the last landing at 0.5 s. Only then does the root go back under the panel,
  // with the coins shrunk and gathered at its position.
  RunFor(0.3f);
  EXPECT_EQ(root->GetTransform()->Parent(), panel->GetTransform());
  EXPECT_EQ(root->GetTransform()->Position(), (engine::Vec3{15, 25, 0}));
  for (const auto& coin : coins->Transitions()) {
    EXPECT_EQ(coin->GetTransform()->Parent(), root->GetTransform());
    EXPECT_EQ(coin->GetTransform()->Position(), root->GetTransform()->Position());
    EXPECT_EQ(coin->GetTransform()->LocalScale(), engine::Vec3{});
  }
}

TEST_F(CoinTransitionTest, CoinsHeadForTheTarget) {
  coins->SetTarget(target);
  coins->Play();
  RunFor(0.25f);
  // Mid-flight of the first coin: between the start and the icon.
  const engine::Vec3 mid = coins->Transitions()[0]->GetTransform()->Position();
  // At a linear pace the coin is roughly five sixths of the way from 15 to 300, well clear of both
  // strict bounds.
  EXPECT_GT(mid.x, 15.0f);
  EXPECT_LT(mid.x, 300.0f);
}

TEST_F(CoinTransitionTest, PlayWithoutATargetChangesNothing) {
  coins->Play();
  EXPECT_TRUE(coins->Transitions().empty());
  EXPECT_FALSE(sound->ActiveSelf());
  EXPECT_EQ(root->GetTransform()->Parent(), panel->GetTransform());
}

// Play has made the screen the root's parent, so destroying the screen hits the coins in
// mid-flight. The target must end up with no coin left under it.
TEST_F(CoinTransitionTest, AScreenDestroyedDuringTheFlightEndsItQuietly) {
  engine::LogCapture log;
  coins->SetTarget(target);
  coins->Play();
  RunFor(0.1f);
  engine::Destroy(screen);
  RunFor(1.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_TRUE(target->GetTransform()->ChildCount() == 0);
}

} // namespace
} // namespace screens
