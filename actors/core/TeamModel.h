#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "actors/core/ActorEngines.h"

namespace actors {

// An actor's team: its id, physics layer, the layer masks of its allies and enemies, and
// the actors listed as allies and enemies (in order, repeats allowed). A team is its own
// ally from the start.
class TeamModel {
public:
  TeamModel(int teamId, int layer);
  ~TeamModel();
  TeamModel(const TeamModel&) = delete;
  TeamModel& operator=(const TeamModel&) = delete;

  // The neutral team every actor without a team shares: id -1 on the "Default" layer.
  static const std::shared_ptr<TeamModel>& NullModel();

  int TeamId() const { return teamId_; }
  int Layer() const { return layer_; }
  std::int32_t EnemyLayerMask() const { return enemyLayerMask_; }
  std::int32_t AllyLayerMask() const { return allyLayerMask_; }
  ActorList& Allies() { return allies_; }
  ActorList& Enemies() { return enemies_; }
  const ActorList& Allies() const { return allies_; }
  const ActorList& Enemies() const { return enemies_; }

  // A team already known is skipped; else its id is added and its layer's bit set.
  void AddAllyTeam(const TeamModel& team);
  void AddEnemyTeam(const TeamModel& team);
  void AddAlly(Actor* actor);
  // The first occurrence only.
  void RemoveAlly(const Actor* actor);
  void AddEnemy(Actor* actor);
  void RemoveEnemy(const Actor* actor);
  bool IsAlly(int teamId) const { return allyLookUp_.contains(teamId); }
  bool IsEnemy(int teamId) const { return enemyLookup_.contains(teamId); }
  bool IsNeutral(int teamId) const { return !IsEnemy(teamId) && !IsAlly(teamId); }

private:
  int teamId_;
  int layer_;
  std::int32_t allyLayerMask_ = 0;
  std::int32_t enemyLayerMask_ = 0;
  ActorList allies_;
  ActorList enemies_;
  std::unordered_set<int> enemyLookup_;
  std::unordered_set<int> allyLookUp_;
};

} // namespace actors
