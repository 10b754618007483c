/*
 * All the null engines live in one function-local static, and the Shared methods hand out
 * references to its members. Asking for one kind makes them all, and they last until the process
 * ends. Methods that must return a reference to a list give out an empty static one.
 */
#include "actors/null/NullEngines.h"

#include <limits>

#include "actors/core/Actor.h"
#include "actors/damage/HitResult.h"
#include "actors/status/BaseStatus.h"

namespace actors {
namespace {

// Made together on first use, in the order the actor class lists them.
struct SharedNullEngines {
  NullGraphicEngine graphic;
  NullDamageCalculator damage;
  NullTargetFinder target;
  NullMovementEngine movement;
  NullStatusEngine status;
  NullAnimationEngine animation;
  NullStatGroup stats;
  NullInputHandler input;
  NullHealth health;
};

SharedNullEngines& Engines() {
  // Initialised once, even when several threads arrive here first together.
  static SharedNullEngines engines;
  return engines;
}

} // namespace

NullGraphicEngine& NullGraphicEngine::Shared() { return Engines().graphic; }
NullAnimationEngine& NullAnimationEngine::Shared() { return Engines().animation; }
NullMovementEngine& NullMovementEngine::Shared() { return Engines().movement; }
NullInputHandler& NullInputHandler::Shared() { return Engines().input; }
NullStatGroup& NullStatGroup::Shared() { return Engines().stats; }
NullHealth& NullHealth::Shared() { return Engines().health; }
NullStatusEngine& NullStatusEngine::Shared() { return Engines().status; }
const IStatusEngine::StatusList& NullStatusEngine::Statuses() const {
  // Static because a reference is returned; an ordinary local would be gone by the time the caller
  // reads it.
  static const StatusList empty;
  return empty;
}

NullTargetFinder& NullTargetFinder::Shared() { return Engines().target; }
NullDamageCalculator& NullDamageCalculator::Shared() { return Engines().damage; }

// The largest float, so limiting a finite value to it changes nothing.
float NullStatGroup::GetMaxConstraint(const std::string&) const { return std::numeric_limits<float>::max(); }

const std::vector<ModifierPtr>& NullStatGroup::GetModifiers(const std::string&) const {
  static const std::vector<ModifierPtr> none;
  return none;
}

engine::Subscription NullHealth::SubscribeValueChanged(ValueListener listener) {
  // Goes into the event of the one shared instance, so listeners meant for different actors end up
  // together.
  return valueChanged_.Subscribe(std::move(listener));
}

HitResult NullDamageCalculator::CalculateDamage(Actor&, Actor&, DamageSource&, ITagger&) {
  // The hit fails without the actors, the source or the tagger being touched.
  return HitResult::FailedResult;
}

} // namespace actors
