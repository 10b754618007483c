// The skeletal animation engine over a real skeleton component: animation sets, name
// resolution, change against ensure against force under the lock, and the lookups.
#include "actors/animation/SkeletalAnimationEngine.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ActorSkeletonFixture.h"
#include "actors/animation/AnimationSet.h"
#include "actors/animation/SkeletonAnimationExtension.h"
#include "actors/core/Actor.h"
#include "actors/core/ActorComponents.h"
#include "actors/core/TeamModel.h"
#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/templates/Template.h"

namespace actortest {
namespace {

using actors::AnimationSet;
using actors::SkeletalAnimationEngine;
using actors::SkeletonAnimationExtension;
using actors::SwappableAnimation;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;

// Builds on the critter of the shared fixture, which brings the skeleton, the scene and Frames(),
// where 60 frames make a second. Engine() puts the animation engine and an actor on that critter,
// and Track0() reaches past the engine to the entry that really plays.
class SkeletalAnimationEngineTest : public CritterTest {
protected:
  // The engine on an actor, initialized as the actor does it.
  SkeletalAnimationEngine* Engine(std::vector<AnimationSet> sets = {}) {
    engine::GameObject* object = Critter();
    auto* animation = object->AddComponent<SkeletalAnimationEngine>();
    // The sets have to be given before the actor is initialized, because that also initializes
    // this engine and settles the current set. With an empty list the engine makes its own default
    // set.
    animation->SetAnimationSets(std::move(sets));
    auto* actor = object->AddComponent<actors::Actor>();
    object->SetActive(true);
    actor->InitializeActor(actors::TeamModel::NullModel());
    // An EXPECT, since the ASSERT macros return without a value and do not compile in a function
    // that returns a pointer.
    EXPECT_EQ(&actor->AnimationEngine(), animation);
    return animation;
  }
  // Goes through the actor's owner and its children to the skeleton component. The shared pointer
  // keeps an entry alive after it has been replaced, which the restart check in the lock test
  // needs.
  std::shared_ptr<engine::skeleton::TrackEntry> Track0(SkeletalAnimationEngine* e) {
    return e->GetComponent<actors::Actor>()
        ->Owner()
        ->GetComponentInChildren<engine::skeleton::SkeletonAnimation>()
        ->GetAnimationState()
        ->GetCurrent(0);
  }
};

TEST_F(SkeletalAnimationEngineTest, WithoutSetsTheDefaultSetMapsEveryAnimationToItself) {
  SkeletalAnimationEngine* e = Engine();
  const AnimationSet* set = e->CurrentAnimationSet();
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Keyword(), "default");
  std::vector<std::string> rows;
  for (const SwappableAnimation& row : set->SwappableAnimations()) {
    EXPECT_EQ(row.original, row.newAnimation);
    rows.push_back(row.original);
  }
  // The generated rows are exactly the skeleton's five animations, in this order, with nothing
  // added.
  EXPECT_THAT(rows, ElementsAre("idle", "idle_b", "walk", "sleep", "pay"));
  EXPECT_TRUE(e->HasAnimation("sleep"));
  EXPECT_FALSE(e->HasAnimation("dance"));

  // The capture starts before the call so that it sees the warning. The generated set already
  // holds the keyword "default", so adding it again is a duplicate.
  LogCapture log;
  e->AddNewAnimationSet("default");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Duplicate set default"));
}

TEST_F(SkeletalAnimationEngineTest, NamesGoThroughTheCurrentSet) {
  SkeletalAnimationEngine* e = Engine(
      {AnimationSet("default", {{"idle", "idle"}, {"walk", "walk"}}), AnimationSet("Sleepy", {{"idle", "idle_b"}})});
  e->ChangeAnimation("idle", true, false);
  EXPECT_EQ(e->CurrentAnimationName(), "idle");
  e->ChangeAnimationSet("Sleepy");
  // The request is the same as before and restart is off, but the name now resolves to idle_b.
  // That is not what plays, so the clip changes.
  e->ChangeAnimation("idle", true, false);
  EXPECT_EQ(e->CurrentAnimationName(), "idle_b");
  EXPECT_TRUE(e->IsPlaying("idle")); // the requested name, resolved
  // Passes when either half is false. Sleepy has a row for idle and none for idle_b, so idle_b is
  // a clip it plays but not a name to ask it for.
  EXPECT_FALSE(e->IsPlaying("idle_b") && e->HasAnimation("idle_b"));
  // Not in this set: ignored without a word; the ensure form reports it as done.
  LogCapture log;
  e->ChangeAnimation("walk", true, false);
  EXPECT_EQ(e->CurrentAnimationName(), "idle_b");
  // True means there is nothing left to wait for. A caller that repeats the request until it gets
  // true is not held up by a name the set lacks.
  EXPECT_TRUE(e->EnsureSetAnimation("walk", true, false));
  EXPECT_EQ(log.Lines().size(), 0u);
  // An unknown set keeps the current one.
  e->ChangeAnimationSet("Nope");
  EXPECT_EQ(e->CurrentAnimationSet()->Keyword(), "Sleepy");
  e->ChangeToDefaultAnimationSet();
  EXPECT_EQ(e->CurrentAnimationSet()->Keyword(), "default");
  // A set can be fetched by its keyword while another one is current, and asking for it does not
  // switch to it.
  EXPECT_EQ(e->GetAnimationSet("Sleepy")->GetSwapAnimation("idle"), "idle_b");
  EXPECT_EQ(e->GetAnimationSet("sleepy"), nullptr); // exact keyword
}

TEST_F(SkeletalAnimationEngineTest, ChangeEnsureAndForceAgainstTheLock) {
  // One row is one call made on a critter that plays idle. The row gives the clip expected
  // afterwards, whether track 0 got a new entry, and the answer of the ensure forms.
  struct Case {
    const char* name;
    bool lock;
    const char* call; // "change", "force", "ensure", "forceEnsure"
    const char* anim;
    bool restart;
    const char* plays; // after the call, starting from "idle" half played
    bool restarted;    // a new entry on track 0
    int answer;        // ensure forms: 1 true, 0 false; -1 for the others
  };
  // Ensure answers whether the clip was already playing when it was asked: for walk it starts the
  // clip and gives 0, for idle it gives 1. With restart on it gives 0 even for the playing clip
  // and leaves the entry alone. The lock and an unknown name both give 1.
  const Case cases[] = {
      {"change to another", false, "change", "walk", false, "walk", true, -1},
      {"change to the same keeps it", false, "change", "idle", false, "idle", false, -1},
      {"change to the same with restart starts it over", false, "change", "idle", true, "idle", true, -1},
      {"locked change does nothing", true, "change", "walk", false, "idle", false, -1},
      {"force ignores the lock", true, "force", "walk", false, "walk", true, -1},
      {"ensure of what plays is true", false, "ensure", "idle", false, "idle", false, 1},
      {"ensure with restart never restarts", false, "ensure", "idle", true, "idle", false, 0},
      {"ensure of another starts it and is false", false, "ensure", "walk", false, "walk", true, 0},
      {"ensure of a name outside the set is true", false, "ensure", "dance", false, "idle", false, 1},
      {"locked ensure is true and does nothing", true, "ensure", "walk", false, "idle", false, 1},
      {"forced ensure ignores the lock", true, "forceEnsure", "walk", false, "walk", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkeletalAnimationEngine* e = Engine();
    // Idle has to start before the lock is set below. A locked change does nothing, so track 0
    // would stay empty and there would be no entry to compare with.
    e->ChangeAnimation("idle", true, false);
    // Half a second moves the track time away from 0, so that a restart can be told from a clip
    // that simply went on.
    Frames(30);
    auto before = Track0(e);
    ASSERT_TRUE(before);
    e->SetLock(c.lock);
    // Stays at -1 for the forms that return nothing, which is what their rows expect.
    int answer = -1;
    const std::string call = c.call;
    // The row's text selects the call. A word that matches none of the four makes no call at all,
    // so new rows have to use one of them.
    if (call == "change") e->ChangeAnimation(c.anim, true, c.restart);
    if (call == "force") e->ForceChangeAnimation(c.anim, true, c.restart);
    if (call == "ensure") answer = e->EnsureSetAnimation(c.anim, true, c.restart) ? 1 : 0;
    if (call == "forceEnsure") answer = e->ForceEnsureSetAnimation(c.anim, true, c.restart) ? 1 : 0;
    EXPECT_EQ(e->CurrentAnimationName(), c.plays);
    // Entries are compared by address. The old one is still held by before, so a new entry cannot
    // get the same address by chance.
    EXPECT_EQ(Track0(e) != before, c.restarted);
    if (c.restarted) {
      // Exactly 0, because no frame has run since the call. Setting up frames between the call and
      // this check would break it.
      EXPECT_EQ(Track0(e)->TrackTime(), 0.0f);
    }
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(SkeletalAnimationEngineTest, CompletionTimeScaleAndFrames) {
  SkeletalAnimationEngine* e = Engine();
  // Nothing plays on track 0.
  EXPECT_TRUE(e->IsCurrentAnimationComplete());
  EXPECT_EQ(e->CurrentAnimationName(), "");
  e->ChangeAnimation("pay", false, false);
  EXPECT_FALSE(e->IsCurrentAnimationComplete());
  // The scale is passed on to the skeleton component and also enters FrameToSeconds: 30 frames are
  // 30 / 60 * 2 = 1 second of animation, and 0.5 at scale 1.
  e->SetTimeScale(2);
  EXPECT_EQ(SkeletonOf(e->Owner())->TimeScale(), 2.0f);
  EXPECT_FLOAT_EQ(e->FrameToSeconds(30), 1.0f);
  // Those 16 frames last about 0.27 s of real time, and the scale of 2 doubles that for the clip.
  // pay does not loop, so it can come to an end.
  Frames(16); // 0.53 s at double speed
  EXPECT_TRUE(e->IsCurrentAnimationComplete());
  e->SetTimeScale(1);
  EXPECT_FLOAT_EQ(e->FrameToSeconds(30), 0.5f);

  // Interrupting empties track 0, so the name is the empty string again, as it was before the
  // first change.
  e->InterruptAnimation();
  EXPECT_EQ(e->CurrentAnimationName(), "");
  e->SetClearStateOnDisable(true);
  EXPECT_TRUE(e->ClearStateOnDisable());
}

TEST_F(SkeletalAnimationEngineTest, LookupsAnswerWhatTheSkeletonHas) {
  SkeletalAnimationEngine* e = Engine();
  EXPECT_FLOAT_EQ(e->ObjectRelativeScale(), 2.0f);
  EXPECT_EQ(e->FindSlotIndex("eyes"), 1);
  // An unknown slot gives -1, so the index has to be checked before it is used. Unknown bones and
  // events give null instead.
  EXPECT_EQ(e->FindSlotIndex("tail"), -1);
  ASSERT_TRUE(e->FindBone("body"));
  EXPECT_EQ(e->FindBone("tail"), nullptr);
  ASSERT_TRUE(e->FindEvent("step"));
  EXPECT_EQ(e->FindEvent("step")->stringValue, "left");
  EXPECT_EQ(e->FindEvent("jump"), nullptr);
  EXPECT_FLOAT_EQ(e->GetAnimationDuration("idle_b"), 2.0f);
  // Names are case-sensitive, and an unknown one gives a duration of 0 rather than an error. A
  // caller that divides by the duration has to allow for that.
  EXPECT_EQ(e->GetAnimationDuration("Idle_b"), 0.0f);
  EXPECT_THAT(e->GetAnimationNamesContainString("idle"), ElementsAre("idle", "idle_b"));
  EXPECT_EQ(SkeletonAnimationExtension::GetAnimationNameContainString(SkeletonOf(e->Owner()), "ee"), "sleep");
  // The skeleton has no animation with an x in its name, and the empty optional says so; an empty
  // string is not used for it.
  EXPECT_EQ(SkeletonAnimationExtension::GetAnimationNameContainString(SkeletonOf(e->Owner()), "x"), std::nullopt);

  const engine::skeleton::Skin* blue = nullptr;
  ASSERT_TRUE(e->TryFindSkin("Blue", blue));
  e->SetSkin(blue);
  e->ApplySkin();
  EXPECT_EQ(SkeletonOf(e->Owner())->GetSkeleton()->GetSkin(), blue);
  // The failed search also sets blue to null. The check that the skeleton wears the skin needs the
  // old pointer, so it has to come before this line.
  EXPECT_FALSE(e->TryFindSkin("Red", blue));
  EXPECT_EQ(blue, nullptr);

  // A flip is the sign of the skeleton's scale on that axis, and the two axes are set separately.
  e->SetFlipX(true);
  e->SetFlipY(true);
  EXPECT_EQ(SkeletonOf(e->Owner())->GetSkeleton()->ScaleX(), -1.0f);
  EXPECT_EQ(SkeletonOf(e->Owner())->GetSkeleton()->ScaleY(), -1.0f);
  e->SetFlipX(false);
  EXPECT_EQ(SkeletonOf(e->Owner())->GetSkeleton()->ScaleX(), 1.0f);
}

TEST_F(SkeletalAnimationEngineTest, EventAndBoneListenersHearTheFrames) {
  SkeletalAnimationEngine* e = Engine();
  // The listeners capture heard and bones by reference. Both are declared before the subscription
  // that uses them, so they outlive it.
  std::vector<std::string> heard;
  auto events = e->SubscribeEvent([&](engine::skeleton::TrackEntry&, const engine::skeleton::SkeletonEvent& ev) {
    heard.push_back(ev.Name() + " " + ev.stringValue);
  });
  int bones = 0;
  auto local = e->UpdateLocal([&](engine::skeleton::SkeletonAnimation&) { ++bones; });
  e->ChangeAnimation("walk", true, false);
  // A third of a second of walk passes the step event once, while the bone listener runs once per
  // frame and so counts 20.
  Frames(20);
  EXPECT_THAT(heard, ElementsAre("step left"));
  EXPECT_EQ(bones, 20);
  e->UnsubcribeEvent(events);
  // The clip goes on for another half second, but the list must not grow once the listener has
  // been removed.
  Frames(30);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SkeletalAnimationEngineTest, WithoutASkeletonEveryAnswerIsEmpty) {
  engine::GameObject* object = scene->CreateGameObject("Bare");
  auto* e = object->AddComponent<SkeletalAnimationEngine>();
  // There is no actor on this object, so the engine is initialized directly. With no skeleton to
  // read, the default set is still made but has no rows.
  e->Initialize();
  ASSERT_TRUE(e->CurrentAnimationSet());
  EXPECT_TRUE(e->CurrentAnimationSet()->SwappableAnimations().empty());
  e->ChangeAnimation("idle", true, false);
  // With no rows every name is outside the set, so this is the same true that a missing name gets
  // elsewhere.
  EXPECT_TRUE(e->EnsureSetAnimation("idle", true, false));
  EXPECT_TRUE(e->IsCurrentAnimationComplete());
  EXPECT_EQ(e->FindSlotIndex("eyes"), -1);
  EXPECT_FLOAT_EQ(e->ObjectRelativeScale(), 1.0f);
  EXPECT_FALSE(e->SubscribeEvent([](auto&, auto&) {}).Active());
}

TEST(AnimationSet, RowsAndLookupEditSeparately) {
  LogCapture log;
  // The third row repeats the original name idle, which is what the duplicate handling below works
  // on.
  AnimationSet set("default", {{"idle", "idle"}, {"walk", "run"}, {"idle", "idle_b"}});
  // Builds the lookup from the rows in order. The second idle row is logged as an error and left
  // out, but it stays in the list until RemoveDuplicate brings the three rows down to two.
  set.InitializeRuntime();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "second row for \"idle\""));
  EXPECT_EQ(set.GetSwapAnimation("idle"), "idle"); // the first row wins
  EXPECT_EQ(set.GetSwapAnimation("walk"), "run");
  // A name without a row comes back as it is, so the result alone does not tell whether the set
  // knows it. HasAnimation answers that.
  EXPECT_EQ(set.GetSwapAnimation("jump"), "jump");
  set.RemoveDuplicate();
  ASSERT_EQ(set.SwappableAnimations().size(), 2u);
  // The new name is made from the original, not from the earlier replacement: walk was mapped to
  // run and now gives cat/walk, not cat/run. Rows and lookup are both updated.
  set.AddAnimationNamePrefix("cat/");
  EXPECT_EQ(set.GetSwapAnimation("walk"), "cat/walk");
  EXPECT_EQ(set.SwappableAnimations()[0].newAnimation, "cat/idle");
  set.AddSwapAnimation("sleep", "nap");
  // A second swap for the same original changes neither the rows nor the lookup: there are still
  // three rows and sleep still gives nap.
  set.AddSwapAnimation("sleep", "doze");
  EXPECT_EQ(set.SwappableAnimations().size(), 3u);
  EXPECT_EQ(set.GetSwapAnimation("sleep"), "nap");
  // Clearing the rows leaves the lookup as it was, until it is rebuilt.
  set.Clear();
  EXPECT_TRUE(set.HasAnimation("walk"));
  // Rebuilding from the empty list drops the old entries. Whoever edits the rows by clearing them
  // has to call this for the lookup to follow.
  set.InitializeRuntime();
  EXPECT_FALSE(set.HasAnimation("walk"));
}

TEST_F(SkeletalAnimationEngineTest, TheTemplateEntryAuthorsTheSets) {
  // The template names its components by type, so the types are registered before it is parsed and
  // instantiated.
  engine::skeleton::RegisterSkeletonComponents();
  actors::RegisterActorComponents();
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Cat", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Critter"},
        {"type": "SkeletalAnimationEngine", "animationSets": [
          {"keyword": "default", "swapAnimations": [{"original": "idle", "newAnimation": "idle_b"}]},
          {"keyword": "Empty"}, {"swapAnimations": []}]},
        {"type": "Actor"}]})"),
                                       "test");
  ASSERT_TRUE(templ);
  LogCapture log;
  engine::GameObject* cat = engine::Templates::Instantiate(*templ);
  ASSERT_TRUE(cat);
  // Exactly one warning also shows that the set with a keyword but no rows is accepted silently.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u); // the set without a keyword
  auto* actor = cat->GetComponent<actors::Actor>();
  actor->InitializeActor(actors::TeamModel::NullModel());
  actor->AnimationEngine().ChangeAnimation("idle", true, false);
  EXPECT_EQ(actor->AnimationEngine().CurrentAnimationName(), "idle_b");
  // The skeleton has a walk, but an authored default set takes the place of the generated one.
  // Only names with a row in it can be requested.
  EXPECT_FALSE(actor->AnimationEngine().HasAnimation("walk"));
}

} // namespace
} // namespace actortest
