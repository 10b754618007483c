/*
 * Runs the loading screens and the wipe transition on a bare engine, stepping 1/60 s frames and
 * measuring how long each takes to finish. A screen is given its fields, started with StartLoading
 * and told by EndLoading that the scene change is over; after that it removes itself. That removal
 * is seen through an engine::Ref to its object, which reads null once the object is destroyed.
 */
#include "game/scenes/LoadingScreens.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ServiceLocator.h"
#include "framework/context/BaseContext.h"
#include "framework/context/TransitionFxController.h"
#include "support/ProcessState.h"

namespace game {
namespace {

class TestContext : public framework::BaseContext {};

class LoadingScreensTest : public ::testing::Test {
protected:
  LoadingScreensTest() {
    scene = engine.Scenes().CreateScene("Scene");
    engine.Scenes().SetActiveScene(scene);
    context = scene->CreateGameObject("Context")->AddComponent<TestContext>();
  }
  // Seconds of 1/60 s frames until `done`, at most `limit` seconds.
  template <class F> float SecondsUntil(F done, float limit = 10) {
    // The condition is tested before each step, so one that already holds gives 0. Running out of
    // time returns about `limit`, which then fails the caller's comparison.
    int frames = 0;
    while (!done() && frames < limit * 60) {
      engine.Step(1.0f / 60.0f);
      ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
  }
  void Frames(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so that a product just under a whole number does not
    // lose one: 0.1 s is 6 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
      engine.Step(1.0f / 60.0f);
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  TestContext* context = nullptr;
  testsupport::ProcessState state_;
};

TEST_F(LoadingScreensTest, ImageScreenStaysForItsDurationOrUntilTheChangeEnds) {
  struct Case {
    float endAfter;
    float gone;
  };
  // The screen leaves at the later of the two moments. Ended at 0.5 s it stays for its full 2 s;
  // ended at 3 s it goes at once.
  for (const Case c : {Case{0.5f, 2.0f}, Case{3.0f, 3.0f}}) {
    engine::GameObject* object = scene->CreateGameObject("Loading");
    auto* bar = scene->CreateGameObject("Bar")->AddComponent<engine::ui::Image>();
    auto* screen = object->AddComponent<ImageLoadingScene>();
    screen->slider = engine::Ref<engine::ui::Image>(bar);
    screen->duration = 2.0f;
    engine::Ref<engine::GameObject> handle(object);
    screen->StartLoading(*context);
    Frames(c.endAfter);
    // In the second case the bar has run a second past its duration and must still not be
    // overfilled.
    EXPECT_LT(bar->FillAmount(), 1.0f + 1e-6f);
    screen->EndLoading();
    const float more = SecondsUntil([&] { return !handle.Get(); });
    EXPECT_NEAR(c.endAfter + more, c.gone, 0.1f) << "change ended after " << c.endAfter;
  }
}

TEST_F(LoadingScreensTest, FadeScreenStartsFromTheTemplateOpacityAndFadesOut) {
  engine::GameObject* object = scene->CreateGameObject("Loading");
  auto* group = scene->CreateGameObject("Content")->AddComponent<engine::ui::CanvasGroup>();
  group->SetAlpha(0.8f);
  engine::Ref<engine::GameObject> handle(object);
  object->SetActive(false); // fields come before the component wakes, as from a template
  auto* screen = object->AddComponent<FadeImageLoadingScene>();
  screen->bgImage = engine::Ref<engine::ui::CanvasGroup>(group);
  screen->fadeDuration = 1.0f;
  // Waking the component here, while the group is at 0.8, is what lets it remember that opacity;
  // the 0.1 set next must not replace it.
  object->SetActive(true);
  group->SetAlpha(0.1f); // left over from an earlier use
  screen->StartLoading(*context);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
  screen->EndLoading();
  EXPECT_NEAR(SecondsUntil([&] { return !handle.Get(); }), 1.0f, 0.1f);
  EXPECT_NEAR(group->Alpha(), 0.0f, 1e-3f);
}

TEST_F(LoadingScreensTest, WipeCoversThenSwitchesTheEffectOffHalfASecondLater) {
  // The wipe is never handed this controller, so it has to be in the scene before StartTransition.
  auto* effect = scene->CreateGameObject("Fx")->AddComponent<framework::TransitionFxController>();
  engine::GameObject* object = scene->CreateGameObject("Wipe");
  engine::Ref<engine::GameObject> handle(object);
  auto* wipe = object->AddComponent<WipeSceneTransition>();
  wipe->fadeMode = framework::FadeMode::FadeIn;
  wipe->duration = 1.0f;
  wipe->StartTransition();
  EXPECT_FLOAT_EQ(effect->TransitionProgress(), 0);
  EXPECT_TRUE(effect->IsTransitioning());
  EXPECT_NEAR(SecondsUntil([&] { return wipe->IsDone(); }), 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(effect->TransitionProgress(), 1);
  // Being done means the screen is covered, not that the effect is off. It stays on for another
  // half second.
  EXPECT_TRUE(effect->IsTransitioning());
  EXPECT_NEAR(SecondsUntil([&] { return !effect->IsTransitioning(); }), 0.5f, 0.05f);
  Frames(0.1f);
  EXPECT_EQ(handle.Get(), nullptr) << "back to the pool (destroyed without one)";
}

} // namespace
} // namespace game
