// Aim and fire on the shipped bow and dart: the sweep, one shot per tap, the first registered
// target wins, physics takes over after a real hit, and the sweep stops with the mechanic.
#include "level/mechanics/aim/Aim.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using level::mechanics::AimView;

// The bow at (0, -4) with its dart, and two points straight above it, so that an aim between
// them keeps the arrow pointing up.
class AimStage : public mechanicstage::MechanicStage {
public:
  // Bow and dart share one position, so a shot starts at the bow. The points are laid out relative
  // to it: both AimUp points have the bow's x of 0, which makes a sweep between them turn nothing.
  AimStage() {
    Build();
    bow = Actor("Bow", "Bow", {0, -4, 0});
    dart = Actor("Dart", "Dart", {0, -4, 0});
    AddPoint("AimUp", {0, 2, 0});
    AddPoint("AimUpToo", {0, 5, 0});
    AddPoint("Left", {-4, 0, 0}); // 45 degrees off the bow's up
  }
  // The stage is torn down in the destructor body, while `bow`, `dart` and `ran` still exist;
  // members are destroyed after the body has finished.
  ~AimStage() { TearDownStage(); }

  // A square target of the actor's graphic, 2 wide, around `centre`, its corners named
  // id_0 to id_3.
  void SquareTarget(const std::string& id, Vec2 centre) {
    Actor(id, "Apple", Vec3(centre.x, centre.y, 0));
    // The corners go round the outline, so id_0 to id_3 in order trace the square without
    // crossing. For a centre of (0, 2) they are (-1, 1), (1, 1), (1, 3) and (-1, 3). Tests pass
    // "id_" to AddTrigger as the prefix of these points.
    const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    int n = 0;
    for (Vec2 corner : corners)
      AddPoint(id + "_" + std::to_string(n++), Vec3(centre + corner));
  }
  // Builds a command that appends `what` when it runs, so `ran` shows both which commands ran and
  // in what order. It captures the stage and must not run after it.
  std::shared_ptr<level::commands::BaseCommand> Note(const std::string& what) {
    return factory->Run([this, what] { ran.push_back(what); });
  }
  engine::Transform* Origin() const { return bow->SceneObject()->GetComponentInChildren<AimView>(true)->GetOrigin(); }
  float OriginZ() const { return Origin()->EulerAngles().z; }
  void Tap(Vec2 at) {
    Down(at);
    Up(at);
  }

  std::shared_ptr<level::IActor> bow;
  std::shared_ptr<level::IActor> dart;
  std::vector<std::string> ran;
};

// Compares angles across the wrap at 360 degrees: an Euler angle of 315 and an expected -45 are
// the same direction and give 0, where a plain difference would give 360.
float AngleOff(float z, float expected) { return std::abs(engine::math::DeltaAngle(z, expected)); }

TEST(AimTest, TheFirstRegisteredTargetHitInAFrameRunsItsCommandAndCompletes) {
  for (bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "A registered first" : "B registered first");
    AimStage s;
    // Both targets overlap on the dart's way: the same step touches both.
    s.SquareTarget("TargetA", {0, 2});
    // A covers x from -1 to 1 and B from -0.5 to 1.5, and both have their lower edge at y = 1. A
    // dart coming up along x = 0 reaches them together, which leaves registration order to decide.
    s.SquareTarget("TargetB", {0.5f, 2});
    auto aim = s.factory->Aim("Bow", "Dart", "AimUp", "AimUpToo", 1.0f, 2.0f, 0.0f, false);
    if (aFirst) {
      aim->AddTrigger("TargetA", s.Note("A"), "TargetA_")->AddTrigger("TargetB", s.Note("B"), "TargetB_");
    } else {
      aim->AddTrigger("TargetB", s.Note("B"), "TargetB_")->AddTrigger("TargetA", s.Note("A"), "TargetA_");
    }
    auto run = aim->Execute();
    s.Frames(2);
    EXPECT_FALSE(run.IsDone()) << "nothing happens before the tap";
    s.Tap({3, -5});
    s.Frames(90);
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    // A single entry is expected: the other target was touched as well, but its command must not
    // run.
    EXPECT_EQ(s.ran, std::vector<std::string>{aFirst ? "A" : "B"});
    EXPECT_FALSE(s.Origin()->Owner()->ActiveSelf()) << "the arrow is hidden once it flies";
  }
}

TEST(AimTest, TheSweepStartsAtTheStartPointsAngleAndLoopsThereAndBack) {
  AimStage s;
  auto aim = s.factory->Aim("Bow", "Dart", "Left", "AimUp", 0.5f, 2.0f, 0.0f, false);
  auto run = aim->Execute();
  // Checked before a single frame has run, so Execute itself must turn the arrow to the start.
  // Later checks allow a whole degree, since a frame need not fall exactly on the end of a leg.
  EXPECT_LT(AngleOff(s.OriginZ(), -45.0f), 1e-3f);
  s.Frames(30); // one leg
  EXPECT_LT(AngleOff(s.OriginZ(), 0.0f), 1.0f);
  s.Frames(30); // and back
  EXPECT_LT(AngleOff(s.OriginZ(), -45.0f), 1.0f);
  EXPECT_FALSE(run.IsDone());
}

TEST(AimTest, ATapDuringTheFireDelayDoesNotFireASecondTime) {
  AimStage s;
  s.SquareTarget("Target", {0, 3});
  auto aim = s.factory->Aim("Bow", "Dart", "AimUp", "AimUpToo", 1.0f, 2.0f, 0.0f, false);
  aim->AddTrigger("Target", s.Note("hit"), "Target_")->SetTimeDelayFire(300)->AddAnim(s.Note("anim"));
  auto run = aim->Execute();
  s.Tap({0, 0});
  // The second tap comes before a shot has been counted, so the mechanic has to remember that a
  // shot is already pending.
  s.Tap({1, 0});
  EXPECT_EQ(aim->Shots(), 0) << "still in the delay";
  // 30 frames are half a second, which is past the 300 ms delay, so exactly one of the two taps
  // has led to a shot.
  s.Frames(30);
  EXPECT_EQ(aim->Shots(), 1);
  // A tap after the shot is ignored too; the count must still be 1 when the run ends.
  s.Tap({1, 0});
  s.Frames(90);
  EXPECT_EQ(aim->Shots(), 1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(s.ran, (std::vector<std::string>{"anim", "hit"}));
}

TEST(AimTest, TheSweepStopsWhenTheMechanicCompletesOrIsCancelled) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "completed");
    AimStage s;
    // A catch area all around: any shot ends up there.
    s.Actor("Net", "Box", {0, 0, 0});
    (void)s.factory->AddBoxCollider2D("Net", 1, 1)->Execute();
    auto aim = s.factory->Aim("Bow", "Dart", "Left", "AimUp", 0.5f, 2.0f, 0.0f, false);
    // The command given here runs when a shot is caught. On the cancelled path no shot is fired,
    // so `ran` must stay empty there.
    aim->AddPlaneTriggerOutRange("Net", 40, 40, true, s.Note("caught"));
    auto run = aim->Execute();
    s.Frames(10);
    if (cancel) {
      framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
    } else {
      s.Tap({0, 0});
    }
    s.Frames(5);
    EXPECT_EQ(run.IsCompletedSuccessfully(), !cancel);
    EXPECT_EQ(run.IsCanceled(), cancel);
    EXPECT_EQ(s.ran, cancel ? std::vector<std::string>{} : std::vector<std::string>{"caught"});
    EXPECT_FALSE(aim->Sweep().IsActive());
    // The angle is taken after the run has ended and compared 20 frames later. A leg of half a
    // second turns the arrow 45 degrees in 30 frames, so a sweep still running would show clearly.
    const float z = s.OriginZ();
    s.Frames(20);
    EXPECT_FLOAT_EQ(s.OriginZ(), z) << "nothing turns the arrow any more";
  }
}

TEST(AimTest, ARealHitWithPhysicsHandsTheDartOverAndATriggerLetsItFlyOn) {
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger target" : "solid target");
    AimStage s;
    s.SquareTarget("Target", {0, 0});
    auto aim = s.factory->Aim("Bow", "Dart", "AimUp", "AimUpToo", 1.0f, 4.0f, 0.0f, true);
    // No tap is sent in this test: with AutoComplete() set, the shot goes off by itself.
    aim->AddTrigger("Target", s.Note("hit"), "Target_")->AutoComplete();
    // The polygon is already there once the trigger has been added, before Execute. That leaves a
    // moment to choose between solid and trigger ahead of the shot.
    auto* polygon = s.world->FindActor("Target")->SceneObject()->GetComponentInChildren<engine::PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    polygon->SetIsTrigger(trigger);
    auto run = aim->Execute();
    s.Frames(120);
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    auto* body = s.dart->SceneObject()->GetComponentInChildren<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->CollisionDetection(), engine::CollisionDetectionMode2D::Continuous);
    // The target covers y from -1 to 1 and the dart starts at -4. Ending above 1.5 means it passed
    // right through. After a solid hit gravity is switched on and the dart ends below the target's
    // centre.
    if (trigger) {
      EXPECT_FLOAT_EQ(body->GravityScale(), 0.0f);
      EXPECT_GT(s.dart->Transform()->Position().y, 1.5f) << "flew on through the target";
    } else {
      EXPECT_FLOAT_EQ(body->GravityScale(), 9.81f);
      EXPECT_LT(s.dart->Transform()->Position().y, 0.0f) << "stopped at the target and fell";
    }
  }
}

TEST(AimTest, AMissWithoutACatchAreaWaitsUntilCancelled) {
  AimStage s;
  // This square covers x from 5 to 7, while the dart flies along x = 0 and never meets it.
  s.SquareTarget("Target", {6, 3}); // off to the side
  auto aim = s.factory->Aim("Bow", "Dart", "AimUp", "AimUpToo", 1.0f, 0.5f, 0.0f, false);
  aim->AddTrigger("Target", s.Note("hit"), "Target_")->AutoComplete();
  auto run = aim->Execute();
  // A flight that hits nothing does not end the run by itself, so it is still open after a second
  // and a half. Without a catch area a level relies on a cancel key to end it, as below.
  s.Frames(90);
  EXPECT_FALSE(run.IsDone());
  EXPECT_TRUE(s.ran.empty());
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  s.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
}

} // namespace
