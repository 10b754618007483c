/*
 * Keeps the names by which templates refer to code: component names in the engine's global
 * registry, and state names in a map private to this file. RegisterActorComponents has to run
 * before templates using these components are loaded, as ArenaScenario::Build does. State types
 * are added separately through RegisterActorStateType and looked up when Actor::ReadFields meets a
 * "startingState". The two tables treat repeats differently: a component name keeps its first
 * registration, a state name takes its latest.
 */
#include "actors/core/ActorComponents.h"

#include <map>

#include "actors/animation/SkeletalAnimationEngine.h"
#include "actors/arena/Arena.h"
#include "actors/core/Actor.h"
#include "actors/damage/DamageCalculator.h"
#include "actors/damage/HitEffects.h"
#include "actors/decision/StateMachineInput.h"
#include "actors/graphic/SkeletalGraphicEngine.h"
#include "actors/health/Health.h"
#include "actors/health/HealthHit.h"
#include "actors/input/MultiInputHandler.h"
#include "actors/movement/SimpleMovementEngine.h"
#include "actors/status/StatusEngine.h"
#include "actors/status/Statuses.h"
#include "actors/targeting/TargetFinder.h"
#include "engine/templates/ComponentRegistry.h"

namespace actors {
namespace {

// Skips a name that is already present, which is what makes repeated calls harmless; it also means
// that a different component registered earlier under the same name stays in place. Without an
// apply argument the component is registered with an empty field reader.
template <class T>
void Add(engine::ComponentRegistry& registry, const char* name, engine::ComponentRegistry::ApplyFields<T> apply = {}) {
  if (!registry.Contains(name)) registry.Register<T>(name, std::move(apply));
}

// The map is built on first use, so a state may be registered even from another file's static
// initializer, whatever the order those run in. The transparent std::less<> lets find take a
// string_view without making a string.
std::map<std::string, std::type_index, std::less<>>& StateTypes() {
  static std::map<std::string, std::type_index, std::less<>> types;
  return types;
}

} // namespace

// The strings are what templates must spell, so renaming one cuts off the templates that use it. A
// new component needs its own entry here before templates can name it through this function.
void RegisterActorComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (!registry.Contains("Actor")) registry.Register<Actor>("Actor", &Actor::ReadFields);
  if (!registry.Contains("SkeletalAnimationEngine")) {
    registry.Register<SkeletalAnimationEngine>("SkeletalAnimationEngine", &SkeletalAnimationEngine::ReadFields);
  }
  if (!registry.Contains("SkeletalGraphicEngine")) {
    registry.Register<SkeletalGraphicEngine>("SkeletalGraphicEngine", &SkeletalGraphicEngine::ReadFields);
  }
  Add<Health>(registry, "Health", &Health::ReadFields);
  Add<HealthHit>(registry, "HealthHit", &HealthHit::ReadFields);
  Add<SimpleMovementEngine>(registry, "SimpleMovementEngine", &SimpleMovementEngine::ReadFields);
  Add<BaseInputHandler>(registry, "BaseInputHandler", &BaseInputHandler::ReadFields);
  // Only the base handler's fields are read; a field of MultiInputHandler's own would need a
  // reader added here.
  Add<MultiInputHandler>(registry, "MultiInputHandler",
                         [](MultiInputHandler& h, engine::ComponentFields& f) { BaseInputHandler::ReadFields(h, f); });
  Add<StateMachineInput>(registry, "StateMachineInput", &StateMachineInput::ReadFields);
  Add<DamageCalculator>(registry, "DamageCalculator", &DamageCalculator::ReadFields);
  Add<StatusEngine>(registry, "StatusEngine", &StatusEngine::ReadFields);
  Add<StatStatus>(registry, "StatStatus", &StatStatus::ReadFields);
  // Likewise reads just the fields common to BaseStatus.
  Add<RestoreHpStatus>(registry, "RestoreHpStatus",
                       [](RestoreHpStatus& s, engine::ComponentFields& f) { BaseStatus::ReadFields(s, f); });
  Add<DamageOvertime>(registry, "DamageOvertime", &DamageOvertime::ReadFields);
  Add<DamageProtectionShield>(registry, "DamageProtectionShield", &DamageProtectionShield::ReadFields);
  Add<ImmuneStatusTagThreshold>(registry, "ImmuneStatusTagThreshold", &ImmuneStatusTagThreshold::ReadFields);
  Add<StatusAtCenter>(registry, "StatusAtCenter", &StatusAtCenter::ReadFields);
  Add<StatusOnHead>(registry, "StatusOnHead", &StatusOnHead::ReadFields);
  Add<StatusFollowSkeletalBone>(registry, "StatusFollowSkeletalBone", &StatusFollowSkeletalBone::ReadFields);
  Add<TargetFinder>(registry, "TargetFinder", &TargetFinder::ReadFields);
  Add<ClosestTargetQuery>(registry, "ClosestTargetQuery", &ClosestTargetQuery::ReadFields);
  Add<LockedTargetQuery>(registry, "LockedTargetQuery", &LockedTargetQuery::ReadFields);
  Add<RandomTargetQuery>(registry, "RandomTargetQuery", &RandomTargetQuery::ReadFields);
  // Registered by name alone, with no field reader.
  Add<FocusSingleTargetQuery>(registry, "FocusSingleTargetQuery");
  Add<GlobalTargetFinder>(registry, "GlobalTargetFinder", &GlobalTargetFinder::ReadFields);
  Add<TemporaryAttributeEffect>(registry, "TemporaryAttributeEffect", &TemporaryAttributeEffect::ReadFields);
  Add<TempAttributeHealthThreshold>(registry, "TempAttributeHealthThreshold",
                                    &TempAttributeHealthThreshold::ReadFields);
  Add<LimitUseTempAttribute>(registry, "LimitUseTempAttribute", &LimitUseTempAttribute::ReadFields);
  Add<BuffDamageByHealth>(registry, "BuffDamageByHealth", &BuffDamageByHealth::ReadFields);
  Add<DamageOnDebuffTarget>(registry, "DamageOnDebuffTarget", &DamageOnDebuffTarget::ReadFields);
  Add<DamageHurtEffect>(registry, "DamageHurtEffect", &DamageHurtEffect::ReadFields);
  Add<StatusDamageEffect>(registry, "StatusDamageEffect", &StatusDamageEffect::ReadFields);
  Add<DamageOvertimeEffect>(registry, "DamageOvertimeEffect", &DamageOvertimeEffect::ReadFields);
  Add<SetDamageOvertimeValue>(registry, "SetDamageOvertimeValue", &SetDamageOvertimeValue::ReadFields);
  Add<ReflectDamageToSelf>(registry, "ReflectDamageToSelf", &ReflectDamageToSelf::ReadFields);
  Add<AttributeDamageEffect>(registry, "AttributeDamageEffect", &AttributeDamageEffect::ReadFields);
  // Called on every run, outside the check in Add, so it has to cope with repeats itself.
  RegisterArena();
}

// Registering a name again replaces its type: after "Idle" is given first one class and then
// another, lookups return the second.
void RegisterActorStateType(std::string name, std::type_index type) {
  StateTypes().insert_or_assign(std::move(name), type);
}

// The match is exact, including case. type_index has no empty value, so a miss comes back as
// nullopt, which Actor::ReadFields turns into a warning.
std::optional<std::type_index> FindActorStateType(std::string_view name) {
  auto& types = StateTypes();
  auto it = types.find(name);
  if (it == types.end()) return std::nullopt;
  return it->second;
}

} // namespace actors
