/*
 * Checks how a gold counter follows a currency repository. SetUp wires a context, a controller and
 * a scene presenter on bare objects, puts gold in the repository and creates the counter on top. A
 * test then changes the gold, steps the engine and reads the text back. While the counter is
 * shown, a change moves LastValue() to the new total at once, and the text catches up over the
 * following frames.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/context/BaseContext.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/pool/IPoolService.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/utils/InvariantNumber.h"
#include "game/currency/Currency.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/ResourcePresenter.h"
#include "support/ProcessState.h"

namespace screens {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TestContext final : public framework::BaseContext {};
class TestController final : public framework::BaseSceneController<TestContext> {
public:
  // Nothing is requested, so the controller can be entered without any assets.
  void RequestAssets() override {}
};
class TestScenePresenter final : public framework::BaseScenePresenter<TestController> {};

class ResourceCounterTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
    RegisterCommonScreenComponents();
    framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    context = engine::CreateGameObject("Context")->AddComponent<TestContext>();
    engine::GameObject* root = engine::CreateGameObject("ScenePresenter");
    root->AddComponent<engine::ui::Canvas>();
    controller = root->AddComponent<TestController>();
    scenePresenter = root->AddComponent<TestScenePresenter>();
    // Linked before Initialize() and Enter(), so the controller already has its scene presenter
    // when they run.
    controller->SetScenePresenter(scenePresenter);
    controller->Initialize(*context);
    controller->Enter();

    currencies.AddCurrency(std::make_unique<game::Currency>("Gold", game::CurrencyType::Gold, 1e9f));
    // The counter shows whole gold rounded up: 99.2 appears as 100, where truncating or rounding
    // to the nearest would give 99. The other totals follow the same way, such as 149.2 as 150 and
    // 39.2 as 40.
    currencies.SetAmount(game::CurrencyType::Gold, 99.2f);
    presenter = ResourcePresenter::Create(*scenePresenter, currencies);
    ASSERT_NE(presenter, nullptr);
    ASSERT_NE(presenter->View(), nullptr);
  }
  void Frame() { engine_.Step(kFrame); }
  void RunFor(float seconds) {
    // Adding one half rounds to the nearest frame, so a quotient just under a whole number does
    // not lose one: 0.25 seconds is 15 frames and 0.4 is 24.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
      Frame();
  }
  std::string Shown() const { return presenter->View()->CoinText()->GetText(); }
  int ShownValue() const {
    int value = 0;
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. Text that is
    // not a number fails the test and is printed.
    EXPECT_TRUE(framework::InvariantNumber::TryParse(Shown(), value)) << Shown();
    return value;
  }

  // Declared first, so it exists before SetUp creates objects and is destroyed after the presenter
  // and the repository.
  engine::Engine engine_;
  TestContext* context = nullptr;
  TestController* controller = nullptr;
  TestScenePresenter* scenePresenter = nullptr;
  game::CurrencyRepository currencies;
  std::shared_ptr<ResourcePresenter> presenter;
  testsupport::ProcessState state_;
};

TEST_F(ResourceCounterTest, ShowingDisplaysTheWholeGoldAtOnce) {
  presenter->Show();
  EXPECT_EQ(Shown(), "100");
  EXPECT_EQ(presenter->LastValue(), 100);
  EXPECT_NE(presenter->GetCoinGameObject(), nullptr);
}

TEST_F(ResourceCounterTest, AChangeCountsToTheNewTotal) {
  presenter->Show();
  currencies.Source(game::CurrencyType::Gold, 50, true);
  EXPECT_EQ(presenter->LastValue(), 150);
  EXPECT_EQ(Shown(), "100"); // the count starts with the next frame
  // After 15 frames the count has to be under way, and after 39 in all it has to have ended on the
  // total.
  RunFor(0.25f);
  EXPECT_GT(ShownValue(), 100);
  RunFor(0.4f);
  EXPECT_EQ(Shown(), "150");
}

TEST_F(ResourceCounterTest, SpendingCountsDown) {
  presenter->Show();
  currencies.Sink(game::CurrencyType::Gold, 60);
  std::vector<int> seen;
  for (int i = 0; i < 40; ++i) {
    Frame();
    seen.push_back(ShownValue());
  }
  EXPECT_EQ(seen.back(), 40);
  // Down to a tenth below the end (36), then up to it.
  const auto lowest = std::min_element(seen.begin(), seen.end());
  EXPECT_EQ(*lowest, 36);
  // Equal neighbours are allowed, because the whole number shown may stay the same from one frame
  // to the next. The order is checked only up to the first lowest value, as the text rises again
  // after it.
  EXPECT_TRUE(std::is_sorted(seen.begin(), lowest, std::greater<>()));
}

TEST_F(ResourceCounterTest, ASecondChangeStopsTheFirstCountAndStartsFromTheFirstChangesValue) {
  presenter->Show();
  currencies.Source(game::CurrencyType::Gold, 100, true); // to 200
  RunFor(0.1f);
  const int midway = ShownValue();
  // Makes sure the first count is still running; otherwise the second change would have nothing to
  // stop.
  ASSERT_LT(midway, 200);
  currencies.Source(game::CurrencyType::Gold, 100, true); // to 300
  Frame();
  // Not from what the first count was showing.
  EXPECT_GE(ShownValue(), 200);
  RunFor(0.6f);
  EXPECT_EQ(Shown(), "300");
  // A first count that was still alive would write its own values over the 300 in this stretch.
  RunFor(0.5f);
  EXPECT_EQ(Shown(), "300");
}

TEST_F(ResourceCounterTest, ChangesWhileHiddenAreNotShownAndTheNextShowStartsFromTheTotal) {
  presenter->Show();
  presenter->Hide();
  currencies.Source(game::CurrencyType::Gold, 25, true);
  RunFor(0.6f);
  EXPECT_EQ(Shown(), "100");
  // A hidden counter does not record the change either. The next Show() reads the repository
  // again: 124.2 appears as 125.
  EXPECT_EQ(presenter->LastValue(), 100);
  presenter->Show();
  EXPECT_EQ(Shown(), "125");
}

TEST_F(ResourceCounterTest, APresenterGoneWithoutAHideIsNotCalled) {
  presenter->Show();
  // The counter leaves the scene presenter and the fixture drops its own reference, with no Hide()
  // before that to end its listening. The change below must then pass without an error in the log.
  scenePresenter->RemoveViewPresenter(*presenter);
  presenter.reset();
  engine::LogCapture log;
  currencies.Source(game::CurrencyType::Gold, 25, true);
  RunFor(0.6f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ResourceCounterTest, WithoutGoldTheCounterLogsAndShowsNothing) {
  game::CurrencyRepository empty;
  // Built by hand so it can borrow the existing view while reading a repository without gold. It
  // is initialized before the capture starts, so the logged error has to come from Show().
  auto bare = std::make_shared<ResourcePresenter>(*scenePresenter, presenter->View()->Owner()->GetTransform(), empty);
  bare->Inititalize();
  engine::LogCapture log;
  bare->Show();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no gold"));
}

} // namespace
} // namespace screens
