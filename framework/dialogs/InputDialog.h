#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/dialogs/SimpleAnimModalDialog.h"

namespace framework {

// Asks for a line of text: ok hands the entered text to onOk and closes, close only
// closes. The engine has no editable text field yet, so `input` is the label that
// holds the entered text and SetInputText is how text gets into it.
class InputDialog : public SimpleAnimModalDialog {
public:
  // Called by ok with the entered text; cleared when the dialog goes back to the pool,
  // so a reused dialog does not answer its earlier owner.
  std::function<void(const std::string&)> onOk;

  void SetContentText(const std::string& text);
  void SetInputText(const std::string& text);
  // Empty without an input label.
  std::string InputText() const;

  // "contentText", "input", "okButton", "closeButton" (object paths) and the animation
  // fields.
  static void ReadFields(InputDialog& dialog, engine::ComponentFields& fields);

protected:
  void Awake() override;
  void OnHideComplete() override;

private:
  void OnClickOk();

  ComponentSlot<engine::ui::Text> contentText_;
  ComponentSlot<engine::ui::Text> input_;
  ComponentSlot<engine::ui::Button> okButton_;
  ComponentSlot<engine::ui::Button> closeButton_;
  engine::Subscription okClick_;
  engine::Subscription closeClick_;
};

} // namespace framework
