/*
 * Flies a group of coin children to a target and gathers them again for the next flight. Play
 * moves the group one level up, collects and aims the coins, then hands over to the scope's out
 * transition. When that reports its end, a callback restores the group's parent and ResetPosition
 * takes the coins back. Both work on the coin list that Play fills, so a reset before any flight
 * changes nothing.
 */
#include "screens/common/CoinTransition.h"

#include <utility>

#include "engine/core/Log.h"

namespace screens {

void ScopeTransition::TransitionIn() { TransitionHelper::TransitionIn(scope_.Get()); }

void ScopeTransition::TransitionOut(std::function<void()> onComplete) {
  TransitionHelper::TransitionOut(scope_.Get(), std::move(onComplete));
}

void ScopeTransition::ReadFields(ScopeTransition& transition, engine::ComponentFields& fields) {
  fields.Read("scope", transition.scope_);
}

void CoinTransition::Start() {
  if (started_) return;
  started_ = true;
  scope_ = GetComponent<ScopeTransition>();
  // Read once, before Play moves this object: read during a flight, it would give the temporary
  // parent.
  defaultParentAwake_ = GetTransform()->Parent();
}

void CoinTransition::OnDestroy() { isDestroy_ = true; }

void CoinTransition::Play() {
  engine::GameObject* target = target_.Get();
  if (!target) return;
  // Played before the first frame step: the start-up lookups have not run yet.
  if (!started_) Start();
  engine::Transform* transform = GetTransform();
  engine::Transform* parent = transform->Parent();
  transform->SetParent(parent ? parent->Parent() : nullptr, true);

  transitions_.clear();
  for (MoveTargetTransition* coin : Owner()->GetComponentsInChildren<MoveTargetTransition>(false)) {
    // The search can return a component on this very object, which is the group and not a coin.
    if (coin->Owner() == Owner()) continue;
    // ResetPosition leaves the coins at scale 0, so without this a second flight would be
    // invisible.
    coin->GetTransform()->SetLocalScale(engine::Vec3::One());
    coin->SetOutEndTarget(target);
    transitions_.emplace_back(coin);
  }

  engine::Ref<CoinTransition> self(this);
  auto landed = [self] {
    // Destroyed during the flight: its coins went with it.
    if (!self || self->isDestroy_) return;
    self->GetTransform()->SetParent(self->defaultParentAwake_.Get(), true);
    self->ResetPosition();
  };
  if (ScopeTransition* scope = scope_.Get()) {
    scope->TransitionOut(landed);
  } else {
    engine::Log::Warning("Coin transition without a scope transition on " + Owner()->Name());
    TransitionHelper::TransitionOut(nullptr, landed);
  }
  if (engine::GameObject* sound = sound_.Get()) sound->SetActive(true);
}

void CoinTransition::ResetPosition() {
  engine::Transform* transform = GetTransform();
  for (const auto& ref : transitions_) {
    MoveTargetTransition* coin = ref.Get();
    // A coin may have been destroyed since Play listed it.
    if (!coin) continue;
    coin->Owner()->SetActive(true);
    engine::Transform* coinTransform = coin->GetTransform();
    coinTransform->SetParent(transform, true);
    coinTransform->SetPosition(transform->Position());
    // Hidden by size while still active.
    coinTransform->SetLocalScale(engine::Vec3{});
  }
}

void CoinTransition::ReadFields(CoinTransition& transition, engine::ComponentFields& fields) {
  fields.Read("sound", transition.sound_);
  fields.Read("target", transition.target_);
}

} // namespace screens
