/*
 * Passes presses on the view's two buttons on as its own events, so that a listener needs no
 * access to the buttons themselves.
 */
#include "screens/hint/HintView.h"

#include "engine/core/GameObject.h"

namespace screens {

void HintView::Initialize() {
  // Read before the base call: a repeated call still reaches the base but subscribes no second
  // time.
  const bool first = !Initialized();
  BaseView::Initialize();
  if (!first) return;
  if (engine::ui::Button* button = hintButton_.Get()) {
    hintClick_ = button->onClick.Subscribe([this] { OnHintClick.Invoke(); });
  }
  if (engine::ui::Button* button = skipButton_.Get()) {
    skipClick_ = button->onClick.Subscribe([this] { OnSkipClick.Invoke(); });
  }
}

void HintView::SetActiveHintButton(bool active) {
  if (engine::ui::Button* button = hintButton_.Get()) button->Owner()->SetActive(active);
}

void HintView::ReadFields(HintView& view, engine::ComponentFields& fields) {
  view.hintButton_.Read(fields, "hintButton");
  view.skipButton_.Read(fields, "skipButton");
}

} // namespace screens
