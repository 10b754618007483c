#pragma once

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// The small overlay of play with its two video buttons: skip the level, or show the hint.
class HintView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "HintView";

  void Initialize() override;

  void SetActiveHintButton(bool active);

  engine::ui::Button* HintButton() const { return hintButton_.Get(); }
  engine::ui::Button* SkipButton() const { return skipButton_.Get(); }

  engine::Event<> OnHintClick;
  engine::Event<> OnSkipClick;

  // "hintButton", "skipButton" (object paths).
  static void ReadFields(HintView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Button> hintButton_;
  framework::ComponentSlot<engine::ui::Button> skipButton_;
  engine::Subscription hintClick_;
  engine::Subscription skipClick_;
};

} // namespace screens
