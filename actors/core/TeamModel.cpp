/*
 * Keeps two separate records for a team: the ids of allied and enemy teams with the layer masks
 * built from them, and plain lists of actors. Ids and masks only grow here, while actors come and
 * go one entry at a time. Listing an actor changes neither the ids nor the masks.
 */
#include "actors/core/TeamModel.h"

#include <algorithm>

#include "actors/core/Actor.h"
#include "framework/utils/LayerMaskExtension.h"

namespace actors {
namespace {

// An actor added twice stays listed once after this; an absent one changes nothing.
void RemoveFirst(ActorList& list, const Actor* actor) {
  auto it = std::find_if(list.begin(), list.end(), [actor](const engine::Ref<Actor>& a) { return a == actor; });
  if (it != list.end()) list.erase(it);
}

} // namespace

TeamModel::TeamModel(int teamId, int layer) : teamId_(teamId), layer_(layer) { AddAllyTeam(*this); }

TeamModel::~TeamModel() = default;

const std::shared_ptr<TeamModel>& TeamModel::NullModel() {
  // Built on the first call and shared, so a change made through one holder shows for all.
  static const std::shared_ptr<TeamModel> model = std::make_shared<TeamModel>(-1, framework::Layers::Default);
  return model;
}

void TeamModel::AddAllyTeam(const TeamModel& team) {
  if (!allyLookUp_.insert(team.TeamId()).second) return;
  allyLayerMask_ = framework::LayerMaskExtension::AddLayer(allyLayerMask_, team.Layer());
}

void TeamModel::AddEnemyTeam(const TeamModel& team) {
  if (!enemyLookup_.insert(team.TeamId()).second) return;
  enemyLayerMask_ = framework::LayerMaskExtension::AddLayer(enemyLayerMask_, team.Layer());
}

void TeamModel::AddAlly(Actor* actor) { allies_.emplace_back(actor); }
void TeamModel::RemoveAlly(const Actor* actor) { RemoveFirst(allies_, actor); }
void TeamModel::AddEnemy(Actor* actor) { enemies_.emplace_back(actor); }
void TeamModel::RemoveEnemy(const Actor* actor) { RemoveFirst(enemies_, actor); }

} // namespace actors
