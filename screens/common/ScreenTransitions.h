#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace screens {

// The small transition kit of the screens: steps placed on objects under a scope, run
// in or out together. A scope's transition out ends when every step under it has.
class TransitionStep : public engine::Component {
public:
  struct Timing {
    float delay = 0;
    float duration = 0.5f;
    engine::Ease ease = engine::Ease::OutQuad;
  };

  const Timing& In() const { return in_; }
  const Timing& Out() const { return out_; }
  void SetIn(Timing timing) { in_ = timing; }
  void SetOut(Timing timing) { out_ = timing; }

  // Starts the step; the tween ends when the step does (an empty handle: nothing to do).
  virtual engine::Tween PlayIn() = 0;
  virtual engine::Tween PlayOut() = 0;

  // "inDelay", "inDuration", "inEase", "outDelay", "outDuration", "outEase".
  static void ReadTimingFields(TransitionStep& step, engine::ComponentFields& fields);

protected:
  TransitionStep() = default;

private:
  Timing in_;
  Timing out_;
};

// Moves its object in from a start object and out to an end object, in world space.
// Out without an end object, or in without a start object, does nothing.
class MoveTargetTransition : public TransitionStep {
public:
  engine::GameObject* InStartTarget() const { return inStartTarget_.Get(); }
  void SetInStartTarget(engine::GameObject* target) { inStartTarget_ = target; }
  engine::GameObject* OutEndTarget() const { return outEndTarget_.Get(); }
  void SetOutEndTarget(engine::GameObject* target) { outEndTarget_ = target; }

  // From the start object to where the object stands when the step starts.
  engine::Tween PlayIn() override;
  // From where it stands to where the end object is now.
  engine::Tween PlayOut() override;

  // The timing fields, "inStartTarget" and "outEndTarget" (object paths).
  static void ReadFields(MoveTargetTransition& step, engine::ComponentFields& fields);

private:
  engine::Ref<engine::GameObject> inStartTarget_;
  engine::Ref<engine::GameObject> outEndTarget_;
};

// Runs the steps found on a scope object and below it (active ones only).
class TransitionHelper {
public:
  static void TransitionIn(engine::GameObject* scope);
  // `onComplete` runs when every step has finished: at the next frame's tween step
  // when there is none. A step stopped with its object never finishes, and then
  // neither does the scope.
  static void TransitionOut(engine::GameObject* scope, std::function<void()> onComplete = {});
};

// Plays a sound whenever its object is switched on (a coin flight's "clink").
class PlaySoundOnEnable : public engine::Component {
public:
  const std::string& SoundId() const { return soundId_; }
  void SetSoundId(std::string id) { soundId_ = std::move(id); }
  void SetVolume(float volume) { volume_ = volume; }

  // "soundId", "volume" (a fraction, 1 full).
  static void ReadFields(PlaySoundOnEnable& sound, engine::ComponentFields& fields);

protected:
  void OnEnable() override;

private:
  std::string soundId_;
  float volume_ = 1;
};

} // namespace screens
