/*
 * Checks a set of small screen helpers that do not depend on each other: a wobble, a position
 * clamp, localized picture paths, image adjustments and a wipe effect. The tests build bare
 * objects in an engine owned by the fixture, step it in frames of a sixtieth of a second and read
 * the state back. The clamp and the wipe run over tables of cases, through fixtures that derive
 * from the common one.
 */
#include "screens/common/ScreenHelpers.h"

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/localization/Language.h"
#include "screens/common/Shake.h"
#include "screens/common/WipeTransition.h"
#include "support/ProcessState.h"

namespace screens {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ScreenHelpersTest : public ::testing::Test {
protected:
  void Frame() { engine_.Step(kFrame); }
  void RunFor(float seconds) {
    // Rounds to the nearest frame instead of cutting off, so 0.3 seconds gives 18 frames even if
    // the division lands just below that.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
      Frame();
  }

  engine::Engine engine_;
  testsupport::ProcessState state_;
};

// ---------------------------------------------------------------- wobble

TEST_F(ScreenHelpersTest, AWobbleSwingsWithinItsAngleAndStartsAtMinusTheAngle) {
  auto* shake = engine::CreateGameObject("VideoButton")->AddComponent<Shake>();
  shake->Set(15, 0.1f, engine::Ease::Linear, 2);
  shake->DoShake();
  // Euler angles read back from 0 to 360, so minus 15 degrees appears as 345. It is checked before
  // any frame, so DoShake() itself has to set the starting angle.
  EXPECT_FLOAT_EQ(shake->GetTransform()->LocalEulerAngles().z, 345.0f);
  float lowest = 0;
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    Frame();
    // Turns the reading back into a signed angle, 345 into -15, so that the lowest and highest
    // values can be compared around zero.
    const float z = engine::math::DeltaAngle(0, shake->GetTransform()->LocalEulerAngles().z);
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
  }
  // The angle is seen only once a frame and a frame may miss the exact turning point, hence the
  // half degree of tolerance.
  EXPECT_NEAR(lowest, -15.0f, 0.5f);
  EXPECT_NEAR(highest, 15.0f, 0.5f);
  // Endless: still running long after.
  RunFor(5);
  EXPECT_TRUE(engine::TweenManager::IsTweening(engine::TweenTarget(shake->Owner())));
}

TEST_F(ScreenHelpersTest, ASecondWobbleReplacesTheFirst) {
  auto* shake = engine::CreateGameObject("VideoButton")->AddComponent<Shake>();
  shake->DoShake();
  RunFor(0.3f);
  shake->DoShake();
  Frame();
  // Counts the tweens of the whole manager, so 1 means the first wobble was stopped and not merely
  // joined by the second.
  EXPECT_EQ(engine::TweenManager::ActiveCount(), 1u);
  EXPECT_TRUE(engine::TweenManager::IsTweening(engine::TweenTarget(shake->Owner())));
}

TEST_F(ScreenHelpersTest, AWobbleStopsWithItsObject) {
  engine::LogCapture log;
  auto* shake = engine::CreateGameObject("VideoButton")->AddComponent<Shake>();
  shake->DoShake();
  RunFor(0.2f);
  engine::Destroy(shake->Owner());
  // Keeps stepping after the object is destroyed, so a tween left behind would run against a
  // missing target and show up in the count or the log.
  RunFor(0.5f);
  EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// ---------------------------------------------------------------- bounds

struct BoundCase {
  const char* name;
  engine::Vec3 position;
  engine::Vec3 expected;
};

class BoundPositionTest : public ScreenHelpersTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(BoundPositionTest, AfterTheFrameTheObjectIsInsideTheBounds) {
  engine::GameObject* parent = engine::CreateGameObject("Parent");
  // The offset parent tells world from local coordinates. Clamping the local x to 5 would leave
  // the object at world x 6, while the cases expect 5.
  parent->GetTransform()->SetPosition({1, 1, 0});
  auto* bound = engine::CreateGameObject("Dragged", parent->GetTransform())->AddComponent<BoundPosition>();
  // The order is lowest x, highest x, lowest y, highest y, as the cases below show.
  bound->SetBounds({-5, 5, -2, 8});
  bound->GetTransform()->SetPosition(GetParam().position);
  // The position is corrected during the frame and not when it is set, so the check has to come
  // after a step.
  Frame();
  EXPECT_EQ(bound->GetTransform()->Position(), GetParam().expected);
}

// Only x and y are limited and z passes through: (-9, -9, -4) ends at (-5, -2, -4).
INSTANTIATE_TEST_SUITE_P(Bounds, BoundPositionTest,
                         ::testing::Values(BoundCase{"Inside", {1, 2, 3}, {1, 2, 3}},
                                           BoundCase{"BeyondXHigh", {9, 2, 3}, {5, 2, 3}},
                                           BoundCase{"BelowXLow", {-9, 2, 0}, {-5, 2, 0}},
                                           BoundCase{"AboveYHigh", {0, 20, 0}, {0, 8, 0}},
                                           BoundCase{"BelowBoth", {-9, -9, -4}, {-5, -2, -4}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pictures

TEST_F(ScreenHelpersTest, PicturePathsCarryTheLanguageAndOnlyTheGamesLanguages) {
  using framework::Language;
  // Each picture has its own path with the language folder in the middle of it, so the part before
  // the language differs between pictures, as with Free below.
  EXPECT_EQ(LocalizationPathUI::Path(LocalizationPathUI::TapToStart, Language::French),
            "Objects/SelectLanguage/UI/French/Home/TapToStart");
  EXPECT_EQ(LocalizationPathUI::Path(LocalizationPathUI::Free, Language::Vietnamese),
            "Objects/SelectLanguage/Defeat/Vietnamese/Free");
  // A language without pictures of its own falls back to the English folder, and so does a value
  // outside the enum such as 999.
  EXPECT_EQ(LocalizationPathUI::Path(LocalizationPathUI::On, Language::German),
            "Objects/SelectLanguage/UI/English/Settings/On");
  EXPECT_EQ(LocalizationPathUI::Path(LocalizationPathUI::Off, static_cast<Language>(999)),
            "Objects/SelectLanguage/UI/English/Settings/Off");
}

TEST_F(ScreenHelpersTest, SetNativeCenterPutsTheSpriteAtItsSizeInTheMiddle) {
  engine::Renderer renderer(engine_, std::make_unique<engine::NullRenderBackend>());
  engine::GameObject* canvas = engine::CreateGameObject("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::GameObject* object = engine::CreateGameObject("Picture", canvas->GetTransform());
  auto* image = object->AddComponent<engine::ui::Image>();
  auto* rect = object->GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // Anchors, offset and scale all start away from the values expected below, so each check proves
  // that the call reset it.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetAnchoredPosition({40, -30});
  object->GetTransform()->SetLocalScale({2, 2, 2});

  ImageExtension::SetNativeCenter(image, "Sprites/Mock");
  ASSERT_NE(image->GetSprite(), nullptr);
  // 32 pixels at 32 a unit, drawn at the UI's 100 a unit.
  EXPECT_EQ(rect->SizeDelta(), (engine::Vec2{100, 100}));
  EXPECT_EQ(rect->AnchorMin(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(rect->AnchorMax(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{0, 0}));
  EXPECT_EQ(object->GetTransform()->LocalScale(), engine::Vec3::One());

  // A path without a sprite leaves the image without one.
  ImageExtension::SetNativeCenter(image, "Objects/SelectLanguage/UI/English/Home/Nothing");
  EXPECT_EQ(image->GetSprite(), nullptr);
}

TEST_F(ScreenHelpersTest, SetAlphaKeepsTheColour) {
  auto* image = engine::CreateGameObject("Picture")->AddComponent<engine::ui::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  ImageExtension::SetAlpha(image, 0.25f);
  EXPECT_EQ(image->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
  // A null image has to be accepted; the test passes here simply by getting through the call.
  ImageExtension::SetAlpha(nullptr, 0.5f);
}

// ---------------------------------------------------------------- wipe

struct WipeCase {
  const char* name;
  WipeMode mode;
  // The effect's cutoff right after the start and the one it runs towards: Out goes from 0 to 1,
  // In from 1 to 0.
  float start;
  float end;
};

class WipeTransitionTest : public ScreenHelpersTest, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(WipeTransitionTest, WipesThenIsDoneAndGoesBackToThePool) {
  const WipeCase& c = GetParam();
  engine::GameObject* object = engine::CreateGameObject("Wipe");
  auto* effect = object->AddComponent<engine::ScreenTransitionEffect>();
  auto* wipe = object->AddComponent<WipeTransition>();
  wipe->SetWipeMode(c.mode);
  wipe->SetDuration(0.5f);
  // Turns false once the object is destroyed, so the end of the wipe can be checked without
  // touching the raw pointers.
  engine::Ref<engine::GameObject> ref(object);

  wipe->StartTransition();
  EXPECT_EQ(effect->GetMode(), engine::ScreenTransitionEffect::Mode::Wipe);
  // Checked before the first frame, so the effect never shows a frame with a cutoff left from
  // earlier use.
  EXPECT_FLOAT_EQ(effect->Cutoff(), c.start);
  EXPECT_FALSE(wipe->IsDone());
  // 15 of the 30 frames that half a second takes, so the wipe has to be between its ends.
  RunFor(0.25f);
  EXPECT_GT(wipe->Progress(), 0.0f);
  EXPECT_LT(wipe->Progress(), 1.0f);
  EXPECT_FALSE(wipe->IsDone());
  // Now 27 of the 30 frames have run. The cutoff is close to its end but not on it, which is why
  // it is compared within 0.1 and the wipe is still not done.
  RunFor(0.2f);
  EXPECT_NEAR(effect->Cutoff(), c.end, 0.1f);
  EXPECT_FALSE(wipe->IsDone());
  // Done in the frame the wipe ends, and handed back at its end (without a pool
  // service that means destroyed).
  RunFor(0.1f);
  // `wipe` and `effect` went with the object, so only the reference may be read from here on.
  EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Modes, WipeTransitionTest,
                         ::testing::Values(WipeCase{"Out", WipeMode::Out, 0, 1}, WipeCase{"In", WipeMode::In, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenHelpersTest, AWipeWithoutItsEffectEndsAtOnce) {
  engine::LogCapture log;
  auto* wipe = engine::CreateGameObject("Wipe")->AddComponent<WipeTransition>();
  wipe->StartTransition();
  // With no effect to animate, the wipe reports itself done at once, so whoever waits for IsDone()
  // is not held up forever.
  EXPECT_TRUE(wipe->IsDone());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Wipe effect not found"));
}

} // namespace
} // namespace screens
