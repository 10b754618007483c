/*
 * Checks how scene transitions and loading screens start, finish and leave the screen, and how
 * load progress is reported. Prefabs are built in code, spawned through a pool service registered
 * for the test, started, and then stepped in fixed frames until a condition holds. Whether a
 * prefab was preloaded matters: a preloaded instance is parked in the pool when it finishes, while
 * one the pool does not track is destroyed. Small subclasses count calls to EndTransition, which
 * has to run once per finished run. Times are measured in game seconds, so the results do not
 * depend on how fast the machine is.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/templates/Template.h"
#include "engine/ui/Image.h"
#include "framework/ServiceLocator.h"
#include "framework/context/BaseContext.h"
#include "framework/pool/IPoolService.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/pool/PoolManager.h"
#include "framework/transitions/BaseSceneTransition.h"
#include "framework/transitions/FadeTransition.h"
#include "framework/transitions/LoadingSceneOperation.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "support/ProcessState.h"

namespace transitiontest {

using engine::Color;
using engine::GameObject;
using engine::LogCapture;
using engine::Ref;
using engine::Template;
using engine::TemplateRef;
using framework::BaseSceneTransition;
using framework::FadeMode;
using framework::FadeTransition;
using framework::IPoolService;
using framework::NullLoadingScene;
using framework::NullSceneTransition;
using framework::PoolManager;
using framework::ServiceLocator;

constexpr float kFrame = 1.0f / 60.0f;

// Counts EndTransition and lets the tests write IsDone.
class ProbeTransition final : public BaseSceneTransition {
public:
  using BaseSceneTransition::SetDone;
  int ends = 0;
  // Makes EndTransition set the flag again from inside itself, to test re-entry.
  bool setDoneInsideEnd = false;

protected:
  void EndTransition() override {
    ++ends;
    if (setDoneInsideEnd) SetDone(true);
  }
};

// Counts the call and then forwards it, so the fade's own ending, including its delayed return to
// the pool, still takes place.
class CountingFade final : public FadeTransition {
public:
  int ends = 0;

protected:
  void EndTransition() override {
    ++ends;
    FadeTransition::EndTransition();
  }
};

class TestContext final : public framework::BaseContext {};

class TransitionTest : public ::testing::Test {
protected:
  void SetUp() override { ServiceLocator::Register<IPoolService>(std::make_shared<framework::InternalPoolService>()); }

  IPoolService& Pool() { return *ServiceLocator::GetService<IPoolService>(); }
  void Frame() { engine_.Step(kFrame); }
  // An instance is parked when it is alive, inactive and not listed as handed out. The Ref turns
  // false once its object is destroyed, so a destroyed instance is not mistaken for a parked one.
  static bool InPool(const Ref<GameObject>& object) {
    return object && !object->ActiveSelf() && !PoolManager::Instance()->IsOut(*object);
  }
  // Game seconds until `done` holds, counted in whole frames; negative when it never does.
  template <class F> float SecondsUntil(F done, int limit = 200) {
    const double start = engine::Time::TimeSinceStart();
    // The condition is tested before stepping, so one that already holds gives 0. The default 200
    // frames come to about 3.3 game seconds, after which the result is -1; callers check for that
    // with ASSERT_GE against 0.
    for (int i = 0; i < limit; ++i) {
      if (done()) return static_cast<float>(engine::Time::TimeSinceStart() - start);
      Frame();
    }
    return -1;
  }

  // Builds a root with the fade and a child with the image, so the fade has to find its image
  // below its own object. The image starts at alpha 0.5, which is neither end of a fade, so a
  // start that failed to set alpha would be noticed.
  static TemplateRef FadeTemplate(FadeMode mode, float seconds) {
    return Template::FromBuilder("Fade", [mode, seconds](GameObject& root) {
      auto* fade = root.AddComponent<CountingFade>();
      fade->SetFadeMode(mode);
      fade->SetDuration(seconds);
      GameObject* cover = root.GetScene()->CreateGameObject("Cover", root.GetTransform());
      cover->AddComponent<engine::ui::Image>()->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    });
  }

  engine::Engine engine_;
  testsupport::ProcessState state_;
};

// ---------------------------------------------------------------- done flag

TEST_F(TransitionTest, EndTransitionRunsOnceEachTimeIsDoneTurnsOn) {
  ProbeTransition* probe = engine::CreateGameObject("Probe")->AddComponent<ProbeTransition>();
  struct Step {
    const char* name;
    void (*act)(ProbeTransition&);
    bool done;
    int ends;
  };
  // The steps run in order on one probe, so the counts add up. Setting a flag that is already on
  // ends nothing, a restart clears the flag without ending anything, and the next switch to on
  // counts again, from 2 to 3.
  const Step steps[] = {
      {"on", [](ProbeTransition& p) { p.SetDone(true); }, true, 1},
      {"on again", [](ProbeTransition& p) { p.SetDone(true); }, true, 1},
      {"off", [](ProbeTransition& p) { p.SetDone(false); }, false, 1},
      {"off again", [](ProbeTransition& p) { p.SetDone(false); }, false, 1},
      {"on after off", [](ProbeTransition& p) { p.SetDone(true); }, true, 2},
      {"restart", [](ProbeTransition& p) { p.StartTransition(); }, false, 2},
      {"on after restart", [](ProbeTransition& p) { p.SetDone(true); }, true, 3},
  };
  for (const Step& step : steps) {
    step.act(*probe);
    EXPECT_EQ(probe->IsDone(), step.done) << step.name;
    EXPECT_EQ(probe->ends, step.ends) << step.name;
  }
}

TEST_F(TransitionTest, SettingDoneFromInsideEndTransitionDoesNotEndItAgain) {
  ProbeTransition* probe = engine::CreateGameObject("Probe")->AddComponent<ProbeTransition>();
  // The flag must already be on when EndTransition runs. Otherwise the nested SetDone(true) would
  // see it change and end the transition again.
  probe->setDoneInsideEnd = true;
  probe->SetDone(true);
  EXPECT_EQ(probe->ends, 1);
  EXPECT_TRUE(probe->IsDone());
}

TEST_F(TransitionTest, AStartedTransitionSurvivesTheSceneLoad) {
  Ref<GameObject> object = engine::CreateGameObject("Probe");
  object->AddComponent<ProbeTransition>()->StartTransition();
  // Starting moves the object to the persistent scene, which is why unloading the active scene
  // below does not take it away.
  EXPECT_EQ(object->GetScene(), engine_.Scenes().PersistentScene());
  engine_.Scenes().UnloadScene(engine_.Scenes().ActiveScene());
  EXPECT_TRUE(object);
}

// ---------------------------------------------------------------- null transition

TEST_F(TransitionTest, TheNullTransitionIsDoneAtOnceAndBackInThePoolEveryStart) {
  const TemplateRef prefab =
      Template::FromBuilder("NullTransition", [](GameObject& root) { root.AddComponent<NullSceneTransition>(); });
  // Puts one tracked instance in the pool, so the spawns below reuse it and its ending parks it
  // instead of destroying it.
  Pool().Preload(prefab, 1);
  Ref<GameObject> first;
  for (int round = 0; round < 3; ++round) {
    auto* transition = Pool().Spawn<NullSceneTransition>(prefab);
    ASSERT_NE(transition, nullptr);
    Ref<GameObject> object = transition->Owner();
    if (round == 0) first = object;
    EXPECT_EQ(object, first) << "round " << round << ": the pooled instance is reused";
    transition->StartTransition();
    // Done and parked are both checked before a frame is stepped, so the whole run has to happen
    // inside StartTransition. The later rounds begin with an instance that has already finished
    // once.
    EXPECT_TRUE(transition->IsDone()) << "round " << round;
    EXPECT_TRUE(InPool(object)) << "round " << round;
    Frame();
    EXPECT_TRUE(transition->IsDone()) << "round " << round << ": still readable when the flow polls";
  }
}

TEST_F(TransitionTest, ANullTransitionThatNoPoolHandedOutIsDestroyed) {
  const TemplateRef prefab =
      Template::FromBuilder("NullTransition", [](GameObject& root) { root.AddComponent<NullSceneTransition>(); });
  // Nothing was preloaded for this prefab, so the ending has no pool to return the object to.
  auto* transition = Pool().Spawn<NullSceneTransition>(prefab);
  Ref<GameObject> object = transition->Owner();
  transition->StartTransition();
  // Read before the frame, while the raw pointer is still good. The destruction completes during
  // the frame, after which the Ref is false.
  EXPECT_TRUE(transition->IsDone());
  Frame();
  EXPECT_FALSE(object);
}

// ---------------------------------------------------------------- fade

TEST_F(TransitionTest, AFadeMovesAlphaAndProgressFromStartToEndAndEndsOnce) {
  struct Case {
    FadeMode mode;
    float from;
    float to;
  };
  const Case cases[] = {{FadeMode::FadeIn, 0, 1}, {FadeMode::FadeOut, 1, 0}};
  for (const Case& c : cases) {
    const TemplateRef prefab = FadeTemplate(c.mode, 0.25f);
    auto* fade = Pool().Spawn<CountingFade>(prefab);
    ASSERT_NE(fade, nullptr);
    engine::ui::Image* image = fade->GetImage();
    ASSERT_NE(image, nullptr);
    const std::string name = c.mode == FadeMode::FadeIn ? "FadeIn" : "FadeOut";

    fade->StartTransition();
    // The starting alpha and zero progress must be set by StartTransition itself, otherwise the
    // image would show its old alpha until the first frame.
    EXPECT_FLOAT_EQ(image->GetColor().a, c.from) << name;
    EXPECT_FLOAT_EQ(fade->Progress(), 0) << name;
    EXPECT_FALSE(fade->IsDone()) << name;

    std::vector<float> progress;
    // A fade of 0.25 seconds takes about 15 frames, so 40 is a bound that stops the loop if the
    // fade never finishes.
    for (int i = 0; i < 40 && !fade->IsDone(); ++i) {
      Frame();
      progress.push_back(fade->Progress());
      const float alpha = image->GetColor().a;
      // Progress is the distance alpha has moved from its start. At alpha 0.4 a fade in is at 0.4,
      // and a fade out is at |0.4 - 1| = 0.6.
      EXPECT_NEAR(fade->Progress(), std::fabs(alpha - c.from), 1e-5f) << name << " frame " << i;
    }
    ASSERT_TRUE(fade->IsDone()) << name;
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << name;
    EXPECT_GT(progress.size(), 2u) << name << ": it takes its time";
    EXPECT_FLOAT_EQ(fade->Progress(), 1) << name;
    EXPECT_FLOAT_EQ(image->GetColor().a, c.to) << name;
    const Color color = image->GetColor();
    // Alpha is replaced by 0.5 before comparing, so the check covers red, green and blue alone.
    EXPECT_EQ((Color{color.r, color.g, color.b, 0.5f}), Color(0.2f, 0.4f, 0.6f, 0.5f)) << name << ": colour kept";
    EXPECT_EQ(fade->ends, 1) << name;
  }
}

TEST_F(TransitionTest, AFadeGoesBackToThePoolHalfASecondAfterItIsDoneAndCanRunAgain) {
  const TemplateRef prefab = FadeTemplate(FadeMode::FadeIn, 0.1f);
  Pool().Preload(prefab, 1);
  auto* fade = Pool().Spawn<CountingFade>(prefab);
  Ref<GameObject> object = fade->Owner();
  fade->StartTransition();
  ASSERT_GE(SecondsUntil([&] { return fade->IsDone(); }), 0);

  const float parkedAfter = SecondsUntil([&] { return InPool(object); });
  // The wait is counted from the frame in which done was first seen. Whole frames can shift either
  // end, so 2.5 frames, about 0.04 seconds, are allowed around the half second.
  EXPECT_NEAR(parkedAfter, 0.5f, 2.5f * kFrame);
  EXPECT_EQ(fade->ends, 1);

  // Spawned again for the next change: a fresh start, a second single end.
  auto* again = Pool().Spawn<CountingFade>(prefab);
  ASSERT_EQ(again, fade);
  again->StartTransition();
  EXPECT_FALSE(again->IsDone());
  EXPECT_FLOAT_EQ(again->Progress(), 0);
  ASSERT_GE(SecondsUntil([&] { return again->IsDone(); }), 0);
  // The counter belongs to the reused component and is not reset by the pool, so one more ending
  // brings it to 2.
  EXPECT_EQ(again->ends, 2);
}

TEST_F(TransitionTest, RestartingADoneFadeKeepsItOutOfThePool) {
  const TemplateRef prefab = FadeTemplate(FadeMode::FadeOut, 0.1f);
  Pool().Preload(prefab, 1);
  auto* fade = Pool().Spawn<CountingFade>(prefab);
  Ref<GameObject> object = fade->Owner();
  fade->StartTransition();
  ASSERT_GE(SecondsUntil([&] { return fade->IsDone(); }), 0);
  // The wait above stops as soon as the fade is done, so its return to the pool is still pending
  // here. With a duration of 2 seconds, the 60 frames below cover 1 second: past the half-second
  // return, yet well before the second run could finish.
  fade->SetDuration(2);
  fade->StartTransition();
  for (int i = 0; i < 60; ++i)
    Frame();
  EXPECT_FALSE(InPool(object)) << "the first run's return was called off";
  EXPECT_FALSE(fade->IsDone());
}

TEST_F(TransitionTest, AnUnknownFadeModeIsRefusedAtStart) {
  // The value 7 is neither FadeIn nor FadeOut. The start must throw and must not count as a
  // finished run, so ends stays 0.
  auto* fade = Pool().Spawn<CountingFade>(FadeTemplate(static_cast<FadeMode>(7), 0.1f));
  EXPECT_THROW(fade->StartTransition(), std::out_of_range);
  EXPECT_EQ(fade->ends, 0);
}

TEST_F(TransitionTest, AFadeWithoutAnImageEndsAtOnceSoTheSceneChangeGoesOn) {
  auto* fade = engine::CreateGameObject("Bare")->AddComponent<CountingFade>();
  LogCapture log;
  fade->StartTransition();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Fade image not found on Bare"));
  // No frame has been stepped: the missing image is logged and the run is completed within
  // StartTransition, so whoever waits for IsDone is not left waiting.
  EXPECT_TRUE(fade->IsDone());
  EXPECT_FLOAT_EQ(fade->Progress(), 1);
  EXPECT_EQ(fade->ends, 1);
}

// ---------------------------------------------------------------- loading screens

TEST_F(TransitionTest, TheNullLoadingSceneGoesBackToThePoolATenthOfASecondAfterItEnds) {
  const TemplateRef prefab =
      Template::FromBuilder("NullLoading", [](GameObject& root) { root.AddComponent<NullLoadingScene>(); });
  Pool().Preload(prefab, 1);
  TestContext* context = engine::CreateGameObject("Context")->AddComponent<TestContext>();

  for (int round = 0; round < 2; ++round) {
    auto* loading = Pool().Spawn<NullLoadingScene>(prefab);
    ASSERT_NE(loading, nullptr);
    Ref<GameObject> object = loading->Owner();
    loading->StartLoading(*context);
    // Reports progress up to 1 to show that full progress alone does not put the screen away; that
    // takes EndLoading.
    for (float p : {0.05f, 0.5f, 1.0f})
      loading->LoadingProgress(p);
    Frame();
    EXPECT_FALSE(InPool(object)) << "round " << round << ": shown until it ends";

    loading->EndLoading();
    // EndLoading starts the delay and does not park the object on the spot. The wait measured next
    // must come to 0.1 seconds, give or take 2.5 frames.
    EXPECT_FALSE(InPool(object)) << "round " << round;
    const float parkedAfter = SecondsUntil([&] { return InPool(object); });
    EXPECT_NEAR(parkedAfter, 0.1f, 2.5f * kFrame) << "round " << round;
  }
}

TEST_F(TransitionTest, ALoadingSceneSurvivesTheSceneLoadFromTheMomentItIsMade) {
  Ref<GameObject> object = engine::CreateGameObject("Loading");
  object->AddComponent<NullLoadingScene>();
  // Adding the component is enough to move the object to the persistent scene; StartLoading is not
  // called in this test.
  EXPECT_EQ(object->GetScene(), engine_.Scenes().PersistentScene());
  engine_.Scenes().UnloadScene(engine_.Scenes().ActiveScene());
  EXPECT_TRUE(object);
}

// ---------------------------------------------------------------- loading operation

class FixedOperation final : public framework::IAsyncOperation {
public:
  // Progress and done are set independently, so a test can show that neither is worked out from
  // the other.
  FixedOperation(float progress, bool done) : progress_(progress), done_(done) {}
  float Progress() const override { return progress_; }
  bool IsDone() const override { return done_; }

private:
  float progress_;
  bool done_;
};

TEST(LoadingSceneOperationTest, ReportsTheOperationShiftedByATenth) {
  struct Case {
    float progress;
    bool done;
  };
  // The shift turns 0, 0.5 and 0.9 into 0.1, 0.6 and 1.0, so an operation that stops at 0.9 is
  // reported as full. The done flag is passed through as it is.
  for (const Case c : {Case{0, false}, Case{0.5f, false}, Case{0.9f, true}}) {
    const framework::LoadingSceneOperation operation(std::make_shared<FixedOperation>(c.progress, c.done));
    EXPECT_FLOAT_EQ(operation.Progress(), c.progress + 0.1f);
    EXPECT_EQ(operation.IsDone(), c.done);
  }
  const auto& none = framework::LoadingSceneOperation::NullOperation();
  // The null operation reports 0.1, the same as a wrapped operation at zero, and is done all the
  // same. Code that waits has to ask IsDone and not compare progress with 1.
  EXPECT_FLOAT_EQ(none.Progress(), 0.1f);
  EXPECT_TRUE(none.IsDone()) << "nothing to wait for";
}

} // namespace transitiontest
