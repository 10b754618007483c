#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/vibration/StandInVibrationSdk.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/ServiceLocator.h"
#include "services/vibration/EventVibration.h"
#include "services/vibration/VibrationSimple.h"

using namespace services;
using engine::sdk::SdkJournal;
using engine::sdk::StandInVibrationSdk;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class VibrationServiceTest : public ::testing::Test {
protected:
  // The locator outlives the fixture, so a service left in it would be found by the next test,
  // including the one that needs none.
  void TearDown() override { framework::ServiceLocator::Clear(); }
  // The plug-in calls since the last look.
  std::vector<std::string> Calls() {
    std::vector<std::string> names;
    for (const auto& e : journal_.Since(seen_))
      names.push_back(e.name);
    seen_ = journal_.LastSequence();
    return names;
  }

  SdkJournal journal_;
  std::shared_ptr<StandInVibrationSdk> plugin_ =
      std::make_shared<StandInVibrationSdk>(engine::sdk::VibrationSdkOptions{}, journal_);
  std::uint64_t seen_ = 0;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(VibrationServiceTest, ItInitializesThePlugInOnceAndStartsEnabled) {
  VibrationSimple vibration(plugin_);
  EXPECT_TRUE(plugin_->Initialized());
  EXPECT_TRUE(vibration.IsEnabled());
  EXPECT_EQ(Calls(), Names{"Init"});

  vibration.Play(300);
  vibration.PlayLoopDefault();
  vibration.PlayLoopStrong();
  vibration.PlayLoopWeak();
  EXPECT_EQ(Calls(), (Names{"Vibrate", "VibrateDefault", "VibratePeek", "VibratePop"}));
  // Of() reads the whole journal whatever seen_ is; entry 0 is Init, so entry 1 is the Vibrate
  // call.
  EXPECT_EQ(journal_.Of("vibration")[1].payload["ms"], 300);
}

TEST_F(VibrationServiceTest, DisabledItStaysSilentButStillStopsAndAnswers) {
  VibrationSimple vibration(plugin_);
  Calls();
  vibration.Disable();
  // A second Disable has to leave the service disabled, not switch it back on.
  vibration.Disable();
  vibration.Play(300);
  vibration.PlayLoopDefault();
  vibration.PlayLoopStrong();
  vibration.PlayLoopWeak();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(vibration.HasVibrator());
  vibration.Stop();
  // Being disabled silences only the play calls; the query and the cancel still reach the plug-in.
  EXPECT_EQ(Calls(), (Names{"HasVibrator", "Cancel"}));

  vibration.Enable();
  vibration.Enable();
  vibration.PlayLoopWeak();
  EXPECT_EQ(Calls(), Names{"VibratePop"});
}

TEST_F(VibrationServiceTest, AButtonWithEventVibrationVibratesOnEveryClick) {
  engine::Engine engine;
  auto vibration = std::make_shared<VibrationSimple>(plugin_);
  framework::ServiceLocator::Register<IVibrationService>(vibration);
  auto* scene = engine.Scenes().ActiveScene();

  auto* plain = scene->CreateGameObject("Plain");
  auto* plainButton = plain->AddComponent<engine::ui::Button>();
  plain->AddComponent<EventVibration>();

  auto* custom = scene->CreateGameObject("Custom");
  auto* customButton = custom->AddComponent<engine::ui::Button>();
  auto* customVibration = custom->AddComponent<EventVibration>();
  // Above 2147483647, the largest 32-bit int, so a narrower field would not keep it.
  nlohmann::json fields = {{"timeMs", 5000000000LL}};
  engine::ComponentFields reader(fields, custom, "test");
  EventVibration::ReadFields(*customVibration, reader);
  EXPECT_EQ(customVibration->timeMs, 5000000000LL) << "a 64-bit length";

  engine.Step(kFrame); // Start looks the service up
  Calls();
  plainButton->onClick.Invoke();
  customButton->onClick.Invoke();
  const auto calls = journal_.Of("vibration");
  // Guards the index below, which needs at least two entries; the two clicks are the last ones in
  // the journal.
  ASSERT_EQ(Calls(), (Names{"Vibrate", "Vibrate"}));
  EXPECT_EQ(calls[calls.size() - 2].payload["requestedMs"], 1000) << "the length when none was set";
  EXPECT_EQ(calls.back().payload["requestedMs"], 5000000000LL);

  // The component already holds the service, so disabling it takes effect on the next click
  // without another lookup.
  vibration->Disable();
  plainButton->onClick.Invoke();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(VibrationServiceTest, AToggleWithEventVibrationVibratesWhenSwitchedOnOnly) {
  engine::Engine engine;
  framework::ServiceLocator::Register<IVibrationService>(std::make_shared<VibrationSimple>(plugin_));
  auto* object = engine.Scenes().ActiveScene()->CreateGameObject("Both");
  auto* toggle = object->AddComponent<engine::ui::Toggle>();
  auto* button = object->AddComponent<engine::ui::Button>();
  // One component serves both controls on the object.
  object->AddComponent<EventVibration>();
  engine.Step(kFrame);
  Calls();
  toggle->SetIsOn(true);
  EXPECT_EQ(Calls(), Names{"Vibrate"});
  toggle->SetIsOn(true); // no change, no event
  toggle->SetIsOn(false);
  // Changes the state from off to on, but without the event that the component listens to.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(Calls().empty());
  button->onClick.Invoke();
  EXPECT_EQ(Calls(), Names{"Vibrate"}) << "the button of the same object too";
}

TEST_F(VibrationServiceTest, WithoutARegisteredServiceAClickDoesNothing) {
  engine::Engine engine;
  auto* object = engine.Scenes().ActiveScene()->CreateGameObject("Button");
  auto* button = object->AddComponent<engine::ui::Button>();
  object->AddComponent<EventVibration>();
  engine.Step(kFrame);
  button->onClick.Invoke();
  // Not even Init is recorded, because the plug-in is initialized by VibrationSimple and this test
  // creates none.
  EXPECT_TRUE(journal_.Empty());
}
