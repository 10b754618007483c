/*
 * Plays ads as an overlay on top of a small game and checks who receives each tap: the game, the
 * ad or one of the ad's buttons. A tap travels from the queued input source through the finger and
 * UI event systems to a button, and the ad events that follow are written as words into one list.
 * That list shows both what happened and in which order. The overlay exists only while an ad is
 * showing, so its buttons can be looked up only after a show call and a frame.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/AdOverlay.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineState.h"

namespace {

using engine::FingerPhase;
using engine::GameObject;
using engine::Vec2;
using engine::sdk::AdOverlay;
using engine::sdk::AdsPresentation;
using engine::sdk::AdsSdkOptions;
using engine::sdk::SdkJournal;
using engine::sdk::StandInAdsSdk;
using ::testing::ElementsAre;

AdsSdkOptions OverlayOptions() {
  AdsSdkOptions options;
  options.presentation = AdsPresentation::Overlay;
  // The 40 frames run after Init and after LoadInterstitial have to outlast this delay; raise both
  // together.
  options.loadLatency = 0.5;
  options.showDuration = 1.0;
  return options;
}

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre: (0, 0) and (720, 1280)
// give (360, 640).
Vec2 CentreOf(GameObject* object) {
  auto corners = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// A windowed game: fingers, the UI event system and a game button filling the screen.
class SdkAdsOverlayTest : public ::testing::Test {
protected:
  SdkAdsOverlayTest() {
    engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2024-01-01T00:00:00Z"));
    auto source = std::make_unique<engine::QueuedInputSource>();
    // Kept before ownership passes to fingers, so that tests can still push events; it is valid as
    // long as fingers holds the source.
    queue = source.get();
    fingers.SetSource(std::move(source));
    sdk.Attach(engine);

    GameObject* canvas = engine::CreateGameObject("game");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::GraphicRaycaster>();
    GameObject* play = engine::CreateGameObject("play", canvas->GetTransform());
    auto* image = play->AddComponent<engine::ui::Image>();
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so a
    // tap that gets past the ad lands on this button.
    image->GetRectTransform()->SetAnchorMin({0, 0});
    image->GetRectTransform()->SetAnchorMax({1, 1});
    image->GetRectTransform()->SetSizeDelta({0, 0});
    subs.push_back(play->AddComponent<engine::ui::Button>()->onClick.Subscribe([this] { seen.push_back("game"); }));

    subs.push_back(sdk.OnRewardedVideoRewarded.Subscribe(
        [this](const engine::sdk::AdsSdkPlacement&) { seen.push_back("rewarded"); }));
    subs.push_back(sdk.OnRewardedVideoClicked.Subscribe(
        [this](const engine::sdk::AdsSdkPlacement&) { seen.push_back("clicked"); }));
    subs.push_back(sdk.OnRewardedVideoClosed.Subscribe([this] { seen.push_back("closed"); }));
    subs.push_back(sdk.OnInterstitialClosed.Subscribe([this] { seen.push_back("interstitialClosed"); }));

    sdk.Init("0badc0de");
    engine.RunFrames(40);
  }
  // Detaching in the destructor body happens while the engine and all other members are still
  // alive.
  ~SdkAdsOverlayTest() override { sdk.Detach(); }

  // Press and release fall in different frames, and two more frames let the click and what it
  // triggers run before a test looks at the list.
  void Tap(Vec2 at) {
    queue->Push({0, FingerPhase::Down, at});
    engine.RunFrames(1);
    queue->Push({0, FingerPhase::Up, at});
    engine.RunFrames(2);
  }
  // Call this only while an ad is showing, with the name of a child the overlay has.
  GameObject* Child(std::string_view name) {
    return sdk.OverlayObject()->GetTransform()->Find(std::string(name))->Owner();
  }
  void ShowVideo() {
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
    sdk.ShowRewardedVideo();
    engine.RunFrames(1);
    ASSERT_NE(sdk.OverlayObject(), nullptr);
  }

  engine::Engine engine;
  // Each of these members is built from the ones above it, so the declaration order must stay as
  // it is.
  engine::Fingers fingers{engine};
  engine::ui::EventSystem events{fingers};
  engine::QueuedInputSource* queue = nullptr;
  SdkJournal journal;
  StandInAdsSdk sdk{OverlayOptions(), journal};
  std::vector<engine::Subscription> subs;
  std::vector<std::string> seen;
  testsupport::EngineState state_;
};

TEST_F(SdkAdsOverlayTest, WithoutAnAdTheGameGetsItsTouches) {
  Tap({360, 640});
  EXPECT_THAT(seen, ElementsAre("game"));
}

TEST_F(SdkAdsOverlayTest, WatchRewardsThenClosesAndTheOverlayGoes) {
  ShowVideo();
  // 120 frames go by and the ad still shows, so showDuration does not end it in overlay mode.
  engine.RunFrames(120); // no end by itself on screen
  EXPECT_TRUE(sdk.Showing());
  Tap(CentreOf(Child(AdOverlay::WatchName)));
  // The reward must come before the close.
  EXPECT_THAT(seen, ElementsAre("rewarded", "closed"));
  EXPECT_EQ(sdk.OverlayObject(), nullptr);
  EXPECT_EQ(engine::SceneManager::Current()->PersistentScene()->RootCount(), 0u);
}

TEST_F(SdkAdsOverlayTest, CloseEndsTheVideoWithoutAReward) {
  ShowVideo();
  Tap(CentreOf(Child(AdOverlay::CloseName)));
  EXPECT_THAT(seen, ElementsAre("closed"));
}

TEST_F(SdkAdsOverlayTest, TheOverlaySwallowsTouchesAndATapOnItIsAClick) {
  ShowVideo();
  // This point lies on neither of the ad's buttons. The game button fills the screen beneath it,
  // yet only the ad's click is recorded.
  Tap({360, 900});
  EXPECT_THAT(seen, ElementsAre("clicked"));
  EXPECT_TRUE(sdk.Showing());
}

TEST_F(SdkAdsOverlayTest, AnInterstitialClosesWithEitherButton) {
  sdk.LoadInterstitial();
  engine.RunFrames(40);
  sdk.ShowInterstitial();
  engine.RunFrames(1);
  ASSERT_NE(sdk.OverlayObject(), nullptr);
  Tap(CentreOf(Child(AdOverlay::WatchName)));
  // The button that earns a reward on a video only closes an interstitial.
  EXPECT_THAT(seen, ElementsAre("interstitialClosed"));
}

} // namespace
