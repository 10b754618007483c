/*
 * Switches a room's lock overlay and writes its unlock level, passing over a part that is not set.
 */
#include "mansion/screen/DecorRoomView.h"

#include <string>

#include "framework/utils/CompositeFormat.h"

namespace mansion {

void DecorRoomView::SetLevelUnlock(int level) {
  // Not localized: the label is the same in every language.
  if (engine::ui::Text* text = textUnlock_.Get())
    text->SetText(framework::CompositeFormat::Format("完成关卡{0}后解锁", {level}));
}

void DecorRoomView::SetLockState(bool locked) {
  if (engine::GameObject* panel = lockPanel_.Get()) panel->SetActive(locked);
  // The canvas's whole object is switched, not just the canvas component.
  if (engine::ui::Canvas* canvas = canvas_.Get()) canvas->Owner()->SetActive(locked);
}

// The panel's own active flag is the lock state, with no second copy to keep in step. Without a
// panel the answer is false, even after SetLockState(true).
bool DecorRoomView::Locked() const {
  engine::GameObject* panel = lockPanel_.Get();
  return panel && panel->ActiveSelf();
}

void DecorRoomView::ReadFields(DecorRoomView& view, engine::ComponentFields& fields) {
  fields.Read("lockPanel", view.lockPanel_);
  view.canvas_.Read(fields, "canvas");
  view.textUnlock_.Read(fields, "textUnlock");
}

} // namespace mansion
