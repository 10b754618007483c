/*
 * Carries a damage source, tags and effects from an attacker to the defender's calculator.
 * DealDamage is the path of a hit: Before effects, the calculation, then After effects if it
 * succeeded. Between Initialize and Release the source's value follows the Damage stat of the
 * given group. Effects are added directly or come from an effects object, whose components are
 * looked up only when the list is first needed. A depth counter common to all dealers stops hits
 * that keep setting off further hits.
 */
#include "actors/damage/DamageDealer.h"

#include <algorithm>
#include <string>

#include "actors/core/TemplateRecords.h"
#include "actors/stats/StatKey.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentFields.h"

namespace actors {
namespace {

// One count serves all dealers, because a chain of hits passes through several of them. It is a
// plain int, so hits must be dealt from a single thread.
int& Nesting() {
  static int depth = 0;
  return depth;
}

// Tied to the scope, so that each early return in DealDamage lowers the count too.
struct NestingGuard {
  NestingGuard() { ++Nesting(); }
  ~NestingGuard() { --Nesting(); }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// The match is case-sensitive, and an unknown name leaves `out` untouched.
template <class E>
bool ParseEnum(std::string_view text, std::initializer_list<std::pair<std::string_view, E>> names, E& out) {
  for (const auto& [name, value] : names) {
    if (name == text) {
      out = value;
      return true;
    }
  }
  return false;
}

} // namespace

// The type is qualified because the member function DamageSource() hides its name inside the
// class.
DamageDealer::DamageDealer() : source_(std::make_shared<actors::DamageSource>()) {}

DamageDealer::~DamageDealer() = default;

void DamageDealer::Initialize(IStatGroup& stat) {
  // The listener holds the source weakly: it does not keep it alive, and does nothing if the stat
  // group outlives the dealer.
  std::weak_ptr<actors::DamageSource> weak = source_;
  // Call Release before initializing again, since the stored id is overwritten and the earlier
  // listener could then no longer be removed.
  damageListener_ = stat.AddListener(StatKey::Damage, [weak](float value) {
    if (auto source = weak.lock()) source->SetValue(value);
  });
}

// Needs the same stat group that Initialize was given, as the id was handed out by that group.
void DamageDealer::Release(IStatGroup& stat) {
  stat.RemoveListener(StatKey::Damage, damageListener_);
  damageListener_ = 0;
}

void DamageDealer::ResolveEffects() const {
  engine::GameObject* object = effectsObject_.Get();
  if (!object) return;
  // The object is used up by one lookup: later calls return early, and components added to it
  // afterwards are not picked up.
  effectsObject_.Reset();
  // Created even if the object turns out to have no effects, so DamageEffects then gives an empty
  // list and not null.
  if (!damageEffects_) damageEffects_.emplace();
  for (BaseDamageEffect* effect : object->GetComponents<BaseDamageEffect>()) {
    const bool listed = std::any_of(damageEffects_->begin(), damageEffects_->end(),
                                    [effect](const engine::Ref<BaseDamageEffect>& e) { return e == effect; });
    if (!listed) damageEffects_->emplace_back(effect);
  }
}

// The pointer leads to the dealer's own list, so adding or removing effects while walking it
// breaks the walk; the callers here copy it first.
const std::vector<engine::Ref<BaseDamageEffect>>* DamageDealer::DamageEffects() const {
  ResolveEffects();
  return damageEffects_ ? &*damageEffects_ : nullptr;
}

void DamageDealer::AddEffect(BaseDamageEffect* effect) {
  if (!effect) return;
  // Resolved first, so that effects from the object come earlier in the list and a repeat of one
  // of them is noticed.
  ResolveEffects();
  if (!damageEffects_) damageEffects_.emplace();
  const bool listed = std::any_of(damageEffects_->begin(), damageEffects_->end(),
                                  [effect](const engine::Ref<BaseDamageEffect>& e) { return e == effect; });
  if (!listed) damageEffects_->emplace_back(effect);
}

void DamageDealer::RemoveEffect(BaseDamageEffect* effect) {
  // Without this, an effect still waiting on the object would be missed here and join the list
  // later.
  ResolveEffects();
  if (!damageEffects_) return;
  auto it = std::find_if(damageEffects_->begin(), damageEffects_->end(),
                         [effect](const engine::Ref<BaseDamageEffect>& e) { return e == effect; });
  if (it != damageEffects_->end()) damageEffects_->erase(it);
}

// Replaces an object not yet looked up; effects already in the list stay.
void DamageDealer::SetEffectsObject(engine::GameObject* object) { effectsObject_ = object; }

// Writes into the existing source instead of sharing the other's, so a stat listener set by
// Initialize stays attached. Effects are merged into those already here, leaving out destroyed
// ones; tags and the applyEffect_ switch are not copied.
void DamageDealer::CopyData(const DamageDealer& other) {
  const actors::DamageSource& theirs = *other.source_;
  source_->SetValue(theirs.Value());
  source_->SetType(theirs.Type());
  source_->SetMethod(theirs.Method());
  source_->SetDamageHealthPercentage(theirs.DamageHealthPercentage());
  source_->SetCannotEvade(theirs.CannotEvade());
  source_->SetCannotHurt(theirs.CannotHurt());
  owner_ = other.owner_;
  if (const auto* effects = other.DamageEffects()) {
    // A copy: the other dealer may be this one.
    const auto list = *effects;
    for (const auto& effect : list) {
      if (BaseDamageEffect* live = effect.Get()) AddEffect(live);
    }
  }
}

void DamageDealer::RunEffects(HitEffectApplyOrder order, Actor* attacker, Actor* defender) {
  if (!applyEffect_) return;
  ResolveEffects();
  if (!damageEffects_) return;
  // A copy: an effect may change the list while the others wait.
  const auto effects = *damageEffects_;
  for (const auto& effect : effects) {
    BaseDamageEffect* live = effect.Get();
    if (live && live->ApplyOrder() == order) live->Apply(attacker, defender);
  }
}

HitResult DamageDealer::DealDamage(Actor* attacker, Actor* defender) {
  if (!defender || defender->Die || !attacker) return HitResult::FailedResult;
  // Tested before the guard adds this hit, so exactly MaxNesting hits can be open at once and the
  // next one is dropped.
  if (Nesting() >= MaxNesting) {
    engine::Log::Error("Hit on " + defender->Owner()->Name() + " nests " + std::to_string(Nesting()) +
                       " hits deep; it is dropped (do the dealers hit back at each other?)");
    return HitResult::FailedResult;
  }
  NestingGuard guard;
  // The actors are held by handle: an effect may destroy one of them.
  engine::Ref<Actor> attackerRef(attacker);
  engine::Ref<Actor> defenderRef(defender);
  RunEffects(HitEffectApplyOrder::Before, attacker, defender);
  if (!attackerRef || !defenderRef) return HitResult::FailedResult;
  const HitResult result = defender->DamageCalculator().CalculateDamage(*defender, *attacker, *source_, tagger_);
  // The handles are read again because the calculation may have destroyed an actor, which then
  // reaches the effects as null.
  if (result.Success) RunEffects(HitEffectApplyOrder::After, attackerRef.Get(), defenderRef.Get());
  return result;
}

// Each setting is written only if its key was read, so an incomplete record keeps the dealer's
// other values.
void DamageDealer::ReadRecord(DamageDealer& dealer, engine::ComponentFields& record) {
  float value = 0;
  if (record.Read("damage", value)) dealer.source_->SetValue(value);
  std::string text;
  if (record.Read("type", text)) {
    DamageType type{};
    if (ParseEnum<DamageType>(
            text, {{"Physical", DamageType::Physical}, {"Magic", DamageType::Magic}, {"Raw", DamageType::Raw}}, type)) {
      dealer.source_->SetType(type);
    } else {
      record.Warn("damage type '" + text + "' is unknown; it stays " + "Physical");
    }
  }
  if (record.Read("method", text)) {
    MethodType method{};
    if (ParseEnum<MethodType>(text,
                              {{"None", MethodType::None},
                               {"Melee", MethodType::Melee},
                               {"Range", MethodType::Range},
                               {"Aoe", MethodType::Aoe},
                               {"Overtime", MethodType::Overtime},
                               {"Reflect", MethodType::Reflect}},
                              method)) {
      dealer.source_->SetMethod(method);
    } else {
      record.Warn("damage method '" + text + "' is unknown; it stays as it was");
    }
  }
  if (record.Read("healthPercentage", value)) dealer.source_->SetDamageHealthPercentage(value);
  bool flag = false;
  if (record.Read("cannotEvade", flag)) dealer.source_->SetCannotEvade(flag);
  if (record.Read("cannotHurt", flag)) dealer.source_->SetCannotHurt(flag);
  record.Read("applyEffect", dealer.applyEffect_);
  std::vector<std::string> tags;
  if (ReadTexts(record, "tags", tags)) dealer.tagger_.AddTags(tags);
}

void DamageDealer::ReadFields(DamageDealer& dealer, engine::ComponentFields& fields, std::string_view key,
                              std::string_view effectsKey) {
  // Qualified to reach the free function, which the member of the same name would otherwise hide.
  actors::ReadRecord(fields, key, [&](engine::ComponentFields& record) { ReadRecord(dealer, record); });
  engine::Ref<engine::GameObject> object;
  if (fields.Read(effectsKey, object)) dealer.SetEffectsObject(object.Get());
}

} // namespace actors
