/*
 * Sets up a fight between two teams and reports on it from outside. Build must come first: it
 * registers components, seeds the generator, makes the fighters, links the teams and only then
 * lets anyone enter. Afterwards the queries read each actor's Die flag, while the hit
 * subscriptions fill the log as blows land. Before Build both sides are empty, so the fight
 * already counts as over, with no winner.
 */
#include "actors/arena/ArenaScenario.h"

#include <cstdio>

#include "actors/core/ActorComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/templates/Templates.h"

namespace actors {

ArenaScenario::ArenaScenario(Options options) : options_(std::move(options)) {}

ArenaScenario::~ArenaScenario() = default;

bool ArenaScenario::Build() {
  RegisterActorComponents();
  // Seeded before any template is instantiated, so draws made while fighters are created belong to
  // the repeatable sequence too.
  engine::Random::InitState(options_.seed);
  teams_[0] = std::make_shared<TeamModel>(0, 8);
  teams_[1] = std::make_shared<TeamModel>(1, 9);
  teams_[0]->AddEnemyTeam(*teams_[1]);
  teams_[1]->AddEnemyTeam(*teams_[0]);
  const std::string* paths[2] = {&options_.left, &options_.right};
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < options_.perSide; ++i) {
      engine::InstantiateOptions where;
      // With gap 4 and spacing 1.5 the right side stands at x 2, 3.5 and 5, the left at -2, -3.5
      // and -5.
      const float x = (options_.gap * 0.5f + options_.spacing * static_cast<float>(i)) * (side == 0 ? -1.0f : 1.0f);
      where.position = engine::Vec3{x, 0, 0};
      engine::TemplateRef templ = engine::Templates::Load(*paths[side]);
      engine::GameObject* object = templ ? engine::Templates::Instantiate(*templ, where) : nullptr;
      Actor* actor = object ? object->GetComponent<Actor>() : nullptr;
      auto* fighter = object ? object->GetComponent<ArenaFighter>() : nullptr;
      if (!actor || !fighter) {
        engine::Log::Error("Arena: '" + *paths[side] + "' makes no arena fighter");
        // Fighters made before the failure stay in their lists, but none has entered.
        return false;
      }
      object->SetName(object->Name() + std::to_string(side) + "_" + std::to_string(i));
      sides_[side].emplace_back(actor);
      teams_[side]->AddAlly(actor);
      teams_[1 - side]->AddEnemy(actor);
      // The handler writes to hitLog_ through this, so the subscription is kept in the scenario.
      subscriptions_.push_back(fighter->HitDealt.Subscribe([this](const ArenaFighter::Hit& hit) {
        char line[160];
        const HitResult& r = hit.result;
        // An unset flag prints as a dash: a critical, hurting success for 12.5 reads "A>B SC--H-
        // 12.5000". Text beyond 159 characters is cut.
        std::snprintf(line, sizeof line, "%s>%s %s%s%s%s%s%s %.4f",
                      hit.attacker ? hit.attacker->Owner()->Name().c_str() : "?",
                      hit.defender ? hit.defender->Owner()->Name().c_str() : "?", r.Success ? "S" : "-",
                      r.Critical ? "C" : "-", r.Evade ? "E" : "-", r.Block ? "B" : "-", r.Hurt ? "H" : "-",
                      r.LastHit ? "L" : "-", static_cast<double>(r.Damage));
        hitLog_.emplace_back(line);
      }));
    }
  }
  // A second pass, so both teams' lists are complete before the first fighter enters.
  for (int side = 0; side < 2; ++side) {
    for (const auto& actor : sides_[side]) {
      actor->Owner()->GetComponent<ArenaFighter>()->Enter(*actor, teams_[side]);
    }
  }
  return true;
}

int ArenaScenario::Standing(int side) const {
  int count = 0;
  for (const auto& actor : sides_[side]) {
    // A destroyed actor reads as null and counts as fallen.
    if (actor && !actor->Die) ++count;
  }
  return count;
}

int ArenaScenario::Winner() const {
  if (!Over()) return -1;
  if (Standing(0) > 0) return 0;
  if (Standing(1) > 0) return 1;
  // Reached when nobody stands on either side, so a double defeat also gives -1.
  return -1;
}

} // namespace actors
