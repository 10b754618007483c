/*
 * Checks the tween shortcuts for transforms: end values in world and local space, rotation modes,
 * shakes, and what happens when a transform is destroyed. The fixture offers a moved and scaled
 * parent, a maker for objects in the active scene and a stepper for fixed frames. A shortcut reads
 * and writes its transform and also makes it the tween's target. Killing by target, and stopping
 * when an object is destroyed, both work through that link.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

// Exact in binary, so 64 steps add up to one second without drift and end times fall on a frame.
constexpr float kStep = 1.0f / 64.0f;

using testsupport::Near;
using testsupport::SameRotation;

class TweenTransformTest : public ::testing::Test {
protected:
  Engine engine_;
  Transform* parent_ = nullptr;

  void SetUp() override {
    // A moved and scaled parent keeps world and local values apart.
    parent_ = Make("parent");
    parent_->SetLocalPosition({10, 20, 0});
    parent_->SetLocalScale({2, 2, 2});
  }
  Transform* Make(const std::string& name, Transform* parent = nullptr) {
    // Without a parent the object is a root of the scene, so its world and local values are equal.
    return engine_.Scenes().ActiveScene()->CreateGameObject(name, parent)->GetTransform();
  }
  void Seconds(float s) {
    // Rounds to whole frames, so 0.3 s becomes 19 steps (19.2 rounded) and 0.1 s becomes 6.
    for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i)
      engine_.Step(kStep);
  }
};

} // namespace

TEST_F(TweenTransformTest, ShortcutsReachTheirEndValues) {
  struct Case {
    std::string name;
    std::function<Tween(Transform*)> start;
    std::function<bool(Transform*)> done;
  };
  const std::vector<Case> cases = {
      {"DOMove",
       [](Transform* t) {
         return DOMove(t, {4, 6, 0}, 1);
       },
       [](Transform* t) {
         // The local value follows from the parent: (4 - 10) / 2 = -3 and (6 - 20) / 2 = -7.
         return Near(t->Position(), {4, 6, 0}) && Near(t->LocalPosition(), {-3, -7, 0});
       }},
      {"DOMoveX", [](Transform* t) { return DOMoveX(t, 14, 1); },
       [](Transform* t) {
         // The child starts at world (12, 22, 0), from 10 + 2 * 1 and 20 + 2 * 1. Only x may
         // change, so y has to stay at 22.
         return Near(t->Position(), {14, 22, 0});
       }},
      {"DOMoveY", [](Transform* t) { return DOMoveY(t, 0, 1); },
       [](Transform* t) {
         return Near(t->Position(), {12, 0, 0});
       }},
      {"DOLocalMove",
       [](Transform* t) {
         return DOLocalMove(t, {4, 6, 1}, 1);
       },
       [](Transform* t) {
         // Local shortcuts ignore the parent's offset and scale, so the given numbers appear
         // unchanged.
         return Near(t->LocalPosition(), {4, 6, 1});
       }},
      {"DOLocalMoveX", [](Transform* t) { return DOLocalMoveX(t, -2, 1); },
       [](Transform* t) {
         return Near(t->LocalPosition(), {-2, 1, 0});
       }},
      {"DOLocalMoveY", [](Transform* t) { return DOLocalMoveY(t, 5, 1); },
       [](Transform* t) {
         return Near(t->LocalPosition(), {1, 5, 0});
       }},
      {"DOScale uniform", [](Transform* t) { return DOScale(t, 3.0f, 1); },
       [](Transform* t) {
         // One number is spread over the three axes.
         return Near(t->LocalScale(), {3, 3, 3});
       }},
      {"DOScale",
       [](Transform* t) {
         return DOScale(t, Vec3{1, 2, 0}, 1);
       },
       [](Transform* t) {
         return Near(t->LocalScale(), {1, 2, 0});
       }},
      {"DOScaleX", [](Transform* t) { return DOScaleX(t, 4, 1); },
       [](Transform* t) {
         return Near(t->LocalScale(), {4, 1, 1});
       }},
      {"DOScaleY", [](Transform* t) { return DOScaleY(t, 0, 1); },
       [](Transform* t) {
         return Near(t->LocalScale(), {1, 0, 1});
       }},
      {"DORotate",
       [](Transform* t) {
         return DORotate(t, {0, 0, 90}, 1);
       },
       [](Transform* t) { return SameRotation(t->Rotation(), Quat::Euler(0, 0, 90)); }},
      {"DOLocalRotateQuaternion", [](Transform* t) { return DOLocalRotateQuaternion(t, Quat::Euler(0, 180, 0), 1); },
       [](Transform* t) { return SameRotation(t->LocalRotation(), Quat::Euler(0, 180, 0)); }},
  };
  for (const auto& c : cases) {
    // A new child for each case, so no earlier shortcut affects its start values.
    Transform* t = Make(c.name, parent_);
    t->SetLocalPosition({1, 1, 0});
    Tween tween = c.start(t);
    Seconds(1);
    EXPECT_TRUE(c.done(t)) << c.name;
    EXPECT_FALSE(tween.IsActive()) << c.name;
  }
}

TEST_F(TweenTransformTest, SingleAxisTweensCombineWithTweensOfOtherAxes) {
  Transform* t = Make("t");
  DOMoveX(t, 10, 1).SetEase(Ease::Linear);
  DOMoveY(t, -4, 0.5f).SetEase(Ease::Linear);
  Seconds(0.5f);
  // x is half way to 10 and y has just finished its shorter tween.
  EXPECT_TRUE(Near(t->Position(), {5, -4, 0}));
  t->SetPosition({5, 7, 3}); // a move from elsewhere keeps its y and z
  Seconds(0.5f);
  // The y tween had already ended, so 7 stays. The x tween writes only x and therefore keeps both
  // y and z.
  EXPECT_TRUE(Near(t->Position(), {10, 7, 3}));
}

TEST_F(TweenTransformTest, KillByTargetStopsOnlyThatTransformsTweens) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  DOMoveX(a, 1, 1);
  DOScale(a, 2.0f, 1);
  DOMoveX(b, 1, 1);
  EXPECT_TRUE(TweenManager::IsTweening(a));
  // No target was set by hand; the shortcuts registered the transform themselves.
  EXPECT_EQ(TweenManager::Kill(a), 2);
  EXPECT_FALSE(TweenManager::IsTweening(a));
  Seconds(1);
  EXPECT_EQ(a->Position().x, 0);
  EXPECT_EQ(b->Position().x, 1);
}

TEST_F(TweenTransformTest, ADestroyedTargetStopsItsTweensWithoutCallbacks) {
  struct Case {
    std::string name;
    bool inSequence;
  };
  for (const Case& c : {Case{"own tween", false}, Case{"inside a sequence", true}}) {
    Transform* t = Make("doomed");
    // Once the object is destroyed, `t` must not be used any more. The Ref is what the last check
    // asks with.
    Ref<Transform> ref(t);
    Transform* other = Make("other");
    std::vector<std::string> calls;
    Tween tween = DOMove(t, {5, 5, 0}, 1)
                      .OnUpdate([&] { calls.push_back("update"); })
                      .OnComplete([&] { calls.push_back("complete"); })
                      .OnKill([&] { calls.push_back("kill"); });
    // The handle under test: the tween itself, or the sequence that contains it.
    Tween driver = tween;
    // The doomed tween comes first, so the sequence adopts its transform as target and stops as a
    // whole, although `other` is still alive.
    if (c.inSequence)
      driver = Sequence::Create().Append(tween).Join(DOMoveX(other, 3, 1)).OnKill([&] { calls.push_back("seq kill"); });
    auto task = driver.AsTask();
    Seconds(0.25f);
    Destroy(t->Owner());
    engine_.Step(kStep); // still there during this frame; it goes at the frame's end
    // Drops what was logged while the object still existed. From here on nothing may run, not even
    // OnKill.
    calls.clear();
    Seconds(0.5f);
    EXPECT_TRUE(calls.empty()) << c.name;
    EXPECT_FALSE(driver.IsActive()) << c.name;
    EXPECT_TRUE(task.IsCanceled()) << c.name;
    EXPECT_FALSE(TweenManager::IsTweening(ref)) << c.name;
  }
}

TEST_F(TweenTransformTest, ATweenInsideASequenceStopsAloneWhenOnlyItsTargetGoes) {
  Transform* kept = Make("kept");
  Transform* doomed = Make("doomed");
  int doomedUpdates = 0;
  Tween doomedMove = DOMoveX(doomed, 5, 1).OnUpdate([&] { ++doomedUpdates; });
  auto doomedTask = doomedMove.AsTask();
  bool done = false;
  // The tween of `kept` comes first and gives the sequence its target, so losing the other object
  // ends only one tween inside.
  Sequence::Create().Append(DOMoveX(kept, 2, 1)).Join(doomedMove).OnComplete([&] { done = true; });
  Seconds(0.25f);
  // Takes effect at once, unlike Destroy, so not a single further update is expected.
  DestroyImmediate(doomed->Owner());
  const int before = doomedUpdates;
  Seconds(1);
  EXPECT_EQ(doomedUpdates, before);
  EXPECT_TRUE(doomedTask.IsCanceled());
  EXPECT_TRUE(done) << "the sequence, which belongs to the kept transform, plays on";
  EXPECT_EQ(kept->Position().x, 2);
}

TEST_F(TweenTransformTest, RotateModesChooseHowToTurn) {
  struct Case {
    std::string name;
    float startZ;
    Vec3 euler;
    RotateMode mode;
    float zAtQuarter, zAtEnd;
  };
  // Fast turns 350 to 30 over 40 degrees, so a quarter is 10 and gives 0. FastBeyond360 covers
  // -320 instead: 350 - 80 = 270. The add modes start from the current angle: 90 + 360 / 4 = 180,
  // and 90 - 90 / 4 = 67.5. Angles are compared as rotations, so 720 equals 0.
  const Case cases[] = {
      {"fast goes the short way", 350, {0, 0, 30}, RotateMode::Fast, 0, 30},
      {"beyond 360 makes full turns", 0, {0, 0, 720}, RotateMode::FastBeyond360, 180, 0},
      {"beyond 360 goes the way the angles say", 350, {0, 0, 30}, RotateMode::FastBeyond360, 270, 30},
      {"local axis add turns by", 90, {0, 0, 360}, RotateMode::LocalAxisAdd, 180, 90},
      {"world axis add turns by", 90, {0, 0, -90}, RotateMode::WorldAxisAdd, 67.5f, 0},
  };
  for (const auto& c : cases) {
    Transform* t = Make(c.name);
    t->SetLocalEulerAngles({0, 0, c.startZ});
    DOLocalRotate(t, c.euler, 1, c.mode).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_TRUE(SameRotation(t->LocalRotation(), Quat::Euler(0, 0, c.zAtQuarter))) << c.name;
    Seconds(0.75f);
    EXPECT_TRUE(SameRotation(t->LocalRotation(), Quat::Euler(0, 0, c.zAtEnd))) << c.name;
  }
}

TEST_F(TweenTransformTest, AxisAddTurnsKeepRotationsMadeMeanwhile) {
  Transform* t = Make("t");
  DOLocalRotate(t, {0, 0, 90}, 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  Seconds(0.5f);
  // Changes the rotation from outside while the tween runs. The add mode must turn on from what it
  // finds; writing absolute rotations would undo the flip.
  t->SetLocalRotation(t->LocalRotation() * Quat::Euler(0, 180, 0)); // a facing flip mid-turn
  Seconds(0.5f);
  // 45 about z, the flip, then the remaining 45 about the object's own (flipped) z axis.
  Quat expected = Quat::Euler(0, 0, 45) * Quat::Euler(0, 180, 0) * Quat::Euler(0, 0, 45);
  EXPECT_TRUE(SameRotation(t->LocalRotation(), expected));
}

TEST_F(TweenTransformTest, RotateFromEulerAngles) {
  Transform* t = Make("t");
  t->SetLocalEulerAngles({0, 0, 80});
  // Angles are accepted as the start of a rotation tween. It runs from 10 to 90, so half way is
  // 50, and the 80 set above plays no part.
  DOLocalRotate(t, {0, 0, 90}, 1).From(Vec3{0, 0, 10}).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_TRUE(SameRotation(t->LocalRotation(), Quat::Euler(0, 0, 50)));
}

TEST_F(TweenTransformTest, ShakeSwingsWithinItsStrengthAndReturnsToItsStart) {
  Transform* t = Make("camera");
  t->SetLocalPosition({3, 4, -10});
  // A fixed seed gives the same swings on every run, so the limits checked below cannot fail by
  // chance.
  Random::InitState(7);
  float firstHalf = 0, lastTenth = 0;
  int frame = 0;
  auto shake = DOShakePosition(t, 1, Vec3{2, 1, 0}).OnUpdate([&] {
    Vec3 off = t->LocalPosition() - Vec3{3, 4, -10};
    EXPECT_LE(std::fabs(off.x), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(off.y), 1.0f + 1e-4f);
    EXPECT_EQ(off.z, 0.0f);
    ++frame;
    // 32 of the 64 frames are the first half. Frames 59 to 64 stand for the last tenth.
    if (frame <= 32) firstHalf = std::fmax(firstHalf, off.Length());
    if (frame > 58) lastTenth = std::fmax(lastTenth, off.Length());
  });
  ASSERT_TRUE(shake.IsActive());
  Seconds(1);
  // Compared exactly: the shake must end on the start position itself, with nothing left over.
  EXPECT_EQ(t->LocalPosition(), (Vec3{3, 4, -10}));
  EXPECT_GT(firstHalf, 0.5f);
  EXPECT_LT(lastTenth, firstHalf * 0.5f) << "the swings fade out";
}

TEST_F(TweenTransformTest, ShakeIsRepeatableForOneSeed) {
  // Reseeds and shakes a new object from the origin, then returns where it is part way through.
  // Shakes from earlier calls are still running, so equal results also show that these do not
  // disturb the new one.
  auto run = [&](std::uint32_t seed) {
    Transform* t = Make("t");
    Random::InitState(seed);
    DOShakePosition(t, 1, 1.0f, 10, 90, false, false);
    Seconds(0.3f);
    return t->LocalPosition();
  };
  Vec3 a = run(11), b = run(11), c = run(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(TweenTransformTest, ShakeOfNoDurationMakesNoTween) {
  Transform* t = Make("t");
  t->SetLocalPosition({1, 2, 3});
  // Neither zero nor a negative duration leaves a tween behind, and the position is not touched.
  for (float duration : {0.0f, -1.0f}) {
    Tween shake = DOShakePosition(t, duration, 5.0f);
    EXPECT_FALSE(shake.IsActive());
  }
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
  Seconds(0.1f);
  EXPECT_EQ(t->LocalPosition(), (Vec3{1, 2, 3}));
}

TEST_F(TweenTransformTest, NullTransformGivesAnEmptyHandle) {
  LogCapture capture;
  // The empty handle still accepts the chained calls, so callers need not test it first. The
  // logged error names the shortcut that was called.
  Tween tween = DOMove(nullptr, {1, 1, 1}, 1).SetId(3).OnComplete([] {});
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "DOMove"));
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}
