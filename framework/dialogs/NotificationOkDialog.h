#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/dialogs/SimpleAnimModalDialog.h"

namespace framework {

// A message with an ok button that closes it.
class NotificationOkDialog : public SimpleAnimModalDialog {
public:
  // Runs once, when the dialog next closes; then it is dropped, so a reused dialog
  // does not call its earlier owner.
  void AddOnHideAction(std::function<void()> action);
  void SetContentText(const std::string& text);
  void SetButtonText(const std::string& text);

  // The close, then the OnHide actions.
  void Hide() override;

  // "contentText", "okButton", "buttonText" (object paths) and the animation fields.
  static void ReadFields(NotificationOkDialog& dialog, engine::ComponentFields& fields);

protected:
  void Awake() override;
  // Back to the pool.
  void OnHideComplete() override;

private:
  ComponentSlot<engine::ui::Text> contentText_;
  ComponentSlot<engine::ui::Button> okButton_;
  ComponentSlot<engine::ui::Text> buttonText_;
  std::vector<std::function<void()>> OnHide_;
  engine::Subscription okClick_;
};

} // namespace framework
