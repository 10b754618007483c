#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "screens/levelselect/SelectLevelButtonView.h"

namespace screens {

// The level list: a title, a home button and one button per level, made from a pooled
// template into a container whose layout (a grid in a scroll view) comes with the screen.
class SelectLevelView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "SelectLevelView";

  void Initialize() override;
  // Buttons "01", "02", ... for levels 1 to `numberOfLevels`, all locked.
  void AddLevelButtons(int numberOfLevels);
  void SetLabel(const std::string& text);

  // Index i holds level i + 1.
  const std::vector<engine::Ref<SelectLevelButtonView>>& Buttons() const { return buttons_; }
  engine::ui::Button* HomeButton() const { return btnHome_.Get(); }
  engine::ui::Text* Label() const { return label_.Get(); }

  engine::Event<> OnClickHome;
  engine::Event<std::string> OnClickSelectLevel;

  // Object paths "label", "btnHome", "container"; "templateButton" (a template path).
  static void ReadFields(SelectLevelView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> label_;
  framework::ComponentSlot<engine::ui::Button> btnHome_;
  engine::TemplateRef templateButton_;
  engine::Ref<engine::GameObject> container_;
  std::vector<engine::Ref<SelectLevelButtonView>> buttons_;
  std::vector<engine::Subscription> clicks_;
};

} // namespace screens
