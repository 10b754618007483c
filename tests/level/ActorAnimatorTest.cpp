// Animators of level actors: the skeleton's track 0, and the mock's floating label.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Text.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/InternalPoolService.h"
#include "level/runtime/actors/NullParts.h"
#include "level/runtime/actors/animators/AnimDebugger.h"
#include "level/runtime/actors/animators/MockAnimator.h"
#include "level/runtime/actors/animators/SkeletalAnimator.h"
#include "level/runtime/actors/graphics/SkeletalGraphic.h"
#include "support/MathExpect.h"
#include "support/ProcessState.h"

namespace level {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using engine::skeleton::SkeletonAnimation;

using testsupport::ExpectNear;

// Drives the animators of level actors directly and reads the outcome back from the skeleton's
// track 0, its slot attachments, the floating label or the captured log. A test makes its objects
// in the fixture's scene, wraps them in an animator and steps a frame where the result depends on
// an update. SetUp has to run first, because it fills the component registry, registers the pool
// service and activates the scene. The null render backend lets whole frames run without a window.
class ActorAnimatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The registry is process-wide, so an earlier test may have filled it already; finding
    // "Canvas" is taken as proof that the whole set is there.
    if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
    RegisterAnimDebugger();
    framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    scene = engine.Scenes().CreateScene("Level");
    engine.Scenes().SetActiveScene(scene);
  }
  SkeletonAnimation* Hero() {
    auto* animation = scene->CreateGameObject("Graphic")->AddComponent<SkeletonAnimation>();
    // The asset is set before Initialize, so the skeleton and its animation state exist when a
    // test wraps the component in an animator.
    animation->SetSkeletonDataAsset(engine::skeleton::SkeletonDataAsset::Load("Skeletons/Hero"));
    animation->Initialize(true);
    return animation;
  }
  // Gives an empty string when the slot shows nothing, so tests compare plain strings. The slot
  // itself is not checked for null, so the skeleton must have one called "eyes".
  static std::string EyesOf(const SkeletonAnimation& hero) {
    const auto* attachment = hero.GetSkeleton()->FindSlot("eyes")->GetAttachment();
    return attachment ? attachment->Name() : "";
  }
  void Frame() { engine.Step(1.0f / 60.0f); }

  // Declared before the renderer, which takes it by reference: members are destroyed in reverse
  // order, so the renderer goes first.
  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer =
      std::make_unique<engine::Renderer>(engine, std::make_unique<engine::NullRenderBackend>());
  engine::Scene* scene = nullptr;
  testsupport::ProcessState state_;
};

TEST_F(ActorAnimatorTest, SkeletalAnimatorPlaysOnTrackZeroAndTellsDurations) {
  SkeletonAnimation* hero = Hero();
  SkeletalAnimator animator(hero);
  EXPECT_THROW(animator.CurrentAnimationName(), std::logic_error) << "nothing plays yet";

  animator.PlayAnimation("walk", true);
  EXPECT_EQ(animator.CurrentAnimationName(), "walk");
  // The loop flag is read from the track's own entry, which shows that the second argument reaches
  // the skeleton.
  EXPECT_TRUE(hero->GetAnimationState()->GetCurrent(0)->Loop());
  animator.PlayAnimation("win", false);
  EXPECT_EQ(animator.CurrentAnimationName(), "win");
  EXPECT_FALSE(hero->GetAnimationState()->GetCurrent(0)->Loop());

  // Durations are looked up by name, whatever is playing: "win" is current here while "walk" and
  // "idle" are asked for.
  EXPECT_FLOAT_EQ(animator.GetDuration("walk"), 0.8f);
  EXPECT_FLOAT_EQ(animator.GetDuration("idle"), 1.6f);
  // An unknown name throws here, whereas PlayAnimation logs it and returns.
  EXPECT_THROW(animator.GetDuration("fly"), std::invalid_argument);
}

TEST_F(ActorAnimatorTest, AnUnknownAnimationIsLoggedAndTheLastOneKeepsPlaying) {
  SkeletalAnimator animator(Hero());
  animator.PlayAnimation("idle", true);
  LogCapture log;
  animator.PlayAnimation("fly", false);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "fly"));
  EXPECT_EQ(animator.CurrentAnimationName(), "idle");
}

TEST_F(ActorAnimatorTest, RefreshShowsTheRunningAnimationInANewSkin) {
  SkeletonAnimation* hero = Hero();
  SkeletalAnimator animator(hero);
  SkeletalGraphic graphic(hero->GetTransform(), hero, hero->Renderer());
  animator.PlayAnimation("win", false);
  Frame();
  EXPECT_EQ(EyesOf(*hero), "eyes_closed");
  // No frame is stepped from here on, so the closed eyes at the end can come only from Refresh
  // applying the pose itself.
  graphic.ChangeSkin("Robot");
  EXPECT_EQ(EyesOf(*hero), "eyes_open") << "the slots are back in their setup pose";
  animator.Refresh();
  EXPECT_EQ(EyesOf(*hero), "eyes_closed");
}

TEST_F(ActorAnimatorTest, AnimatorsOfAGoneSkeletonFailAsWithoutAnimation) {
  SkeletonAnimation* hero = Hero();
  SkeletalAnimator animator(hero);
  // Destroyed at once and not at the end of a frame, so the animator already points at a gone
  // skeleton on the next call.
  engine::DestroyImmediate(hero->Owner());
  LogCapture log;
  animator.PlayAnimation("idle", true);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_NE(log.Lines().front().text.find('\n'), std::string::npos) << "message, line break, where";
  animator.Refresh();
  EXPECT_THROW(animator.CurrentAnimationName(), std::logic_error);
  EXPECT_THROW(animator.GetDuration("idle"), std::invalid_argument);
}

TEST_F(ActorAnimatorTest, MockAnimatorShowsTheNameOnALabelAboveTheActor) {
  GameObject* actor = scene->CreateGameObject("mock");
  actor->GetTransform()->SetPosition({1, 2, 0});
  actor->GetTransform()->SetLocalScale({1, 2, 1});
  MockAnimator animator(actor->GetTransform());
  EXPECT_EQ(animator.Label(), nullptr) << "no label before the first call";
  EXPECT_EQ(animator.CurrentAnimationName(), "");
  EXPECT_EQ(animator.GetDuration("walk"), 0);

  {
    LogCapture log;
    animator.PlayAnimation("walk", true);
    // The streamed front() is evaluated only when the check fails, so an empty log is never read.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  }
  AnimDebugger* label = animator.Label();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->Label(), nullptr);
  EXPECT_EQ(label->Label()->GetText(), "walk");
  ExpectNear(label->Offset(), {0, 3, 0});
  EXPECT_EQ(label->ActorTrans(), actor->GetTransform());
  Frame();
  // The label follows in the frame update: the actor at (1, 2, 0) plus the offset (0, 3, 0) gives
  // (1, 5, 0).
  ExpectNear(label->GetTransform()->Position(), {1, 5, 0});

  animator.PlayAnimation("jump", false);
  EXPECT_EQ(animator.Label(), label) << "one label per animator";
  EXPECT_EQ(label->Label()->GetText(), "jump");
  actor->GetTransform()->SetPosition({-1, 0, 0});
  Frame();
  ExpectNear(label->GetTransform()->Position(), {-1, 3, 0});

  // The label outlives its actor and stays where it was.
  engine::Destroy(actor);
  // Two frames, so that the label is also updated at least once after its actor has been
  // destroyed.
  Frame();
  Frame();
  ASSERT_NE(animator.Label(), nullptr);
  ExpectNear(label->GetTransform()->Position(), {-1, 3, 0});
}

// Where the skeletal animator throws for a missing animation, the shared null one answers with an
// empty name and a duration of 0.
TEST_F(ActorAnimatorTest, TheNullAnimatorDoesNothing) {
  NullAnimator& animator = NullAnimator::Value();
  animator.PlayAnimation("walk", true);
  animator.Refresh();
  EXPECT_EQ(animator.CurrentAnimationName(), "");
  EXPECT_EQ(animator.GetDuration("walk"), 0);
}

} // namespace
} // namespace level
