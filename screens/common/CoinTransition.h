#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"
#include "screens/common/ScreenTransitions.h"

namespace screens {

// Runs its scope object's transition in or out.
class ScopeTransition : public engine::Component {
public:
  engine::GameObject* Scope() const { return scope_.Get(); }
  void SetScope(engine::GameObject* scope) { scope_ = scope; }

  void TransitionIn();
  // `onComplete` runs when every step under the scope has finished.
  void TransitionOut(std::function<void()> onComplete);

  // "scope" (an object path).
  static void ReadFields(ScopeTransition& transition, engine::ComponentFields& fields);

private:
  engine::Ref<engine::GameObject> scope_;
};

// Flies the coin images under it to a target (a coin icon), then puts them back under
// itself, hidden, for the next flight.
class CoinTransition : public engine::Component {
public:
  void SetTarget(engine::GameObject* target) { target_ = target; }
  engine::GameObject* Target() const { return target_.Get(); }
  engine::GameObject* Sound() const { return sound_.Get(); }
  void SetSound(engine::GameObject* sound) { sound_ = sound; }

  // One flight; nothing without a target.
  void Play();
  // Every coin of the last flight back under this object, at its position, at scale 0.
  void ResetPosition();

  const std::vector<engine::Ref<MoveTargetTransition>>& Transitions() const { return transitions_; }

  // "sound" and "target" (object paths).
  static void ReadFields(CoinTransition& transition, engine::ComponentFields& fields);

protected:
  void Start() override;
  void OnDestroy() override;

private:
  std::vector<engine::Ref<MoveTargetTransition>> transitions_;
  engine::Ref<ScopeTransition> scope_;
  engine::Ref<engine::GameObject> sound_;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<engine::Transform> defaultParentAwake_;
  bool started_ = false;
  bool isDestroy_ = false;
};

} // namespace screens
