#pragma once

#include "engine/templates/ComponentFields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/ComponentSlot.h"

namespace framework {

// A dialog that fades and scales its canvas group in when shown and out when hidden,
// taking no input while it goes.
class SimpleAnimModalDialog : public BaseModalDialog {
public:
  // Counts and raises the dialog, then grows the group from nothing and fades it in.
  // Input is turned back on, since a pooled dialog comes back after a hide.
  void Show() override;
  // Ignored while already hiding. Otherwise stops counting the dialog, turns input off
  // and shrinks and fades the group out; OnHideComplete runs when the shrink ends.
  void Hide() override;

  bool IsHiding() const { return isHiding_; }
  float FadeDuration() const { return fadeDuration_; }
  float ScaleDuration() const { return scaleDuration_; }
  void SetDurations(float fadeDuration, float scaleDuration);
  // The group that is faded and scaled; the dialog's own object's when none is set.
  engine::ui::CanvasGroup* GetCanvasGroup() const;
  void SetCanvasGroup(engine::ui::CanvasGroup* group) { canvasGroup_.Set(group); }

  // The authored fields "canvasGroup" (an object path), "fadeDuration" and
  // "scaleDuration", for the template readers of every derived dialog.
  static void ReadFields(SimpleAnimModalDialog& dialog, engine::ComponentFields& fields);

protected:
  SimpleAnimModalDialog() = default;

  virtual void OnHideComplete() {}

private:
  void KillTweens();

  ComponentSlot<engine::ui::CanvasGroup> canvasGroup_;
  float fadeDuration_ = 0.25f;
  float scaleDuration_ = 0.25f;
  bool isHiding_ = false;
  // Their target is the dialog, so they stop, without completing, when it is destroyed.
  engine::Tween fade_;
  engine::Tween scale_;
};

} // namespace framework
