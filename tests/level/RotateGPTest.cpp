// Turning an actor to contact with real fingers: the turn follows the finger's angle times the
// speed, a drag may start straight above the centre, only trigger overlaps with the partner
// complete, and the first registered pair wins.
#include "level/mechanics/rotate/RotateGP.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A wheel at the origin with a peg on top, and slots a quarter turn away on either side.
class RotateStage : public mechanicstage::MechanicStage {
public:
  RotateStage() {
    Build();
    wheel = Actor("Wheel", "Box", {0, 0, 0});
    Solid("Peg", {0, 2, 0});
    Solid("SlotRight", {2, 0, 0});
    Solid("SlotLeft", {-2, 0, 0});
  }
  ~RotateStage() { TearDownStage(); }

  void Solid(const std::string& id, Vec3 at) {
    Actor(id, "Box", at);
    (void)factory->AddBoxCollider2D(id, 1, 1)->Execute();
  }
  std::shared_ptr<level::commands::BaseCommand> Note(const std::string& what) {
    return factory->Run([this, what] { ran.push_back(what); });
  }
  float WheelZ() const { return engine::math::DeltaAngle(0.0f, wheel->Transform()->LocalEulerAngles().z); }
  // Puts a finger down at `from`, moves it through `path` and lifts it at the end.
  void Turn(Vec2 from, const std::vector<Vec2>& path) {
    Down(from);
    Vec2 last = from;
    for (Vec2 to : path) {
      Move(to);
      last = to;
    }
    Frames(2);
    Move(last); // an update after physics has seen the new place
    Up(last);
  }

  std::shared_ptr<level::IActor> wheel;
  std::vector<std::string> ran;
};

TEST(RotateGPTest, TheActorTurnsByTheFingersAngleTimesTheSpeedFromADragStartedStraightAbove) {
  struct Case {
    float speed;
    float expected;
  };
  // From straight above (angle 0) to up-right (-45 degrees).
  for (const Case c : {Case{1, -45}, Case{2, -90}, Case{-1, 45}, Case{0.5f, -22.5f}}) {
    SCOPED_TRACE(c.speed);
    RotateStage s;
    auto rotate = s.factory->RotateGP("Wheel", c.speed);
    auto run = rotate->Execute();
    s.Down({0, 3});
    s.Move({3, 3});
    EXPECT_NEAR(s.WheelZ(), c.expected, 0.01f);
    s.Up({3, 3});
    // A new drag starts where its finger is: no jump.
    s.Down({-3, 0});
    s.Move({-3, 0});
    EXPECT_NEAR(s.WheelZ(), c.expected, 0.01f);
    EXPECT_FALSE(run.IsDone());
  }
}

TEST(RotateGPTest, ThePegReachingItsSlotCompletesOnlyAsATriggerOverlap) {
  for (bool trigger : {true, false}) {
    SCOPED_TRACE(trigger ? "trigger" : "collision");
    RotateStage s;
    auto rotate = s.factory->RotateGP("Wheel", 1);
    rotate->AddTrigger("Peg", "SlotRight", s.Note("right"), 1, 1, 1, 1);
    if (!trigger) {
      s.world->FindActor("Peg")->SceneObject()->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(false);
      s.world->FindActor("SlotRight")->SceneObject()->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(false);
    }
    auto run = rotate->Execute();
    s.Turn({0, 3}, {{2, 2}, {3, 0}});
    s.Frames(2);
    EXPECT_EQ(run.IsCompletedSuccessfully(), trigger);
    EXPECT_EQ(s.ran, trigger ? std::vector<std::string>{"right"} : std::vector<std::string>{});
    EXPECT_FALSE(rotate->Complete()) << "cleared again when the wait ends";
  }
}

TEST(RotateGPTest, TwoPairsTouchingInOneFrameRunTheFirstRegisteredPairsCommand) {
  RotateStage s;
  s.Solid("PegLeft", {-2, 0, 0}); // rests on the left slot's place, and turns with the wheel
  s.Solid("SlotTop", {0, 2, 0});
  auto rotate = s.factory->RotateGP("Wheel", 1);
  // A quarter turn clockwise brings the peg to the right slot and the left peg to the top.
  rotate->AddTrigger("Peg", "SlotRight", s.Note("peg"), 1, 1, 1, 1)
      ->AddTrigger("PegLeft", "SlotTop", s.Note("left peg"), 1, 1, 1, 1);
  auto run = rotate->Execute();
  s.Turn({0, 3}, {{2, 2}, {3, 0}});
  s.Frames(2);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(s.ran, std::vector<std::string>{"peg"});
}

TEST(RotateGPTest, ACancelledTurnEndsCancelledAndNoLongerFollowsTheFinger) {
  RotateStage s;
  auto rotate = s.factory->RotateGP("Wheel", 1);
  auto run = rotate->Execute();
  s.Down({0, 3});
  framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
  s.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  s.Move({3, 0});
  EXPECT_NEAR(s.WheelZ(), 0.0f, 0.01f);
}

} // namespace
