// The status engine on actors made in code: the add rules in their order (lock, template,
// adding condition, global stack, immunity, override, local stack, refresh), exact class
// matching, expiry and collection after the frame, the clears, the bus announcements, a
// deferred start and the thresholds.
#include "actors/status/StatusEngine.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "actors/status/Statuses.h"
#include "engine/templates/Template.h"
#include "framework/EventBus.h"
#include "framework/pool/PoolManager.h"

namespace {

using actors::Actor;
using actors::BaseStatus;
using actors::StatusTemplate;

// A status that counts how often it is ended and executed, so the tests can see what the engine
// did to it. Its behaviour is set through public fields, either by the template's setup or on the
// added status itself.
class MarkStatus : public BaseStatus {
public:
  static constexpr std::string_view kName = "MarkStatus";
  std::string_view ClassName() const override { return kName; }
  void End() override { ++ends; }
  void Execute() override {
    ++executes;
    if (onExecute) onExecute();
  }
  // With refuse set, only an add whose owner is also its target passes, which lets one template
  // show both answers.
  bool ValidateAddingCondition(Actor* owner, Actor* target) override { return !refuse || owner == target; }
  int ends = 0;
  int executes = 0;
  bool refuse = false;
  std::function<void()> onExecute;
};

// A subclass is a class of its own.
class OtherMark : public MarkStatus {
public:
  // Hides the inherited name, which the templates and lookups use; ClassName must be overridden as
  // well, or the object would still report MarkStatus.
  static constexpr std::string_view kName = "OtherMark";
  std::string_view ClassName() const override { return kName; }
};

// Makes a template whose builder adds an S and then applies setup. The type_identity_t keeps setup
// out of type deduction, so a plain lambda converts to the std::function and S is taken from the
// explicit argument or the default. The builder captures setup by value and so does not depend on
// the caller's object.
template <class S = MarkStatus> StatusTemplate Template(std::type_identity_t<std::function<void(S&)>> setup = {}) {
  return StatusTemplate(engine::Template::FromBuilder(std::string(S::kName), [setup](engine::GameObject& root) {
    S* status = root.AddComponent<S>();
    // Set before setup runs, so a test can replace it with its own duration.
    status->SetDuration(10);
    if (setup) setup(*status);
  }));
}

class StatusEngineTest : public actortest::CombatTest {
protected:
  void TearDown() override {
    // The pool manager is a singleton that outlives a test, so parked objects would carry over
    // into the next one without this.
    framework::PoolManager::Instance()->Reset();
    CombatTest::TearDown();
  }
  // Parked in the pool once collected, so a test may still look at it.
  static StatusTemplate Pooled(StatusTemplate templ) {
    framework::PoolManager::Instance()->Preload(templ.Template(), 2);
    return templ;
  }
  // A fighter with a status engine component, which makes it a target that statuses can be added
  // to.
  Actor* Carrier(const std::string& name = "Carrier") {
    return Fighter(name, 100, {}, [](engine::GameObject& o) { o.AddComponent<actors::StatusEngine>(); });
  }
};

// One add in a case: who adds, whether it is forced, and whether AddStatus must return a status.
struct Step {
  int source; // 0: a, 1: b, 2: the carrier itself
  bool forced;
  bool added;
};

std::vector<Step> ElevenThenNoMore() {
  // The limit of 10 still admits an eleventh status, so the twelfth add is the first to be
  // refused.
  std::vector<Step> steps(11, {0, false, true});
  steps.push_back({0, false, false});
  return steps;
}

// Each row replays its adds against one carrier and checks every answer, then the number of
// statuses listed at the end. A refused add and a refresh look alike here, since both return null;
// the final count is what tells them apart.
TEST_F(StatusEngineTest, AddRulesInTheirOrder) {
  struct Case {
    std::string name;
    std::function<void(MarkStatus&)> templ;
    std::function<void(actors::IStatusEngine&)> setup;
    std::vector<Step> steps;
    int count;
  };
  auto stack = [](int local, int global) {
    // Captures by copy, because the returned setup runs after the two parameters are gone.
    return [=](MarkStatus& s) {
      s.SetMaxLocalStack(local);
      s.SetMaxGlobalStack(global);
    };
  };
  // The two limits count differently. A global limit of 1 refuses only once two are present, so
  // two get in. A local limit of 2 stops the third add from the same source, while another source
  // may still add its own, which makes three.
  const std::vector<Case> cases = {
      {"the global stack lets one more than its limit in",
       stack(5, 1),
       {},
       {{0, false, true}, {0, false, true}, {0, false, false}},
       2},
      {"the default global stack holds eleven", stack(20, 10), {}, ElevenThenNoMore(), 11},
      {"the local stack counts per source",
       stack(2, 10),
       {},
       {{0, false, true}, {0, false, true}, {0, false, false}, {1, false, true}},
       3},
      {"a present non-stackable status is refreshed, not added", {}, {}, {{0, false, true}, {1, false, false}}, 1},
      {"an immune class refuses unless forced",
       {},
       [](actors::IStatusEngine& e) { e.SetImmune(MarkStatus::kName, true); },
       {{0, false, false}, {0, true, true}},
       1},
      {"immunity added twice needs two removals",
       {},
       [](actors::IStatusEngine& e) {
         // Immunity is counted, not switched: two additions and one removal leave one, so the add
         // is still refused.
         e.SetImmune(MarkStatus::kName, true);
         e.SetImmune(MarkStatus::kName, true);
         e.SetImmune(MarkStatus::kName, false);
       },
       {{0, false, false}},
       0},
      {"one immune tag of two lets it in",
       [](MarkStatus& s) {
         // A status with several tags is refused only when each of them is immune, so fire alone
         // does not stop this one.
         s.Tagger().AddTags({"fire", "ice"});
       },
       [](actors::IStatusEngine& e) { e.SetImmuneTag("fire", true); },
       {{0, false, true}},
       1},
      {"both tags immune refuse unless forced",
       [](MarkStatus& s) {
         s.Tagger().AddTags({"fire", "ice"});
       },
       [](actors::IStatusEngine& e) {
         // With both tags covered nothing is left to let the status in, and only the forced add
         // passes.
         e.SetImmuneTag("fire", true);
         e.SetImmuneTag("ice", true);
       },
       {{0, false, false}, {0, true, true}},
       1},
      {"a locked engine refuses even a forced add",
       {},
       [](actors::IStatusEngine& e) { e.SetIsLocked(true); },
       {{0, true, false}},
       0},
      {"the adding condition is asked",
       [](MarkStatus& s) { s.refuse = true; },
       {},
       {{0, false, false}, {2, false, true}},
       1},
  };
  for (const Case& c : cases) {
    // New actors for each row, so that stacks, immunities and locks do not leak from one case into
    // the next.
    Actor* carrier = Carrier();
    // The order must match the numbers in Step::source.
    Actor* sources[] = {Fighter("A", 10), Fighter("B", 10), carrier};
    // Runs before the first add, because immunities and the lock are consulted when a status is
    // added.
    if (c.setup) c.setup(carrier->StatusEngine());
    const StatusTemplate templ = Template<MarkStatus>(c.templ);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      BaseStatus* added = carrier->StatusEngine().AddStatus(sources[step.source], templ, step.forced);
      EXPECT_EQ(added != nullptr, step.added) << c.name << ", add " << i;
      if (added) {
        EXPECT_TRUE(added->IsRunning()) << c.name;
        EXPECT_EQ(added->Target(), carrier) << c.name;
        // The status object hangs below the carrier in the transform tree.
        EXPECT_EQ(added->GetTransform()->Parent(), carrier->GetTransform()) << c.name;
      }
    }
    EXPECT_EQ(carrier->StatusEngine().CountStatus(MarkStatus::kName), c.count) << c.name;
  }
}

TEST_F(StatusEngineTest, ARefreshTakesTheNewSourceAndAFullTimerAndReturnsNothing) {
  Actor* carrier = Carrier();
  Actor* a = Fighter("A", 10);
  Actor* b = Fighter("B", 10);
  const StatusTemplate templ = Template();
  BaseStatus* first = carrier->StatusEngine().AddStatus(a, templ, false);
  ASSERT_NE(first, nullptr);
  // Sixty frames make one second, so the timer runs down from 10 to 9.
  for (int i = 0; i < 60; ++i)
    Frame();
  EXPECT_NEAR(first->DurationTimer(), 9, 1e-3);
  // Starts out non-null, so the null afterwards proves that the call wrote to it.
  BaseStatus* out = first;
  EXPECT_FALSE(carrier->StatusEngine().TryAddStatus(b, templ, out, false));
  EXPECT_EQ(out, nullptr);
  // The deferred variant refreshes in the same way and likewise hands nothing back.
  EXPECT_FALSE(carrier->StatusEngine().TryAddStatusDeferredStart(b, templ, out, false));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(first->Source(), b);
  EXPECT_FLOAT_EQ(first->DurationTimer(), 10);
  EXPECT_TRUE(carrier->StatusEngine().HasStatus(MarkStatus::kName, b));
  // The refresh replaced the source, so the first actor no longer counts as having a status here.
  EXPECT_FALSE(carrier->StatusEngine().HasStatusFromSource(a));
}

TEST_F(StatusEngineTest, ClassesMatchExactlyAndTagsAreFound) {
  Actor* carrier = Carrier();
  Actor* a = Fighter("A", 10);
  ASSERT_NE(
      carrier->StatusEngine().AddStatus(a, Template<OtherMark>([](OtherMark& s) { s.Tagger().AddTag("ice"); }), false),
      nullptr);
  actors::IStatusEngine& engine = carrier->StatusEngine();
  // OtherMark derives from MarkStatus, yet a lookup by the base name does not find it.
  EXPECT_EQ(engine.CountStatus(MarkStatus::kName), 0);
  EXPECT_EQ(engine.CountStatus(OtherMark::kName), 1);
  EXPECT_EQ(engine.CountStatus(OtherMark::kName, a), 1);
  EXPECT_EQ(engine.GetStatus(MarkStatus::kName), nullptr);
  EXPECT_TRUE(engine.HasStatusWithTag("ice"));
  EXPECT_FALSE(engine.HasStatusWithTag("fire"));
  // A non-stackable mark is a new status although an OtherMark is present.
  EXPECT_NE(engine.AddStatus(a, Template(), false), nullptr);
}

TEST_F(StatusEngineTest, AnOverriddenTemplateStopsTheSameSourcesOthersButNotPermanentOnes) {
  Actor* carrier = Carrier();
  Actor* a = Fighter("A", 10);
  Actor* b = Fighter("B", 10);
  // Adding an overridden status stops the ones of its class that the same source put there
  // earlier. This happens before the stack rules, so the second add from one source gives a new
  // status instead of a refresh.
  const StatusTemplate templ = Template([](MarkStatus& s) { s.SetOverridden(true); });
  const StatusTemplate lasting = Template([](MarkStatus& s) {
    s.SetOverridden(true);
    s.SetPermanent(true);
  });
  // The order of the adds matters: the last one meets a status from another source, a permanent
  // one and an ordinary one from its own source, and only the ordinary one is stopped.
  auto* fromB = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(b, templ, false));
  auto* kept = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(a, lasting, false));
  auto* first = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(a, templ, false));
  auto* second = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(a, templ, false));
  ASSERT_TRUE(fromB && kept && first && second);
  EXPECT_TRUE(first->IsExpired());
  EXPECT_EQ(first->ends, 1);
  EXPECT_FALSE(kept->IsExpired());
  EXPECT_FALSE(fromB->IsExpired());
  EXPECT_FALSE(second->IsExpired());
  // Stopping runs End at once, but the status stays listed until the end of the frame, so the
  // count drops from 4 to 3 only after Frame.
  EXPECT_EQ(carrier->StatusEngine().CountStatus(MarkStatus::kName), 4) << "stopped, not yet collected";
  Frame();
  EXPECT_EQ(carrier->StatusEngine().CountStatus(MarkStatus::kName), 3);
}

TEST_F(StatusEngineTest, ExpiryIsCollectedAfterTheFrameAndAnnounced) {
  Actor* carrier = Carrier();
  Actor* a = Fighter("A", 10);
  std::vector<std::string> heard;
  framework::EventBus::AddListener(actors::StatusEventKey::AddStatus,
                                   framework::Callback<Actor*, Actor*, BaseStatus*>(
                                       [&](Actor* const& source, Actor* const& target, BaseStatus* const&) {
                                         heard.push_back("add " + source->Owner()->Name() + ">" +
                                                         target->Owner()->Name());
                                       }));
  framework::EventBus::AddListener(
      actors::StatusEventKey::RemoveStatus,
      framework::Callback<Actor*, BaseStatus*>(
          [&](Actor* const& target, BaseStatus* const&) { heard.push_back("remove " + target->Owner()->Name()); }));
  // Pooled because the test reads the status's counters after it has been collected.
  const StatusTemplate templ = Pooled(Template([](MarkStatus& s) { s.SetDuration(0.25f); }));
  auto* status = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(a, templ, false));
  ASSERT_NE(status, nullptr);
  (void)carrier->StatusEngine().AddStatus(a, templ, false);
  EXPECT_EQ(heard, (std::vector<std::string>{"add A>Carrier"})) << "a refresh is not announced";
  // Taken while the status is still listed; that it is still set at the end shows the object was
  // parked and not destroyed.
  engine::Ref<engine::GameObject> object(status->Owner());
  int frames = 0;
  // The limit of 100 frames keeps a status that never expires from hanging the test.
  while (carrier->StatusEngine().CountStatus(MarkStatus::kName) > 0 && frames < 100)
    Frame(), ++frames;
  // Fifteen frames of 1/60 add up to 0.25 seconds, and the status leaves the list on the
  // sixteenth, having executed in every one of them.
  EXPECT_EQ(frames, 16) << "a quarter second at sixty frames (the refresh reset the timer)";
  EXPECT_EQ(status->ends, 1) << "an expired status ends once, when it is collected";
  EXPECT_EQ(status->executes, 16);
  EXPECT_EQ(heard, (std::vector<std::string>{"add A>Carrier", "remove Carrier"}));
  ASSERT_TRUE(object);
  EXPECT_FALSE(object->ActiveInHierarchy()) << "back in the pool";
}

TEST_F(StatusEngineTest, ClearsStopWhatTheyMatchAndThePermanentOnlyWhenForced) {
  Actor* carrier = Carrier();
  Actor* a = Fighter("A", 10);
  Actor* b = Fighter("B", 10);
  actors::IStatusEngine& engine = carrier->StatusEngine();
  // A local stack of 5 lets both adds from the first source stand as separate statuses; otherwise
  // the second would only refresh the first.
  auto stackable = [](bool permanent, const char* tag) {
    return Template([=](MarkStatus& s) {
      s.SetMaxLocalStack(5);
      s.SetPermanent(permanent);
      s.Tagger().AddTag(tag);
    });
  };
  struct Case {
    std::string name;
    std::function<void()> clear;
    int left;
  };
  // Every case starts from an ordinary and a permanent hot status from a, and an ordinary cold one
  // from b. Clearing all without force leaves the permanent one, so 1 remains. Clearing by source
  // a with force takes both of its statuses and leaves b's, again 1. The cold tag, and the class
  // together with b, each match a single status and leave 2.
  const std::vector<Case> cases = {
      {"all", [&] { engine.ClearAllStatus(false); }, 1},
      {"all, forced", [&] { engine.ClearAllStatus(true); }, 0},
      {"by tag", [&] { engine.ClearStatuses("cold", false); }, 2},
      {"by class", [&] { engine.ClearStatusesOfClass(MarkStatus::kName, false); }, 1},
      {"by class and source", [&] { engine.ClearStatusesOfClass(MarkStatus::kName, b, false); }, 2},
      {"by source", [&] { engine.ClearStatusesFromSource(a, true); }, 1},
      {"one", [&] { engine.ClearStatus(engine.GetStatus(MarkStatus::kName, b), false); }, 2},
  };
  for (const Case& c : cases) {
    // Forced, so that the permanent status of the previous case goes as well; the frame after it
    // collects them, and the size check below relies on an empty list.
    engine.ClearAllStatus(true);
    Frame();
    (void)engine.AddStatus(a, stackable(false, "hot"), false);
    (void)engine.AddStatus(a, stackable(true, "hot"), false);
    (void)engine.AddStatus(b, stackable(false, "cold"), false);
    ASSERT_EQ(engine.Statuses().size(), 3u) << c.name;
    c.clear();
    EXPECT_EQ(engine.Statuses().size(), 3u) << c.name << ": cleared statuses wait for the late step";
    Frame();
    EXPECT_EQ(engine.Statuses().size(), static_cast<std::size_t>(c.left)) << c.name;
  }
}

TEST_F(StatusEngineTest, ClearingAClassAtOnceUnlistsWithoutAnnouncing) {
  Actor* carrier = Carrier();
  int removes = 0;
  framework::EventBus::AddListener(
      actors::StatusEventKey::RemoveStatus,
      framework::Callback<Actor*, BaseStatus*>([&](Actor* const&, BaseStatus* const&) { ++removes; }));
  // Pooled so that the counter can still be read once the status has left the list.
  auto* status = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(carrier, Pooled(Template()), false));
  ASSERT_NE(status, nullptr);
  // Unlike the other clears, this one ends and unlists the status within the call, without waiting
  // for the frame, and no RemoveStatus event follows later.
  carrier->StatusEngine().ClearStatusesOfClassAtOnce(MarkStatus::kName, false);
  EXPECT_TRUE(carrier->StatusEngine().Statuses().empty());
  EXPECT_EQ(status->ends, 1);
  Frame();
  EXPECT_EQ(removes, 0);
}

TEST_F(StatusEngineTest, AClearedStatusEndsAgainWhenCollected) {
  Actor* carrier = Carrier();
  auto* status = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(carrier, Pooled(Template()), false));
  ASSERT_NE(status, nullptr);
  // Clearing calls End immediately and the later collection calls it once more, whereas a status
  // that runs out is ended only on collection. An End override therefore has to cope with being
  // called twice.
  carrier->StatusEngine().ClearStatus(status, false);
  EXPECT_EQ(status->ends, 1);
  Frame();
  EXPECT_EQ(status->ends, 2);
}

TEST_F(StatusEngineTest, ADeferredStatusWaitsUnstartedUntilTheCallerStartsIt) {
  Actor* carrier = Carrier();
  BaseStatus* out = nullptr;
  // The status is added and listed but neither runs nor ages. Its 0.05 seconds are three frames,
  // so ten frames would have used it up had it been started.
  ASSERT_TRUE(carrier->StatusEngine().TryAddStatusDeferredStart(
      carrier, Template([](MarkStatus& s) { s.SetDuration(0.05f); }), out, false));
  auto* status = static_cast<MarkStatus*>(out);
  for (int i = 0; i < 10; ++i)
    Frame();
  EXPECT_FALSE(status->IsRunning());
  EXPECT_EQ(status->executes, 0);
  EXPECT_EQ(carrier->StatusEngine().Statuses().size(), 1u);
  status->StartStatus();
  for (int i = 0; i < 10; ++i)
    Frame();
  // Only the engine's list is checked here, as this template is not pooled and the status may no
  // longer exist.
  EXPECT_TRUE(carrier->StatusEngine().Statuses().empty());
}

TEST_F(StatusEngineTest, AStatusMayAddToItsOwnEngineWhileItTicks) {
  Actor* carrier = Carrier();
  const StatusTemplate other = Template<OtherMark>();
  auto* status = static_cast<MarkStatus*>(carrier->StatusEngine().AddStatus(carrier, Template(), false));
  ASSERT_NE(status, nullptr);
  // Set on the live status, not on the template, so the engine's list grows during this status's
  // own tick.
  status->onExecute = [&] { (void)carrier->StatusEngine().AddStatus(carrier, other, false); };
  Frame();
  Frame();
  // The second frame adds again, but OtherMark is not stackable, so that add only refreshes the
  // one already there.
  EXPECT_EQ(carrier->StatusEngine().CountStatus(OtherMark::kName), 1);
  EXPECT_EQ(carrier->StatusEngine().CountStatus(MarkStatus::kName), 1);
}

TEST_F(StatusEngineTest, AMissingTemplateIsRefused) {
  Actor* carrier = Carrier();
  // Force does not get past an empty template.
  EXPECT_EQ(carrier->StatusEngine().AddStatus(carrier, StatusTemplate(), true), nullptr);
  // In a list, the empty template is skipped and the one after it is still added.
  carrier->StatusEngine().AddStatuses(carrier, {StatusTemplate(), Template()});
  EXPECT_EQ(carrier->StatusEngine().Statuses().size(), 1u);
}

} // namespace
