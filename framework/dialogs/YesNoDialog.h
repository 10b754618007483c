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

// A question with a yes and a no button. Each answer runs only its own callbacks; the
// callbacks are dropped when the dialog closes, so a reused dialog starts without any.
class YesNoDialog : public SimpleAnimModalDialog {
public:
  void SetYesCallback(std::function<void()> callback);
  void SetNoCallback(std::function<void()> callback);
  void SetContentText(const std::string& text);
  void SetYesText(const std::string& text);
  void SetNoText(const std::string& text);

  // The yes answer: the yes callbacks, then the dialog closes without the no callbacks.
  void OnClickYes();
  // The no answer (the no button, or any other close): the no callbacks, unless the
  // dialog is closing after a yes.
  void Hide() override;

  // "contentText", "yesButton", "noButton", "yestText", "noText" (object paths) and
  // the animation fields.
  static void ReadFields(YesNoDialog& dialog, engine::ComponentFields& fields);

protected:
  void Awake() override;
  // Back to the pool.
  void OnHideComplete() override;

private:
  ComponentSlot<engine::ui::Text> contentText_;
  ComponentSlot<engine::ui::Button> yesButton_;
  ComponentSlot<engine::ui::Button> noButton_;
  ComponentSlot<engine::ui::Text> yestText_;
  ComponentSlot<engine::ui::Text> noText_;
  std::vector<std::function<void()>> onClickYesEvent_;
  std::vector<std::function<void()>> onClickNoEvent_;
  bool closingAfterYes_ = false;
  engine::Subscription yesClick_;
  engine::Subscription noClick_;
};

} // namespace framework
