#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/localization/Language.h"
#include "framework/presenters/BaseView.h"
#include "screens/language/ButtonLanguage.h"

namespace screens {

// The language screen: a drop-down list of the game's languages (a header showing the
// chosen one, a scroll view of buttons from a pooled template) and a confirm button.
class SelectLanguageView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "SelectLanguageView";

  // One button per language, in order, under the list's group; the current one marked.
  void InitLevelSelect(const std::vector<framework::Language>& languages, framework::Language current);
  // The confirm button with its text face.
  void ButtonPlayToConfirm();
  void SetLanguageButtonSelect(int index, const std::string& text);
  void SetActiveSelectedObjects(int index, bool active);
  void SetActiveButtonLevel(int index, bool active);
  void SetTextButtonPlay(const std::string& text);
  void SetTextLabel(const std::string& text);
  void SetTextDown(const std::string& text);
  void SetImageButtonPlay(const std::string& path);
  void SetActiveTextButtonPlay(bool active);
  void SetActiveImageButtonPlay(bool active);
  void SetAlphaButtonPlay(float alpha);
  // The list open or closed.
  void SetActivePanelDown(bool open);
  void SetScrollRectToTop();

  bool IsDown() const;
  const std::vector<engine::Ref<ButtonLanguage>>& ButtonLevels() const { return buttonLevels_; }
  engine::ui::Button* ButtonPlay() const { return buttonPlay_.Get(); }
  engine::ui::Image* ImageButtonPlay() const { return imageButtonPlay_.Get(); }
  engine::ui::Text* TextPlay() const { return textPlay_.Get(); }
  engine::ui::Text* TextLabel() const { return textLabel_.Get(); }
  engine::ui::Text* TextDown() const { return textDown_.Get(); }
  engine::ui::DropDown* DropDown() const { return dropDown_.Get(); }

  engine::Event<framework::Language> OnSelectLanguageClick;
  engine::Event<> OnPlayClick;

  // "buttonTemplate" (a template path); object paths "rectGroup", "buttonPlay",
  // "imageButtonPlay", "textPlay", "textLabel", "textDown" and "dropDown" (the drop-down,
  // which carries the header, the panel, the arrow and the list's scroll view).
  static void ReadFields(SelectLanguageView& view, engine::ComponentFields& fields);

private:
  ButtonLanguage* ButtonAt(int index) const;

  engine::TemplateRef buttonTemplate_;
  engine::Ref<engine::GameObject> rectGroup_;
  framework::ComponentSlot<engine::ui::Button> buttonPlay_;
  framework::ComponentSlot<engine::ui::Image> imageButtonPlay_;
  framework::ComponentSlot<engine::ui::Text> textPlay_;
  framework::ComponentSlot<engine::ui::Text> textLabel_;
  framework::ComponentSlot<engine::ui::Text> textDown_;
  framework::ComponentSlot<engine::ui::DropDown> dropDown_;
  std::vector<engine::Ref<ButtonLanguage>> buttonLevels_;
  std::vector<engine::Subscription> clicks_;
};

} // namespace screens
