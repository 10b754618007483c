/*
 * Turns clicks on a button into OnClick.
 */
#include "screens/dailyrewards/GiftView.h"

namespace screens {

void GiftView::Bind() {
  // Only a live subscription blocks a repeat, so a call that found no button can be made again
  // later.
  if (click_.Active()) return;
  engine::ui::Button* button = button_.Get();
  if (!button) button = GetComponent<engine::ui::Button>();
  if (button) click_ = button->onClick.Subscribe([this] { OnClick.Invoke(); });
}

void GiftView::ReadFields(GiftView& gift, engine::ComponentFields& fields) { gift.button_.Read(fields, "button"); }

} // namespace screens
