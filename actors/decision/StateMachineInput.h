#pragma once

#include <memory>

#include "actors/core/Actor.h"
#include "actors/decision/MachineBrain.h"
#include "actors/input/BaseInputHandler.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// An input handler driven by a brain: each frame it runs the brain's core transitions and,
// every AiPeriod seconds, its global ones and those of the current state, asking the
// actor's state machine for changes (applied at the machine's next step, the last request
// of a tick winning).
class StateMachineInput : public BaseInputHandler {
public:
  static constexpr float AiPeriod = 0.1f;

  const std::shared_ptr<const MachineBrain>& Brain() const { return brain_; }
  void SetBrain(std::shared_ptr<const MachineBrain> brain) { brain_ = std::move(brain); }
  float AiTimer() const { return aiTimer_; }

  void Initialize(Actor& actor) override;
  // Nothing while inactive or without a brain.
  void Tick() override;

  // The base's fields and "brain" (a brain object, MachineBrain::Parse).
  static void ReadFields(StateMachineInput& input, engine::ComponentFields& fields);

private:
  // True when a yes branch changed (or kept) the state.
  bool CheckResultTransitions(Actor& actor, const std::vector<BrainTransition>& transitions);
  void CheckTransitions(Actor& actor, const std::vector<BrainTransition>& transitions);

  std::shared_ptr<const MachineBrain> brain_;
  engine::Ref<Actor> actor_;
  float aiTimer_ = 0;
};

} // namespace actors
