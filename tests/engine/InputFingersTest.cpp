/*
 * Drives finger tracking with queued events, one engine step of a sixtieth of a second at a time,
 * and checks which handlers ran and what the fingers hold afterwards. A test pushes events first;
 * the next Frame() empties the journal, steps the engine and returns what the subscribed handlers
 * noted during that step. Positions and ages are then read from the Finger objects themselves.
 * Further cases cover the limits of a tap, hooks that run ahead of the public events, a source
 * replaced in the middle of a frame, and which instance is current.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"

namespace {

using engine::Engine;
using engine::Finger;
using engine::FingerEvent;
using engine::FingerPhase;
using engine::Fingers;
using engine::QueuedInputSource;
using engine::Subscription;
using engine::Vec2;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 1.0f / 60.0f;

class FingersTest : public ::testing::Test {
protected:
  FingersTest() {
    auto source = std::make_unique<QueuedInputSource>();
    // Fingers takes over the source below; this plain pointer stays only to push events and is
    // valid for as long as Fingers keeps that source.
    queue = source.get();
    fingers.SetSource(std::move(source));
    Record(fingers.OnFingerDown, "down");
    Record(fingers.OnFingerUpdate, "update");
    Record(fingers.OnFingerUp, "up");
    Record(fingers.OnFingerTap, "tap");
  }

  // The handler copies the name because the parameter is gone by the time the event fires. The
  // Subscription is stored since the handler stays attached only while it is held.
  void Record(engine::Event<Finger&>& event, std::string name) {
    subscriptions.push_back(
        event.Subscribe([this, name](Finger& f) { journal.push_back(name + " " + std::to_string(f.index)); }));
  }
  void Push(FingerPhase phase, Vec2 at, int finger = 0) { queue->Push(FingerEvent{finger, phase, at}); }
  // One frame; what the handlers saw in it.
  std::vector<std::string> Frame() {
    journal.clear();
    engine.Step(kFrame);
    return journal;
  }

  Engine engine;
  // Built from the engine, so it must come after it. The subscriptions and the journal follow,
  // which means the handlers are detached before the events they listen to are destroyed.
  Fingers fingers{engine};
  QueuedInputSource* queue = nullptr;
  std::vector<Subscription> subscriptions;
  std::vector<std::string> journal;
};

// ---------------------------------------------------------------- event order

TEST_F(FingersTest, ADownIsFollowedByAnUpdateEveryFrameUntilTheUp) {
  Push(FingerPhase::Down, {100, 100});
  EXPECT_THAT(Frame(), ElementsAre("down 0", "update 0"));
  EXPECT_THAT(Frame(), ElementsAre("update 0")); // held still: still updated
  Push(FingerPhase::Move, {130, 100});
  EXPECT_THAT(Frame(), ElementsAre("update 0"));
  Push(FingerPhase::Up, {130, 100});
  // The up takes the place of this frame's update. No tap follows, as the finger lifts 30 away
  // from where it went down.
  EXPECT_THAT(Frame(), ElementsAre("up 0"));
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(fingers.ActiveFingers(), IsEmpty());
}

TEST_F(FingersTest, TwoFingersAreTrackedApartAndLiftingOneKeepsTheOther) {
  Push(FingerPhase::Down, {100, 100}, 0);
  Push(FingerPhase::Down, {500, 900}, 3);
  // All events of the frame are handled before the first update goes out, so finger 3 is already
  // down when finger 0 is updated.
  EXPECT_THAT(Frame(), ElementsAre("down 0", "down 3", "update 0", "update 3"));
  Push(FingerPhase::Up, {500, 900}, 3);
  EXPECT_THAT(Frame(), ElementsAre("up 3", "tap 3", "update 0"));
  ASSERT_NE(fingers.FindFinger(0), nullptr);
  EXPECT_EQ(fingers.FindFinger(3), nullptr);
}

TEST_F(FingersTest, MovesAndUpsOfAFingerThatIsNotDownAreIgnored) {
  Push(FingerPhase::Move, {10, 10}, 2);
  Push(FingerPhase::Up, {10, 10}, 2);
  EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(FingersTest, ASecondDownOfTheSameFingerLiftsTheFirstWithAWarning) {
  engine::LogCapture log;
  Push(FingerPhase::Down, {100, 100});
  Frame();
  Push(FingerPhase::Down, {400, 400});
  // The forced lift is reported as an up without a tap, and the new down then starts a fresh touch
  // in the same frame.
  EXPECT_THAT(Frame(), ElementsAre("up 0", "down 0", "update 0"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "already down"));
  EXPECT_EQ(fingers.FindFinger(0)->startScreenPosition, (Vec2{400, 400}));
}

// ---------------------------------------------------------------- positions

TEST_F(FingersTest, PositionsAndDeltasFollowTheFrames) {
  Push(FingerPhase::Down, {100, 200});
  Frame();
  // The pointer is read again after later frames, which relies on a finger keeping its address
  // while it stays down.
  Finger* f = fingers.FindFinger(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ScreenDelta(), (Vec2{0, 0}));

  Push(FingerPhase::Move, {110, 200});
  Push(FingerPhase::Move, {130, 180}); // two moves in one frame add up
  Frame();
  EXPECT_EQ(f->screenPosition, (Vec2{130, 180}));
  // The last position is the one from the previous frame, not from the previous event: the step
  // through 110 leaves no trace, and the delta is 130 - 100 and 180 - 200.
  EXPECT_EQ(f->lastScreenPosition, (Vec2{100, 200}));
  EXPECT_EQ(f->ScreenDelta(), (Vec2{30, -20}));
  EXPECT_EQ(f->SwipeScreenDelta(), (Vec2{30, -20}));

  Frame();
  EXPECT_EQ(f->ScreenDelta(), (Vec2{0, 0}));
  EXPECT_EQ(f->startScreenPosition, (Vec2{100, 200}));
  // Three frames have run, but the frame of the down counts as age zero.
  EXPECT_NEAR(f->age, 2 * kFrame, 1e-5f);
}

TEST_F(FingersTest, WorldPositionsGoThroughTheConversionWithTheDistance) {
  fingers.SetScreenToWorld([](Vec3 p) { return Vec3{p.x / 100, p.y / 100, p.z + 10}; });
  Push(FingerPhase::Down, {100, 200});
  Frame();
  Push(FingerPhase::Move, {300, 200});
  Frame();
  const Finger* f = fingers.FindFinger(0);
  // The conversion gives 300/100, 200/100 and 1 + 10. The delta below is the difference of two
  // converted points, so the added 10 cancels out in z.
  EXPECT_EQ(f->GetWorldPosition(1), (Vec3{3, 2, 11}));
  EXPECT_EQ(f->GetStartWorldPosition(1), (Vec3{1, 2, 11}));
  EXPECT_EQ(f->GetWorldDelta(1), (Vec3{2, 0, 0}));
}

TEST_F(FingersTest, WithoutAConversionAScreenPointStandsForItself) {
  Push(FingerPhase::Down, {100, 200});
  Frame();
  EXPECT_EQ(fingers.FindFinger(0)->GetWorldPosition(5), (Vec3{100, 200, 5}));
}

// ---------------------------------------------------------------- taps

struct TapCase {
  const char* name;
  int framesHeld; // frames between the down and the up
  Vec2 moveBy;    // where the finger is when it lifts, from where it went down
  bool tap;
};
// GoogleTest finds this overload by argument type and shows the case's name in a failure.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class FingerTapTest : public FingersTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(FingerTapTest, AnUpIsATapOnlyWhenSoonAndNear) {
  const TapCase& c = GetParam();
  Push(FingerPhase::Down, {300, 300});
  Frame();
  // Starts at 1 because the frame of the up counts as well: with 14 the finger lifts 14/60, about
  // 0.233 seconds, after the down, and with 16 about 0.267. The cases stay a frame away from the
  // limit, so rounding in the summed time cannot decide them.
  for (int i = 1; i < c.framesHeld; ++i)
    Frame();
  // Both distance and time must pass: {12, -12} ends about 17 away and still taps, {0, 21} does
  // not.
  Push(FingerPhase::Up, Vec2{300, 300} + c.moveBy);
  const std::vector<std::string> last = Frame();
  EXPECT_EQ(std::find(last.begin(), last.end(), "tap 0") != last.end(), c.tap);
  EXPECT_EQ(last.front(), "up 0");
}

// 15 frames at 60 per second is the quarter second limit.
INSTANTIATE_TEST_SUITE_P(
    Gestures, FingerTapTest,
    ::testing::Values(TapCase{"QuickAndStill", 1, {0, 0}, true}, TapCase{"JustInTime", 14, {0, 0}, true},
                      TapCase{"HeldTooLong", 16, {0, 0}, false}, TapCase{"SmallWobble", 3, {12, -12}, true},
                      TapCase{"Dragged", 3, {60, 0}, false}, TapCase{"DraggedJustTooFar", 3, {0, 21}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- hooks

TEST_F(FingersTest, HooksRunByPriorityBeforeThePublicEventsAndCanMarkTheFinger) {
  std::vector<std::string> order;
  // Added first yet called second, so the order comes from the priorities and not from when a hook
  // was added.
  auto late = fingers.AddHook(5, [&order](FingerPhase, Finger&) { order.push_back("late"); });
  auto early = fingers.AddHook(Fingers::kUiHookPriority, [&order](FingerPhase phase, Finger& f) {
    order.push_back("early");
    if (phase == FingerPhase::Down) f.startedOverGui = true;
  });
  bool sawMark = false;
  auto pub = fingers.OnFingerDown.Subscribe([&](Finger& f) {
    order.push_back("public");
    sawMark = f.startedOverGui;
  });
  Push(FingerPhase::Down, {1, 1});
  Frame();
  // Down, then the same frame's update.
  EXPECT_THAT(order, ElementsAre("early", "late", "public", "early", "late"));
  // The mark set by the early hook on the down has to be on the finger before public handlers run;
  // they rely on it to tell touches that began over the interface.
  EXPECT_TRUE(sawMark);

  order.clear();
  // Resetting the handle removes the hook, so the next update reaches only the late one. The
  // public handler listens for downs and stays silent.
  early.Reset();
  Frame();
  EXPECT_THAT(order, ElementsAre("late"));
}

TEST_F(FingersTest, ASourceReplacedByAHandlerDoesNotLoseTheEventsOfThisFrame) {
  // Runs on the first down while the second is still to be delivered, so the frame's events must
  // outlast the source they came from. Nothing is pushed afterwards, as the queue pointer may no
  // longer point to a live source.
  auto swap = fingers.OnFingerDown.Subscribe([this](Finger&) { fingers.SetSource(nullptr); });
  Push(FingerPhase::Down, {1, 1}, 0);
  Push(FingerPhase::Down, {2, 2}, 1);
  EXPECT_THAT(Frame(), ElementsAre("down 0", "down 1", "update 0", "update 1"));
  EXPECT_EQ(fingers.Source(), nullptr);
}

// The scopes end in reverse order, so the outer instance has to become current again when the
// inner one goes. The first check also requires that no earlier test has left an instance behind.
TEST(FingersCurrentTest, TheNewestLiveInstanceIsCurrent) {
  Engine engine;
  EXPECT_EQ(Fingers::Current(), nullptr);
  {
    Fingers outer(engine);
    {
      Fingers inner(engine);
      EXPECT_EQ(Fingers::Current(), &inner);
    }
    EXPECT_EQ(Fingers::Current(), &outer);
  }
  EXPECT_EQ(Fingers::Current(), nullptr);
}

} // namespace
