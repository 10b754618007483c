/*
 * Starts the transition steps found under a scope object and reports once when all the outgoing
 * ones have ended. Each step builds its own tween from its stored delay, duration and ease; the
 * helper collects the tweens and counts their completions. A separate component plays a sound when
 * it is enabled.
 */
#include "screens/common/ScreenTransitions.h"

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IAudioService.h"

namespace screens {
namespace {

// The prefix is joined to each field name, so "in" reads "inDelay", "inDuration" and "inEase". The
// ease changes only when its name was read.
void ReadTiming(engine::ComponentFields& fields, const char* prefix, TransitionStep::Timing& timing) {
  const std::string p(prefix);
  fields.Read(p + "Delay", timing.delay);
  fields.Read(p + "Duration", timing.duration);
  std::string ease;
  if (fields.Read(p + "Ease", ease)) timing.ease = engine::EaseFromName(ease);
}

engine::Tween Timed(engine::Tween tween, const TransitionStep::Timing& timing) {
  tween.SetDelay(timing.delay).SetEase(timing.ease);
  return tween;
}

std::vector<TransitionStep*> StepsOf(engine::GameObject* scope) {
  if (!scope) return {};
  return scope->GetComponentsInChildren<TransitionStep>(false);
}

} // namespace

void TransitionStep::ReadTimingFields(TransitionStep& step, engine::ComponentFields& fields) {
  ReadTiming(fields, "in", step.in_);
  ReadTiming(fields, "out", step.out_);
}

engine::Tween MoveTargetTransition::PlayIn() {
  engine::GameObject* start = inStartTarget_.Get();
  if (!start) return {};
  engine::Transform* transform = GetTransform();
  // The resting position has to be taken before the jump to the start object, or the move would
  // end where it begins.
  const engine::Vec3 end = transform->Position();
  transform->SetPosition(start->GetTransform()->Position());
  return Timed(engine::DOMove(transform, end, In().duration), In());
}

engine::Tween MoveTargetTransition::PlayOut() {
  engine::GameObject* end = outEndTarget_.Get();
  if (!end) return {};
  return Timed(engine::DOMove(GetTransform(), end->GetTransform()->Position(), Out().duration), Out());
}

void MoveTargetTransition::ReadFields(MoveTargetTransition& step, engine::ComponentFields& fields) {
  ReadTimingFields(step, fields);
  fields.Read("inStartTarget", step.inStartTarget_);
  fields.Read("outEndTarget", step.outEndTarget_);
}

void TransitionHelper::TransitionIn(engine::GameObject* scope) {
  for (TransitionStep* step : StepsOf(scope))
    step->PlayIn();
}

void TransitionHelper::TransitionOut(engine::GameObject* scope, std::function<void()> onComplete) {
  std::vector<engine::Tween> running;
  for (TransitionStep* step : StepsOf(scope)) {
    engine::Tween tween = step->PlayOut();
    // An empty handle never completes, so counting it would keep the total from reaching zero.
    if (tween.IsActive()) running.push_back(tween);
  }
  // The steps are already running here; without a callback there is just nothing to count.
  if (!onComplete) return;
  if (running.empty()) {
    // The callback goes through a zero-length tween, so it doesn't run inside this call and
    // callers see the same order as with real steps.
    engine::Interval(0).OnComplete(std::move(onComplete));
    return;
  }
  // Each tween's callback holds a copy of these pointers, so all of them lower one counter. With
  // three tweens it goes 3, 2, 1, 0, and the one that reaches 0 calls `done`.
  auto remaining = std::make_shared<std::size_t>(running.size());
  auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
  for (engine::Tween& tween : running) {
    tween.OnComplete([remaining, done] {
      if (--*remaining == 0 && *done) (*done)();
    });
  }
}

void PlaySoundOnEnable::ReadFields(PlaySoundOnEnable& sound, engine::ComponentFields& fields) {
  fields.Read("soundId", sound.soundId_);
  fields.Read("volume", sound.volume_);
}

void PlaySoundOnEnable::OnEnable() {
  // An empty id means no sound, and without an audio service the component stays silent.
  if (soundId_.empty()) return;
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>())
    audio->PlaySound(soundId_, volume_);
}

} // namespace screens
