#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"

namespace screens {

// One language of the language list: its label and the marks shown while it is chosen.
class ButtonLanguage : public engine::Component {
public:
  static constexpr const char* kTypeName = "ButtonLanguage";

  void SetActiveSelectedObjects(bool active);
  void SetText(const std::string& text);

  engine::ui::Button* GetButton() const { return button_.Get(); }
  engine::ui::Text* GetText() const { return text_.Get(); }
  std::vector<engine::GameObject*> ObjectsSelected() const;

  // Object paths "button", "text"; "objectsSelected", a list of object paths.
  static void ReadFields(ButtonLanguage& button, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Button> button_;
  framework::ComponentSlot<engine::ui::Text> text_;
  std::vector<engine::Ref<engine::GameObject>> objectsSelected_;
};

} // namespace screens
