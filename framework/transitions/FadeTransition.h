#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "framework/transitions/BaseSceneTransition.h"

namespace framework {

enum class FadeMode { FadeIn = 0, FadeOut = 1 };

// Fades a full-screen image's alpha: FadeIn from 0 to 1 (covering the screen), FadeOut
// from 1 to 0. Progress follows the alpha from 0 to 1; the object goes back to the pool
// 0.5 s after the fade is done.
class FadeTransition : public BaseSceneTransition {
public:
  ~FadeTransition() override;

  // A mode other than the two raises std::out_of_range.
  void StartTransition() override;

  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  FadeMode GetFadeMode() const { return fadeMode_; }
  void SetFadeMode(FadeMode mode) { fadeMode_ = mode; }
  engine::ui::Image* GetImage() const { return image_.Get(); }

protected:
  // Finds the image on this object or below it.
  void Awake() override;
  void EndTransition() override;

private:
  float duration_ = 0.5f;
  FadeMode fadeMode_ = FadeMode::FadeIn;
  engine::Ref<engine::ui::Image> image_;
  engine::Tween fade_;
  // The pending return to the pool, cancelled by a restart.
  int returnCall_ = 0;
};

} // namespace framework
