#pragma once

#include "engine/core/Object.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "engine/templates/ComponentFields.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/transitions/BaseSceneTransition.h"

namespace screens {

enum class WipeMode { In = 0, Out = 1 };

// A scene transition that wipes a band over the screen (Out: covering it) or away from
// it (In: uncovering it), then goes back to the pool.
class WipeTransition : public framework::BaseSceneTransition {
public:
  ~WipeTransition() override;

  void StartTransition() override;
  // The wipe has finished: the scene flow may go on.
  void DoneTransition();

  WipeMode GetWipeMode() const { return wipeMode_; }
  void SetWipeMode(WipeMode mode) { wipeMode_ = mode; }
  void SetDuration(float seconds) { duration_ = seconds; }
  engine::ScreenTransitionEffect* Effect() const { return transition_.Get(); }

  // "wipeMode" ("In" or "Out"), "duration" (seconds), "ease" (a name).
  static void ReadFields(WipeTransition& transition, engine::ComponentFields& fields);

protected:
  void Awake() override;
  // Back to the pool.
  void EndTransition() override;

private:
  engine::Ref<engine::ScreenTransitionEffect> transition_;
  WipeMode wipeMode_ = WipeMode::In;
  float duration_ = 0.5f;
  engine::Ease ease_ = engine::Ease::InOutQuad;
  engine::Tween wipe_;
};

} // namespace screens
