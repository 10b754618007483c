/*
 * Shows one of three images for a level and turns a button press into an event that carries the
 * label's text. The three look setters share one function that sets every image, so no earlier
 * look lingers.
 */
#include "screens/levelselect/SelectLevelButtonView.h"

#include "screens/common/ViewParts.h"

namespace screens {

void SelectLevelButtonView::Look(bool passed, bool current, bool locked) {
  if (engine::ui::Image* image = imagePassed_.Get()) image->SetEnabled(passed);
  if (engine::ui::Image* image = imageCurrent_.Get()) image->SetEnabled(current);
  if (engine::ui::Image* image = imageLock_.Get()) image->SetEnabled(locked);
}

void SelectLevelButtonView::SetPassed() { Look(true, false, false); }
void SelectLevelButtonView::SetCurrent() { Look(false, true, false); }
void SelectLevelButtonView::SetLock() { Look(false, false, true); }

void SelectLevelButtonView::SetTextLevel(const std::string& text) { SetText(textLevel_.Get(), text); }

void SelectLevelButtonView::Bind() {
  // An active subscription means an earlier call has done the work; without this check the call
  // from Start would add a second handler.
  if (click_.Active()) return;
  engine::ui::Button* button = btn_.Get();
  if (!button) return;
  click_ = button->onClick.Subscribe([this] {
    // Read at press time, so a label changed after Bind is the one sent; with no label, listeners
    // get an empty string.
    engine::ui::Text* text = textLevel_.Get();
    OnClickSelectLevel.Invoke(text ? text->GetText() : std::string());
  });
}

void SelectLevelButtonView::ReadFields(SelectLevelButtonView& button, engine::ComponentFields& fields) {
  button.imagePassed_.Read(fields, "imagePassed");
  button.imageCurrent_.Read(fields, "imageCurrent");
  button.imageLock_.Read(fields, "imageLock");
  button.btn_.Read(fields, "btn");
  button.textLevel_.Read(fields, "textLevel");
}

} // namespace screens
