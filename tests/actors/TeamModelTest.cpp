// Teams: their id sets, layer masks and actor lists.
#include "actors/core/TeamModel.h"

#include <gtest/gtest.h>

#include "actors/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

using actors::Actor;
using actors::TeamModel;

// Neutral means neither ally nor enemy, which is how an id that was never added, such as 8, reads.
// The mask has one bit per layer, so layer 3 gives 1 << 3 = 8, and the null team's layer 0 gives
// 1.
TEST(TeamModel, ANewTeamIsItsOwnAllyAndKnowsNoOneElse) {
  TeamModel team(7, 3);
  EXPECT_TRUE(team.IsAlly(7));
  EXPECT_FALSE(team.IsNeutral(7));
  EXPECT_FALSE(team.IsEnemy(7));
  EXPECT_TRUE(team.IsNeutral(8));
  EXPECT_EQ(team.AllyLayerMask(), 1 << 3);
  EXPECT_EQ(team.EnemyLayerMask(), 0);

  const TeamModel& none = *TeamModel::NullModel();
  EXPECT_EQ(none.TeamId(), -1);
  EXPECT_EQ(none.Layer(), 0);
  EXPECT_TRUE(none.IsAlly(-1));
  EXPECT_TRUE(none.IsNeutral(0));
  EXPECT_EQ(none.AllyLayerMask(), 1);
  EXPECT_EQ(TeamModel::NullModel(), TeamModel::NullModel()); // one shared team
}

// Adding a team twice changes nothing. The bit is the layer modulo 32, as shifting a 32-bit int by
// 40 is undefined in C++: 40 becomes 8, the heroes' own bit, and the ally mask stays 1 << 8.
TEST(TeamModel, TeamsAreAddedOnceAndTheirLayersSetBitsModulo32) {
  TeamModel heroes(1, 8);
  TeamModel monsters(2, 9);
  TeamModel wrapped(3, 40); // layer 40 is bit 8
  heroes.AddEnemyTeam(monsters);
  heroes.AddEnemyTeam(monsters);
  heroes.AddAllyTeam(wrapped);
  EXPECT_TRUE(heroes.IsEnemy(2));
  EXPECT_FALSE(heroes.IsNeutral(2));
  EXPECT_EQ(heroes.EnemyLayerMask(), 1 << 9);
  EXPECT_EQ(heroes.AllyLayerMask(), 1 << 8);
  EXPECT_TRUE(heroes.IsAlly(3));

  // A team listed both ways is both.
  heroes.AddAllyTeam(monsters);
  EXPECT_TRUE(heroes.IsAlly(2));
  EXPECT_TRUE(heroes.IsEnemy(2));
}

TEST(TeamModel, ActorListsKeepRepeatsAndRemoveTheFirstOccurrence) {
  engine::Engine engine;
  engine::Scene* scene = engine.Scenes().ActiveScene();
  Actor* a = scene->CreateGameObject("A")->AddComponent<Actor>();
  Actor* b = scene->CreateGameObject("B")->AddComponent<Actor>();
  TeamModel team(1, 0);
  team.AddAlly(a);
  team.AddAlly(b);
  team.AddAlly(a);
  ASSERT_EQ(team.Allies().size(), 3u);
  // From a, b, a only the first a goes and the order of the rest is kept, leaving b, a.
  team.RemoveAlly(a);
  ASSERT_EQ(team.Allies().size(), 2u);
  EXPECT_EQ(team.Allies()[0], b);
  EXPECT_EQ(team.Allies()[1], a);
  team.RemoveAlly(nullptr); // nothing listed as none
  EXPECT_EQ(team.Allies().size(), 2u);
  team.AddEnemy(b);
  // Removing an actor that is not listed leaves the list as it was.
  team.RemoveEnemy(a);
  EXPECT_EQ(team.Enemies().size(), 1u);
  team.RemoveEnemy(b);
  EXPECT_TRUE(team.Enemies().empty());

  // A destroyed actor reads as gone in the lists.
  engine::DestroyImmediate(a->Owner());
  EXPECT_EQ(team.Allies()[1], nullptr);
}

} // namespace
