// The animation state: tracks, queues, what listeners hear and in which order, and the
// poses it applies.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Subscription;
using namespace engine::skeleton;

// Two child bones with setup rotations 0 and 10 carry the animations. The keys of pose and lean
// stand still at 30 and 90 on the same bone, so a blend of the two can be worked out by hand,
// while wave moves only b and jump only a's y. walk has no bone keys at all and serves the event
// and timing tests.
const char* kMoves = R"({"name": "Moves",
  "bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root", "rotation": 10}],
  "events": [{"name": "step", "int": 1, "float": 0.5, "string": "x"}, {"name": "land"}],
  "animations": [
    {"name": "walk", "duration": 1,
     "events": [{"time": 0, "name": "step", "string": "left"}, {"time": 0.5, "name": "step", "string": "right", "int": 2}]},
    {"name": "jump", "duration": 0.5,
     "bones": [{"bone": "a", "translate": [{"time": 0, "y": 0}, {"time": 0.5, "y": 100}]}],
     "events": [{"time": 0.25, "name": "land"}]},
    {"name": "wave", "duration": 0.4, "bones": [{"bone": "b", "rotate": [{"time": 0, "angle": 0}, {"time": 0.4, "angle": 40}]}]},
    {"name": "pose", "duration": 2, "bones": [{"bone": "a", "rotate": [{"time": 0, "angle": 30}]}]},
    {"name": "lean", "duration": 2, "bones": [{"bone": "a", "rotate": [{"time": 0, "angle": 90}]}]}
  ]})";

// Wide enough for the rounding that builds up when steps such as 0.2f are added together.
constexpr float kTol = 1e-4f;

class SkeletonStateTest : public ::testing::Test {
protected:
  // A fatal failure here makes gtest skip the test body, so the tests may use skeleton and state
  // without checking them.
  void SetUp() override {
    data = ReadSkeletonJson(kMoves, "Moves.json");
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
  }

  // Writes what the state's listeners hear into `heard`.
  void Listen() {
    // The returned Subscription is kept in subs, so the listener lives as long as the fixture and
    // not just until this call returns.
    subs.push_back(state->OnStart.Subscribe([this](TrackEntry& e) { heard.push_back("start " + e.AnimationName()); }));
    subs.push_back(
        state->OnInterrupt.Subscribe([this](TrackEntry& e) { heard.push_back("interrupt " + e.AnimationName()); }));
    subs.push_back(state->OnEnd.Subscribe([this](TrackEntry& e) { heard.push_back("end " + e.AnimationName()); }));
    subs.push_back(
        state->OnComplete.Subscribe([this](TrackEntry& e) { heard.push_back("complete " + e.AnimationName()); }));
    // The string value is appended only when there is one, so a land event reads "event land" and
    // a step event "event step left".
    subs.push_back(state->OnEvent.Subscribe([this](TrackEntry&, const SkeletonEvent& e) {
      heard.push_back("event " + e.Name() + (e.stringValue.empty() ? "" : " " + e.stringValue));
    }));
  }

  // Updates in whole steps, so the total passes seconds when it is no multiple of step: Run(1.5f,
  // 0.2f) makes eight updates, 1.6 s in all.
  void Run(float seconds, float step) {
    // The margin stops an extra update when the summed t lands a rounding error below seconds.
    for (float t = 0; t < seconds - 1e-4f; t += step)
      state->Update(step);
  }

  // Reads what the last Apply left on bone a; Update by itself moves time but poses nothing.
  float A() const { return skeleton->FindBone("a")->Rotation(); }

  // One data object serves both the skeleton and the state, which ties the bones an animation
  // names to the bones being posed.
  std::shared_ptr<const SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
  // Declared after state, so on destruction the subscriptions go first, while the state still
  // exists.
  std::vector<Subscription> subs;
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(SkeletonStateTest, ALoopCompletesAtEachEndAndFiresItsEventsInTimeOrder) {
  Listen();
  auto entry = state->SetAnimation(0, "walk", true);
  ASSERT_TRUE(entry);
  EXPECT_EQ(heard, Heard{"start walk"}); // at once, inside the call
  heard.clear();
  // Steps land exactly on the event at 0.5 and on the loop's end: both count there.
  Run(2, 0.25f);
  // Eight steps of 0.25 reach exactly 2.0. The step that completes the second loop also fires the
  // key at time 0 of the third, which is why the list ends with "left" after the last "complete
  // walk".
  EXPECT_EQ(heard, (Heard{"event step left", "event step right", "complete walk", "event step left", "event step right",
                          "complete walk", "event step left"}));
  EXPECT_TRUE(entry->IsComplete());
  EXPECT_FALSE(entry->IsEnded());
  // Track time runs on across loops, while animation time wraps: 2 s into a loop of 1 s is 0
  // again, not 1.
  EXPECT_NEAR(entry->TrackTime(), 2, kTol);
  EXPECT_NEAR(entry->AnimationTime(), 0, kTol);
}

TEST_F(SkeletonStateTest, EntryListenersHearBeforeTheStateAndEventsCarryTheirValues) {
  std::vector<std::string> order;
  auto entry = state->SetAnimation(0, "walk", false);
  // The events are copied out, because the listener is handed just a reference for the length of
  // the call.
  std::vector<SkeletonEvent> events;
  auto a = entry->OnEvent.Subscribe([&](TrackEntry&, const SkeletonEvent& e) {
    order.push_back("entry");
    events.push_back(e);
  });
  auto b = state->OnEvent.Subscribe([&](TrackEntry&, const SkeletonEvent&) { order.push_back("state"); });
  // One step of 0.6 passes the keys at 0 and 0.5. Both listeners hear the first event before
  // either hears the second, so the order alternates.
  state->Update(0.6f);
  EXPECT_EQ(order, (Heard{"entry", "state", "entry", "state"}));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].intValue, 1); // the event's default
  // Neither key sets a float, so the value comes from the event's own definition.
  EXPECT_FLOAT_EQ(events[0].floatValue, 0.5f);
  EXPECT_EQ(events[0].stringValue, "left"); // the key's own
  EXPECT_EQ(events[1].intValue, 2);
  // The time is that of the key, not the 0.6 the update reached.
  EXPECT_FLOAT_EQ(events[1].time, 0.5f);
}

TEST_F(SkeletonStateTest, AOnceThroughAnimationCompletesOnceAndHoldsItsLastPose) {
  Listen();
  auto entry = state->SetAnimation(0, "jump", false);
  heard.clear();
  Run(1.5f, 0.2f);
  // The 1.6 s played are more than three times jump's length, yet the completion is heard once and
  // no loop restarts the event.
  EXPECT_EQ(heard, (Heard{"event land", "complete jump"}));
  EXPECT_TRUE(entry->IsComplete());
  // Without looping, animation time stops at the duration while the track goes on.
  EXPECT_NEAR(entry->AnimationTime(), 0.5f, kTol);
  state->Apply(*skeleton);
  // The last key has y at 100 and the bone reads 1, so lengths are scaled by 0.01 on loading.
  EXPECT_NEAR(skeleton->FindBone("a")->Y(), 1, kTol);
  EXPECT_EQ(state->GetCurrent(0), entry); // it stays on its track
}

TEST_F(SkeletonStateTest, SettingAnotherAnimationInterruptsAndEndsTheOldOneFirst) {
  Listen();
  auto walk = state->SetAnimation(0, "walk", true);
  // No mix is set, so walk ends inside this call instead of living on as the entry being faded
  // from.
  auto jump = state->SetAnimation(0, "jump", false);
  EXPECT_EQ(heard, (Heard{"start walk", "interrupt walk", "end walk", "start jump"}));
  EXPECT_TRUE(walk->IsEnded());
  EXPECT_EQ(state->GetCurrent(0), jump);
  EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "jump");
}

TEST_F(SkeletonStateTest, QueuedEntriesTakeOverWhenTheEntryBeforeCompletes) {
  Listen();
  state->SetAnimation(0, "jump", false);
  auto wave = state->AddAnimation(0, "wave", false, 0);
  ASSERT_TRUE(wave);
  // A delay of 0 is turned into the moment the entry before completes, here jump's length of 0.5.
  EXPECT_NEAR(wave->Delay(), 0.5f, kTol);
  EXPECT_EQ(state->GetCurrent(0)->Next(), wave);
  auto late = state->AddAnimation(0, "pose", false, 0.3f); // 0.3 s into wave
  heard.clear();
  // Three steps reach 0.6, which crosses the switch at 0.5 in the middle of the last one and
  // leaves 0.1 for wave.
  Run(0.6f, 0.2f);
  EXPECT_EQ(heard, (Heard{"event land", "complete jump", "interrupt jump", "end jump", "start wave"}));
  EXPECT_EQ(state->GetCurrent(0), wave);
  // The rest of the step that crossed the switch went to the new entry.
  EXPECT_NEAR(wave->TrackTime(), 0.1f, kTol);
  heard.clear();
  // wave stands at 0.25 after this, still short of the 0.3 at which pose is due. The next step
  // takes it to 0.35, so pose starts with the 0.05 left over and wave is cut before its own end at
  // 0.4.
  state->Update(0.15f);
  EXPECT_TRUE(heard.empty());
  state->Update(0.1f);
  EXPECT_EQ(state->GetCurrent(0), late);
  EXPECT_NEAR(late->TrackTime(), 0.05f, kTol);
}

TEST_F(SkeletonStateTest, QueuedAfterALoopItWaitsForTheEndOfTheCurrentLoop) {
  auto walk = state->SetAnimation(0, "walk", true);
  state->Update(1.3f);
  auto jump = state->AddAnimation(0, "jump", false, 0);
  // At 1.3 the walk is in its second loop, which ends at 2. The delay counts from the start of the
  // track entry, not from the time of queuing.
  EXPECT_NEAR(jump->Delay(), 2, kTol);
  // This reaches 1.9, just before the loop's end; the next step reaches 2.1 and hands 0.1 to jump.
  state->Update(0.6f);
  EXPECT_EQ(state->GetCurrent(0), walk);
  state->Update(0.2f);
  EXPECT_EQ(state->GetCurrent(0), jump);
  EXPECT_NEAR(jump->TrackTime(), 0.1f, kTol);
}

TEST_F(SkeletonStateTest, ADelayedFirstEntryWaitsBeforeItPlaysOrPoses) {
  // On an empty track the queued entry becomes the current one at once, but its time stands still
  // until the delay has run out.
  auto pose = state->AddAnimation(0, "pose", false, 0.5f);
  ASSERT_EQ(state->GetCurrent(0), pose);
  state->Update(0.3f);
  EXPECT_FLOAT_EQ(pose->TrackTime(), 0);
  // Apply answers false when no entry posed anything, so a waiting entry leaves the skeleton
  // alone.
  EXPECT_FALSE(state->Apply(*skeleton));
  EXPECT_NEAR(A(), 0, kTol);
  state->Update(0.3f);
  EXPECT_NEAR(pose->TrackTime(), 0.1f, kTol);
  EXPECT_TRUE(state->Apply(*skeleton));
  EXPECT_NEAR(A(), 30, kTol);
}

TEST_F(SkeletonStateTest, ListenersMayChangeTheStateAndHearTheResultAfterThem) {
  Listen();
  // Subscribed after Listen, so "complete jump" is already written down when this listener
  // replaces the entry from inside Update.
  auto sub = state->OnComplete.Subscribe([this](TrackEntry& e) {
    if (e.AnimationName() == "jump") state->SetAnimation(0, "pose", true);
  });
  state->SetAnimation(0, "jump", false);
  heard.clear();
  state->Update(0.6f);
  EXPECT_EQ(heard, (Heard{"event land", "complete jump", "interrupt jump", "end jump", "start pose"}));
  // Set in the update, posed in the same frame.
  state->Apply(*skeleton);
  EXPECT_NEAR(A(), 30, kTol);
}

TEST_F(SkeletonStateTest, AThrowingListenerIsLoggedAndTheOthersStillHear) {
  Listen();
  // Throws on both starts below. What is heard after the first one shows that the exception does
  // not leave SetAnimation or stop later notifications.
  auto bad = state->OnStart.Subscribe([](TrackEntry&) { throw std::runtime_error("boom"); });
  LogCapture log;
  state->SetAnimation(0, "walk", true);
  state->SetAnimation(0, "jump", false);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(heard, (Heard{"start walk", "interrupt walk", "end walk", "start jump"}));
}

TEST_F(SkeletonStateTest, AListenerMayDestroyTheStateThatCallsIt) {
  bool ended = false;
  auto entry = state->SetAnimation(0, "jump", false);
  // Destroys the state while its own Update is on the stack; the entry survives because the test
  // holds it too.
  auto sub = entry->OnComplete.Subscribe([this](TrackEntry&) { state.reset(); });
  auto end = entry->OnEnd.Subscribe([&](TrackEntry&) { ended = true; });
  state->Update(1);
  EXPECT_EQ(state, nullptr);
  // The end listener sits on the surviving entry, so it would have heard an end had destroying the
  // state raised one.
  EXPECT_FALSE(ended);
  EXPECT_EQ(entry->AnimationName(), "jump"); // a kept entry still reads
}

TEST_F(SkeletonStateTest, UnknownAnimationsAndTracksAreLoggedAndChangeNothing) {
  auto walk = state->SetAnimation(0, "walk", true);
  LogCapture log;
  EXPECT_EQ(state->SetAnimation(0, "run", true), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation not found: run"));
  // Names are matched by case, so "Walk" is not "walk".
  EXPECT_EQ(state->AddAnimation(0, "Walk", true, 0), nullptr);
  EXPECT_EQ(state->SetAnimation(-1, "walk", true), nullptr);
  // MaxTracks itself is one past the highest index allowed.
  EXPECT_EQ(state->SetAnimation(AnimationState::MaxTracks, "walk", true), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_EQ(state->GetCurrent(0), walk);
  EXPECT_FALSE(walk->IsEnded());
  // The refused AddAnimation queued nothing behind walk.
  EXPECT_EQ(walk->Next(), nullptr);
  EXPECT_EQ(state->GetCurrent(7), nullptr);
}

TEST_F(SkeletonStateTest, TimeScalesOfTheStateAndTheEntryMultiply) {
  auto walk = state->SetAnimation(0, "walk", true);
  walk->SetTimeScale(1.25f);
  state->SetTimeScale(2);
  // 0.1 s times 2 for the state and 1.25 for the entry gives 0.25.
  state->Update(0.1f);
  EXPECT_NEAR(walk->TrackTime(), 0.25f, kTol);
}

TEST_F(SkeletonStateTest, HigherTracksApplyOverLowerOnes) {
  state->SetAnimation(0, "pose", true);
  state->SetAnimation(1, "wave", true);
  state->Update(0.2f);
  state->Apply(*skeleton);
  EXPECT_NEAR(A(), 30, kTol);
  EXPECT_NEAR(skeleton->FindBone("b")->Rotation(), 30, kTol); // setup 10 + 20
  // lean keys the same rotation as pose on track 0, so the higher track's 90 replaces the 30. No
  // update comes between, so an entry already poses at time 0.
  state->SetAnimation(2, "lean", false);
  state->Apply(*skeleton);
  EXPECT_NEAR(A(), 90, kTol);
  EXPECT_EQ(state->TrackCount(), 3);
  EXPECT_EQ(state->GetCurrent(1)->AnimationName(), "wave");
  EXPECT_EQ(state->GetCurrent(10), nullptr);
  ASSERT_TRUE(state->SetAnimation(10, "jump", false));
  // The count is the highest track used plus one, with the gaps included: track 10 makes it 11.
  EXPECT_EQ(state->TrackCount(), 11);
}

TEST_F(SkeletonStateTest, AReplacedAnimationsOwnPropertiesReturnToTheSetupPose) {
  state->SetAnimation(0, "pose", true);
  state->Update(0.1f);
  state->Apply(*skeleton);
  ASSERT_NEAR(A(), 30, kTol);
  state->SetAnimation(0, "wave", true); // keys only b
  state->Update(0.1f);
  state->Apply(*skeleton);
  // wave has no key for a, so nothing in it would undo the 30 left by pose; the state itself has
  // to put a back.
  EXPECT_NEAR(A(), 0, kTol);
  EXPECT_EQ(state->GetCurrent(0)->MixingFrom(), nullptr);
}

TEST_F(SkeletonStateTest, AMixFadesTheNewAnimationInOverItsDuration) {
  state->SetAnimation(0, "pose", true);
  state->Update(0.1f);
  state->Apply(*skeleton);
  // Applies to entries set from here on, so pose is untouched and lean picks it up as its mix
  // duration.
  state->SetDefaultMix(1);
  auto lean = state->SetAnimation(0, "lean", true);
  EXPECT_FLOAT_EQ(lean->MixDuration(), 1);
  ASSERT_TRUE(lean->MixingFrom());
  state->Update(0.25f);
  state->Apply(*skeleton);
  // A quarter of the one-second mix has passed: 30 + (90 - 30) * 0.25 = 45.
  EXPECT_NEAR(A(), 45, kTol);
  state->Update(0.75f);
  state->Apply(*skeleton);
  EXPECT_NEAR(A(), 90, kTol);
  // Once the mix is complete, lean lets go of the entry it faded from.
  EXPECT_EQ(lean->MixingFrom(), nullptr);
}

TEST_F(SkeletonStateTest, EmptyAnimationsFadeATrackOutAndClearingEndsItWhereItStands) {
  Listen();
  state->SetAnimation(0, "pose", true);
  state->Update(0.1f);
  state->Apply(*skeleton);
  // Fades over one second towards the setup rotation 0, so half way the 30 of pose has become 15.
  auto empty = state->SetEmptyAnimation(0, 1);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->AnimationName(), "<empty>");
  state->Update(0.5f);
  state->Apply(*skeleton);
  EXPECT_NEAR(A(), 15, kTol);
  state->Update(0.5f);
  state->Apply(*skeleton);
  EXPECT_NEAR(A(), 0, kTol);

  state->SetAnimation(0, "lean", true);
  state->AddAnimation(0, "walk", true, 0);
  state->Update(0.1f);
  state->Apply(*skeleton);
  heard.clear();
  state->ClearTrack(0);
  // The queued walk ends before the current lean, and it gets an end although it has not started.
  EXPECT_EQ(heard, (Heard{"end walk", "end lean"}));
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_FALSE(state->Apply(*skeleton));
  EXPECT_NEAR(A(), 90, kTol); // the pose stays
}

TEST_F(SkeletonStateTest, ClearTracksEndsEveryTrack) {
  Listen();
  state->SetAnimation(0, "walk", true);
  state->SetAnimation(3, "wave", true);
  heard.clear();
  state->ClearTracks();
  // Tracks end in ascending order, and the unused tracks 1 and 2 between them add nothing.
  EXPECT_EQ(heard, (Heard{"end walk", "end wave"}));
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_EQ(state->GetCurrent(3), nullptr);
}

} // namespace
