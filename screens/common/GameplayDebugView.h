#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// A development panel: jump to a level by number, or run the game fast. The engine has
// no editable text field, so the input is a label whose text is set with SetInputText.
class GameplayDebugView : public framework::BaseView {
public:
  void Initialize() override;
  void SetInputText(const std::string& text);
  std::string InputText() const;
  float SpeedSkip() const { return speedSkip_; }

  // The input's text, when reload is pressed.
  engine::Event<const std::string&> OnReloadLevel;

  // "reloadLevelBut", "levelIdInput", "skipBut" (object paths), "speedSkip".
  static void ReadFields(GameplayDebugView& view, engine::ComponentFields& fields);

private:
  // Time scale 1 becomes speedSkip; anything else goes back to 1.
  void ToggleSpeed();

  framework::ComponentSlot<engine::ui::Button> reloadLevelBut_;
  framework::ComponentSlot<engine::ui::Text> levelIdInput_;
  framework::ComponentSlot<engine::ui::Button> skipBut_;
  float speedSkip_ = 20;
  engine::Subscription reloadClick_;
  engine::Subscription skipClick_;
};

} // namespace screens
