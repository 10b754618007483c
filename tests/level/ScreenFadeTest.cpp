/*
 * Runs screen fades on a level stepped by hand and checks how dark the overlay is, how long each
 * fade takes and how the fade's task ends. Execute puts a pooled overlay on the screen before any
 * frame is stepped, the frames move its alpha, and the end or a cancel gives it back. The tests
 * see all this through the images in the engine's scenes, so a returned overlay shows up as an
 * empty Shown(). The alpha it went back with matters too, because the next fade picks up the same
 * object.
 */
#include "level/commands/look/ScreenFade.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/templates/Templates.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/InternalPoolService.h"
#include "level/fixtures/LevelHarness.h"
#include "level/runtime/GameComponents.h"

namespace {

namespace cmd = level::commands;

class ScreenFadeTest : public ::testing::Test {
protected:
  ScreenFadeTest() {
    level::RegisterGameComponents();
    framework::ServiceLocator::Register<framework::IPoolService>(pool);
  }
  // The destructor body runs before the members are destroyed, so the pool is emptied while the
  // engine inside level still exists.
  ~ScreenFadeTest() override { pool->Reset(); }

  // The overlays of the shipped template that are on the screen now.
  std::vector<engine::ui::Image*> Shown() {
    std::vector<engine::ui::Image*> shown;
    // AllImages also returns inactive images, so the active check is what separates an overlay in
    // use from one lying in the pool; the name keeps other images out of the count.
    for (engine::ui::Image* image : AllImages())
      if (image->Owner()->Name() == "Image" && image->Owner()->ActiveInHierarchy()) shown.push_back(image);
    return shown;
  }
  std::vector<engine::ui::Image*> AllImages() {
    std::vector<engine::ui::Image*> all;
    for (engine::Scene* scene : level.engine.Scenes().Scenes())
      for (engine::GameObject* root : scene->RootObjects())
        for (engine::ui::Image* image : root->GetComponentsInChildren<engine::ui::Image>(true))
          all.push_back(image);
    return all;
  }
  // Steps one frame at a time and returns how many it took. The cap of 300 ends the loop for a
  // task that never finishes but fails nothing itself, so callers check the task's state
  // afterwards.
  template <class Task> int RunToEnd(Task& task) {
    int frames = 0;
    while (!task.IsDone() && frames < 300) {
      level.Frames(1);
      ++frames;
    }
    return frames;
  }

  // Declared before pool, so it is built first and destroyed last.
  levelharness::Level level;
  std::shared_ptr<framework::InternalPoolService> pool = std::make_shared<framework::InternalPoolService>();
};

TEST_F(ScreenFadeTest, FadeOutCoversTheScreenUntilItFinishesThenGivesTheOverlayBack) {
  auto task = level.factory->ScreenFadeOut(0.5f)->Execute();
  ASSERT_EQ(Shown().size(), 1u);
  engine::ui::Image* image = Shown().front();
  EXPECT_FLOAT_EQ(image->GetColor().a, 0);
  level.Frames(15);
  EXPECT_GT(image->GetColor().a, 0);
  EXPECT_FALSE(task.IsDone());
  const int frames = 15 + RunToEnd(task);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // At 60 frames a second 0.5 s is 30 frames, so the fade may not end early and has three frames
  // of slack. The 15 frames stepped above are part of the count.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
  // Given back in the step it finished in, opaque.
  EXPECT_TRUE(Shown().empty());
  EXPECT_FLOAT_EQ(image->GetColor().a, 1);
}

TEST_F(ScreenFadeTest, FadeInRightAfterFadeOutPicksUpTheOpaqueOverlay) {
  auto out = level.factory->ScreenFadeOut(0.2f);
  auto in = level.factory->ScreenFadeIn(0.2f);
  auto sequence = level.factory->Sequence();
  sequence->Add(out)->Add(in);
  auto task = sequence->Execute();
  // Taken before the first frame, so the loop can tell whether the second fade goes on with this
  // very overlay or brings in another.
  engine::ui::Image* first = Shown().front();
  std::vector<float> alphas;
  while (!task.IsDone() && alphas.size() < 100) {
    level.Frames(1);
    // The overlay is given back in the step that finishes the sequence, so that last step must
    // skip the check that one is shown.
    if (task.IsDone()) break;
    // No frame is drawn without the overlay.
    ASSERT_EQ(Shown().size(), 1u);
    alphas.push_back(Shown().front()->GetColor().a);
    EXPECT_EQ(Shown().front(), first);
  }
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_FLOAT_EQ(first->GetColor().a, 0);
  // Darkened to opaque, then back from opaque: no jump in between.
  ASSERT_FALSE(alphas.empty());
  EXPECT_FLOAT_EQ(*std::max_element(alphas.begin(), alphas.end()), 1);
  EXPECT_TRUE(Shown().empty());
}

// A fade in runs from whatever alpha the overlay has down to 0; it does not set it opaque first.
// With a new pool and no fade out before it, the overlay starts at 0, yet the run still has to
// complete and give it back.
TEST_F(ScreenFadeTest, FirstFadeInStartsFromTheTemplatesClearAlpha) {
  auto task = level.factory->ScreenFadeIn(0.1f)->Execute();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_FLOAT_EQ(Shown().front()->GetColor().a, 0);
  RunToEnd(task);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ScreenFadeTest, EachCancelKeyStopsTheFadeAndTakesTheOverlayOffTheScreen) {
  for (const char* key :
       {framework::EventKey::LevelComplete, framework::EventKey::CleanupTask, framework::EventKey::ExitScene}) {
    SCOPED_TRACE(key);
    bool hook = false;
    auto fade = level.factory->ScreenFadeOut(1);
    fade->OnComplete([&hook] { hook = true; });
    auto task = fade->Execute();
    engine::ui::Image* image = Shown().front();
    // 20 frames are a third of this one-second fade, so the overlay is partly dark when the key
    // arrives and the alpha of 0 checked below must come from the cancel.
    level.Frames(20);
    framework::EventBus::Broadcast(key);
    level.Frames(1);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(hook);
    EXPECT_TRUE(Shown().empty());
    // Back in the pool, clear, for the next fade.
    EXPECT_FLOAT_EQ(image->GetColor().a, 0);
    auto next = level.factory->ScreenFadeOut(0.1f)->Execute();
    // The same image comes back, which shows that the cancelled fade returned its overlay to the
    // pool instead of dropping it.
    EXPECT_EQ(Shown().front(), image);
    RunToEnd(next);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
  }
}

TEST_F(ScreenFadeTest, ACancelledFadeRunAgainEndsAtOnceWithoutLeavingTheOverlay) {
  auto fade = level.factory->ScreenFadeOut(0.5f);
  // Sent after the fade is built but before it runs: a fade hears the cancel keys from its
  // creation on, and the cancel sticks until Execute.
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  auto task = fade->Execute();
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ScreenFadeTest, RepeatedRunsWaitForEachFade) {
  auto fade = level.factory->ScreenFadeOut(0.1f);
  for (int run = 0; run < 2; ++run) {
    auto task = fade->Execute();
    // 0.1 s is about 6 frames, so after 3 neither run may be done. The second run matters most,
    // since the first has already left the overlay opaque, the value a fade out ends at.
    level.Frames(3);
    EXPECT_FALSE(task.IsDone());
    RunToEnd(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
  }
}

TEST_F(ScreenFadeTest, CancellingAFadeLeavesOtherTweensRunning) {
  engine::GameObject* mover = level.scene->CreateGameObject("Mover");
  engine::DOMove(mover->GetTransform(), {5, 0, 0}, 0.5f);
  auto fade = level.factory->ScreenFadeOut(1);
  auto task = fade->Execute();
  level.Frames(5);
  fade->Cancel();
  // The move needs 30 frames and gets 45 in all, 40 of them after the cancel. It reaches its end
  // only if the cancel stops the fade's own tween and no other.
  level.Frames(40);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(mover->GetTransform()->Position(), (engine::Vec3{5, 0, 0}));
}

TEST_F(ScreenFadeTest, ATemplateWithoutItsImageFailsAndLeavesNothingShown) {
  // The replacement has a child, but under another name and without an Image component, so the
  // fade finds nothing to tint and its task must fault.
  engine::Templates::Register(cmd::ScreenFadeCommand::ShippedTemplatePath,
                              engine::Template::Parse(nlohmann::json::parse(R"({"name": "Bare", "children":
                                  [{"name": "Picture", "components": [{"type": "RectTransform"}]}]})"),
                                                      "Bare"));
  auto task = level.factory->ScreenFadeIn(0.1f)->Execute();
  engine::Templates::Unregister(cmd::ScreenFadeCommand::ShippedTemplatePath);
  EXPECT_TRUE(task.IsFaulted());
  level.Frames(1);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ScreenFadeTest, ScriptBuildsTheFades) {
  level.Lua().DoString(R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:ScreenFadeOut(0.1))
    seq:Add(cmdFactory:ScreenFadeIn(0.1))
    seq:Execute()
  )",
                       "Level Script");
  EXPECT_EQ(Shown().size(), 1u);
  // Both fades together take about 12 frames, so 30 leave plenty of room.
  level.Frames(30);
  EXPECT_TRUE(Shown().empty());
}

} // namespace
