// Target finders and their queries on actors made in code: the closest, locked, random and
// focused queries, the AI switch, the pruning of the team's enemy list, and the sight
// tracker forcing finders to choose again.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "actors/targeting/TargetFinder.h"
#include "engine/physics/PhysicsTypes2D.h"

namespace {

using actors::Actor;

// Fixture with one team, id 0 on layer 8, shared by the hunters a test makes. Its enemy list is
// what their finders choose from, so a fighter that is not added to it goes unseen by the queries
// that search the list.
class TargetingTest : public actortest::CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    team = std::make_shared<actors::TeamModel>(0, 8);
  }

  Actor* Enemy(const std::string& name, float x, float y = 0) {
    Actor* enemy = Fighter(name, 10);
    enemy->GetTransform()->SetPosition({x, y, 0});
    // Enemies join the list in the order they are made, and the tests on ties and on the first
    // match depend on that order.
    team->AddEnemy(enemy);
    return enemy;
  }

  // Makes an actor with a finder and one query of type Q. The object stays inactive until the
  // finder, the configured query and the actor are all on it, so activation finds them complete.
  // The team and the AI switch come last; with AI off the finder would not choose.
  template <class Q> Actor* Hunter(std::function<void(Q&)> setup = {}, float x = 0) {
    engine::GameObject* object = scene->CreateGameObject("Hunter");
    object->SetActive(false);
    object->AddComponent<actors::TargetFinder>();
    Q* query = object->AddComponent<Q>();
    if (setup) setup(*query);
    auto* actor = object->AddComponent<Actor>();
    object->SetActive(true);
    actor->GetTransform()->SetPosition({x, 0, 0});
    actor->InitializeActor(team);
    actor->SetEnableAi(true);
    return actor;
  }

  // Runs a frame before reading the target, so each call also moves the cooldowns on by one frame.
  Actor* Target(Actor* hunter) {
    Frame();
    return hunter->TargetFinder().CurrentTargetEnemy();
  }

  std::shared_ptr<actors::TeamModel> team;
};

// Left and Right are both 2 away horizontally, and Left wins by coming first although it stands 7
// higher. Dead at 0.5 and the wrongly tagged enemy at 1 are nearer, so they would be picked if
// they were not skipped.
TEST_F(TargetingTest, TheClosestQueryPicksByHorizontalDistanceAndTheEarlierOnATie) {
  Actor* far = Enemy("Far", 5);
  Actor* left = Enemy("Left", -2, 7);
  Actor* right = Enemy("Right", 2);
  Actor* dead = Enemy("Dead", 0.5f);
  dead->Die = true;
  Actor* untagged = Enemy("Untagged", 1);
  // Despite its name, this is the enemy without the "Untagged" tag. The others keep the tag they
  // were made with and pass the filter.
  untagged->Owner()->SetTag("Ghost");
  Actor* hunter = Hunter<actors::ClosestTargetQuery>([](actors::ClosestTargetQuery& q) {
    q.UsingTagFilter = true;
    q.TagFilter = "Untagged";
  });
  EXPECT_EQ(Target(hunter), left) << "-2 and 2 tie: the earlier in the list stays; the height does not count";
  EXPECT_NE(Target(hunter), untagged);
  (void)far;
  (void)right;
}

TEST_F(TargetingTest, TheClosestQueryKeepsItsTargetForItsCooldownUnlessItGoesInactive) {
  Actor* first = Enemy("First", 3);
  Actor* second = Enemy("Second", 5);
  Actor* hunter = Hunter<actors::ClosestTargetQuery>([](actors::ClosestTargetQuery& q) { q.Cooldown = 0.5f; });
  ASSERT_EQ(Target(hunter), first);
  // Second is now nearer, 1 against 3, but the query does not look again until its cooldown is
  // over.
  second->GetTransform()->SetPosition({1, 0, 0});
  EXPECT_EQ(Target(hunter), first) << "cooling down";
  // 30 frames make up the 0.5 s cooldown.
  for (int i = 0; i < 30; ++i)
    Frame();
  EXPECT_EQ(Target(hunter), second) << "after the cooldown";
  // The cooldown started again with the last choice, so an immediate change shows that inactivity
  // does not wait for it.
  second->Owner()->SetActive(false);
  EXPECT_EQ(Target(hunter), first) << "an inactive target is dropped at once";
}

TEST_F(TargetingTest, ADeadTargetMakesTheFinderChooseAgain) {
  Actor* first = Enemy("First", 1);
  Actor* second = Enemy("Second", 2);
  // A cooldown of 100 s rules out an ordinary new choice during the test, which leaves the
  // target's death as the cause of the change.
  Actor* hunter = Hunter<actors::ClosestTargetQuery>([](actors::ClosestTargetQuery& q) { q.Cooldown = 100; });
  ASSERT_EQ(Target(hunter), first);
  first->Die = true;
  (void)Target(hunter); // sees it dead and forces the query
  EXPECT_EQ(Target(hunter), second);
}

TEST_F(TargetingTest, TheLockedQueryTakesTheFirstWithinItsRadiusAndKeepsItWhileItLives) {
  struct Case {
    float x;
    bool found;
  };
  // The query's default radius of 20 includes its edge: 20 is found, 20.01 is not. Distance counts
  // to either side, so -12 is found.
  for (const Case& c : {Case{20, true}, Case{20.01f, false}, Case{-12, true}}) {
    // The list is emptied for each case, or an enemy from an earlier case could be taken first.
    team->Enemies().clear();
    Actor* enemy = Enemy("Enemy", c.x);
    Actor* hunter = Hunter<actors::LockedTargetQuery>();
    EXPECT_EQ(Target(hunter) == enemy, c.found) << c.x;
  }
  team->Enemies().clear();
  Actor* near = Enemy("Near", 3);
  Actor* next = Enemy("Next", 4);
  Actor* hunter = Hunter<actors::LockedTargetQuery>();
  ASSERT_EQ(Target(hunter), near);
  // The radius limits only the choice of a new target: at 50 the locked one is kept until it dies.
  near->GetTransform()->SetPosition({50, 0, 0});
  EXPECT_EQ(Target(hunter), near) << "kept outside the radius";
  near->Die = true;
  EXPECT_EQ(Target(hunter), next);
}

// An empty list gives no target, and a list of one leaves the draw a single outcome, so the test
// needs no fixed seed.
TEST_F(TargetingTest, TheRandomQueryWithOneEnemyAlwaysTakesItAndWithNoneTakesNoOne) {
  Actor* hunter = Hunter<actors::RandomTargetQuery>();
  EXPECT_EQ(Target(hunter), nullptr);
  Actor* only = Enemy("Only", 9);
  for (int i = 0; i < 5; ++i) {
    // Forces a new draw in each round; otherwise the later rounds could merely read the target
    // kept from the first.
    hunter->TargetFinder().ForceUpdateTarget();
    EXPECT_EQ(Target(hunter), only);
  }
}

TEST_F(TargetingTest, TheRandomQueryTurnsToItsAttackerOncePerCooldown) {
  Actor* a = Enemy("A", 1);
  Actor* b = Enemy("B", 2);
  Actor* hunter = Hunter<actors::RandomTargetQuery>([](actors::RandomTargetQuery& q) {
    // Keeps the query's own timed change out of the test, so later changes of target come from
    // hits.
    q.ChangeTargetCooldown = 1000;
    q.ChangeOnHitCooldown = 1;
  });
  Frame(); // started
  auto* query = hunter->Owner()->GetComponent<actors::RandomTargetQuery>();
  Actor* picked = Target(hunter);
  // The first pick is random, so the test works with whichever of the two was not picked.
  Actor* other = picked == a ? b : a;
  // OnHit takes the attacker first and the one who was hit second. The first hit turns the hunter
  // at once, with no cooldown to wait for.
  query->OnHit(other, hunter, 0);
  EXPECT_EQ(Target(hunter), other);
  query->OnHit(picked, hunter, 0);
  EXPECT_EQ(Target(hunter), other) << "not again within the cooldown";
  query->OnHit(picked, a, 0);
  // 61 frames carry it just past the 1 s cooldown on turning to an attacker.
  for (int i = 0; i < 61; ++i)
    Frame();
  query->OnHit(picked, hunter, 0);
  EXPECT_EQ(Target(hunter), picked);
}

// The query ignores the team's list both ways: it names no one although an enemy is listed, and
// then names an actor that is not on the list.
TEST_F(TargetingTest, TheFocusedQueryAnswersWhatWasSet) {
  Actor* enemy = Enemy("Enemy", 1);
  Actor* elsewhere = Fighter("Elsewhere", 10);
  Actor* hunter = Hunter<actors::FocusSingleTargetQuery>();
  EXPECT_EQ(Target(hunter), nullptr);
  hunter->Owner()->GetComponent<actors::FocusSingleTargetQuery>()->SetTarget(elsewhere);
  EXPECT_EQ(Target(hunter), elsewhere) << "whatever the list holds";
  (void)enemy;
}

// With AI off the finder neither drops an inactive target nor prunes the list. One frame after AI
// is back on, the enemy is gone from the list, and so for every finder that shares the team.
TEST_F(TargetingTest, WithoutAiTheFinderKeepsItsTargetAndItsList) {
  Actor* enemy = Enemy("Enemy", 1);
  Actor* hunter = Hunter<actors::ClosestTargetQuery>();
  ASSERT_EQ(Target(hunter), enemy);
  hunter->SetEnableAi(false);
  enemy->Owner()->SetActive(false);
  EXPECT_EQ(Target(hunter), enemy) << "the last target stays";
  EXPECT_EQ(team->Enemies().size(), 1u) << "not pruned";
  hunter->SetEnableAi(true);
  Frame();
  EXPECT_TRUE(team->Enemies().empty()) << "an inactive enemy leaves the team's shared list";
}

TEST_F(TargetingTest, AFinderWithoutAQueryChoosesNoOne) {
  (void)Enemy("Enemy", 1);
  engine::GameObject* object = scene->CreateGameObject("Lost");
  object->SetActive(false);
  object->AddComponent<actors::TargetFinder>();
  auto* actor = object->AddComponent<Actor>();
  object->SetActive(true);
  actor->InitializeActor(team);
  actor->SetEnableAi(true);
  EXPECT_EQ(Target(actor), nullptr);
  // Sight is answered from the team's list and does not need a query, so the finder reports one
  // enemy while having no target.
  EXPECT_TRUE(actor->TargetFinder().HasEnemyInSight());
  EXPECT_EQ(actor->TargetFinder().NumberOfEnemyInSight(), 1);
}

TEST_F(TargetingTest, TheSightTrackerForcesFindersAimingAtADepartureToChooseAgain) {
  auto* tracker = scene->CreateGameObject("Sight")->AddComponent<actors::GlobalTargetFinder>();
  // A mask of one bit lets in layer 3 only, so the fighter entered on layer 4 below is not
  // tracked.
  tracker->ActorMask = 1 << 3;
  Actor* first = Enemy("First", 1);
  Actor* second = Enemy("Second", 2);
  // The long cooldown means that only the tracker can make the hunter let go of a living, active
  // target.
  Actor* hunter = Hunter<actors::ClosestTargetQuery>([](actors::ClosestTargetQuery& q) { q.Cooldown = 100; });
  // Calls the trigger handler by hand in place of a physics contact. Team id and layer are set
  // first, because the tracker sorts and filters the actor by them on entry.
  auto enter = [&](Actor* actor, int teamId, int layer) {
    actor->SetTeamId(teamId);
    actor->Owner()->SetLayer(layer);
    engine::Contact2D contact;
    contact.gameObject = actor->Owner();
    tracker->OnTriggerEnter2D(contact);
  };
  enter(first, 1, 3);
  enter(second, 1, 3);
  // The hunter enters as well, as the tracker deals with finders of actors it has seen.
  enter(hunter, 0, 3);
  Actor* masked = Fighter("Masked", 10);
  enter(masked, 1, 4);
  ASSERT_NE(tracker->GetTeamActors(1), nullptr);
  EXPECT_EQ(tracker->GetTeamActors(1)->size(), 2u);
  // A team with no actor in sight gives null and not an empty list, so callers must check before
  // using it.
  EXPECT_EQ(tracker->GetTeamActors(2), nullptr);
  EXPECT_TRUE(tracker->IsActorInSight(first->Owner()->InstanceId()));
  EXPECT_FALSE(tracker->IsActorInSight(masked->Owner()->InstanceId()));

  ASSERT_EQ(Target(hunter), first);
  // Second is nearer now, 0.5 against 1, but the cooldown still holds the hunter on First until
  // First leaves.
  second->GetTransform()->SetPosition({0.5f, 0, 0});
  engine::Contact2D leaving;
  leaving.gameObject = first->Owner();
  tracker->OnTriggerExit2D(leaving);
  Frame(); // the departure is settled after the frame: the query's cooldown ends
  EXPECT_EQ(tracker->GetTeamActors(1)->size(), 1u);
  EXPECT_EQ(Target(hunter), second);
}

} // namespace
