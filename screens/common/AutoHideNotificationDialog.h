#pragma once

#include <optional>
#include <string>

#include "engine/templates/ComponentFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/SimpleAnimModalDialog.h"

namespace screens {

// The short notice that rises, waits and hides itself: "no video", "not enough coins",
// thanks for a rating. Each opening is its own instance on its own timer.
class AutoHideNotificationDialog : public framework::SimpleAnimModalDialog {
public:
  // The dialog's registered name, as templates and dialog data use it.
  static constexpr const char* kTypeName = "AutoHideNotificationDialog";

  // Opens a toast through `dialogManager` and puts `text` in it (after its show has
  // started). Null when it could not be opened: no manager, or no dialog data for the
  // toast (the manager logs that).
  static AutoHideNotificationDialog* Open(framework::DialogManager* dialogManager, const std::string& text);
  // The same through the game context's dialog manager.
  static AutoHideNotificationDialog* Open(const std::string& text);

  // The base show, then the rise over `duration` and a hide after `duration`.
  void Show() override;
  void SetText(const std::string& text);

  float Duration() const { return duration_; }
  float UpDistance() const { return upDistance_; }
  engine::ui::Text* TextUi() const { return textUi_.Get(); }
  engine::ui::RectTransform* Rect() const { return rectTransform_.Get(); }

  // "rectTransform", "textUi" (object paths), "duration", "upDistance" and the
  // animation fields of the base dialog.
  static void ReadFields(AutoHideNotificationDialog& dialog, engine::ComponentFields& fields);

protected:
  // Back to the pool.
  void OnHideComplete() override;

private:
  framework::ComponentSlot<engine::ui::RectTransform> rectTransform_;
  framework::ComponentSlot<engine::ui::Text> textUi_;
  float duration_ = 1.0f;
  float upDistance_ = 100.0f;

  // Where the rectangle starts: a pooled toast shown again rises from there, not from
  // where its last rise ended.
  std::optional<float> startY_;
  engine::Tween rise_;
  int hideCallId_ = 0;
};

} // namespace screens
