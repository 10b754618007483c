/*
 * Fills the drop-down with pooled language buttons and turns their clicks into an event that
 * carries the language itself, so the listener needs no index. In the other direction buttons are
 * addressed by index through ButtonAt, and a setter given an index without a live button does
 * nothing. InitLevelSelect therefore has to run before the indexed setters have any effect.
 */
#include "screens/language/SelectLanguageView.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/TransformExtension.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

void SelectLanguageView::InitLevelSelect(const std::vector<framework::Language>& languages,
                                         framework::Language current) {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  engine::GameObject* group = rectGroup_.Get();
  // The pool makes the buttons, the template says what to make and the group holds them. If one is
  // missing only the list is left out; the confirm button and the drop-down are still set up
  // below.
  if (!pool || !buttonTemplate_ || !group) {
    engine::Log::Error("Language view: no list to put the languages in");
  } else {
    buttonLevels_.clear();
    for (framework::Language language : languages) {
      ButtonLanguage* button = pool->Spawn<ButtonLanguage>(buttonTemplate_);
      if (!button) continue;
      framework::TransformExtension::SetParentUI(*button->GetTransform(), group->GetTransform());
      button->SetActiveSelectedObjects(language == current);
      // A first label only: the presenter's SelectLanguageHandler replaces it with the localized
      // name, using this same name as the key.
      button->SetText(framework::LanguageName(language));
      if (engine::ui::Button* click = button->GetButton()) {
        // The language is captured by copy, because the loop variable is gone by the time a click
        // comes.
        clicks_.push_back(click->onClick.Subscribe([this, language] { OnSelectLanguageClick.Invoke(language); }));
      }
      buttonLevels_.emplace_back(button);
    }
  }
  if (engine::ui::Button* play = buttonPlay_.Get()) {
    clicks_.push_back(play->onClick.Subscribe([this] { OnPlayClick.Invoke(); }));
  }
  // The header's press is the drop-down's own; the panel follows its starting state.
  if (engine::ui::DropDown* dropDown = dropDown_.Get()) dropDown->SetOpen(dropDown->IsOpen());
}

// The button has a text face and an image face. This leaves the text showing alone, opaque and
// without margins, whatever the earlier setters did.
void SelectLanguageView::ButtonPlayToConfirm() {
  SetActiveTextButtonPlay(true);
  SetActiveImageButtonPlay(false);
  SetAlphaButtonPlay(1);
  if (engine::ui::Text* text = textPlay_.Get()) text->SetMargin({0, 0, 0, 0});
}

// Null for a negative index, for one past the end and for a button destroyed since. With five
// buttons, 0 to 4 are in range and 5 gives null.
ButtonLanguage* SelectLanguageView::ButtonAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= buttonLevels_.size()) return nullptr;
  return buttonLevels_[static_cast<std::size_t>(index)].Get();
}

void SelectLanguageView::SetLanguageButtonSelect(int index, const std::string& text) {
  if (ButtonLanguage* button = ButtonAt(index)) button->SetText(text);
}

void SelectLanguageView::SetActiveSelectedObjects(int index, bool active) {
  if (ButtonLanguage* button = ButtonAt(index)) button->SetActiveSelectedObjects(active);
}

void SelectLanguageView::SetActiveButtonLevel(int index, bool active) {
  // Switches the whole button object, where SetActiveSelectedObjects touches only its marks.
  if (ButtonLanguage* button = ButtonAt(index)) button->Owner()->SetActive(active);
}

void SelectLanguageView::SetTextButtonPlay(const std::string& text) { SetText(textPlay_.Get(), text); }
void SelectLanguageView::SetTextLabel(const std::string& text) { SetText(textLabel_.Get(), text); }
void SelectLanguageView::SetTextDown(const std::string& text) { SetText(textDown_.Get(), text); }

void SelectLanguageView::SetImageButtonPlay(const std::string& path) {
  ImageExtension::SetNativeCenter(imageButtonPlay_.Get(), path);
}

void SelectLanguageView::SetActiveTextButtonPlay(bool active) { SetOwnerActive(textPlay_.Get(), active); }
void SelectLanguageView::SetActiveImageButtonPlay(bool active) { SetOwnerActive(imageButtonPlay_.Get(), active); }

void SelectLanguageView::SetAlphaButtonPlay(float alpha) {
  engine::ui::Button* play = buttonPlay_.Get();
  // The alpha goes to the Image on the confirm button's own object, not to the separate
  // imageButtonPlay_.
  ImageExtension::SetAlpha(play ? play->GetComponent<engine::ui::Image>() : nullptr, alpha);
}

void SelectLanguageView::SetActivePanelDown(bool open) {
  if (engine::ui::DropDown* dropDown = dropDown_.Get()) dropDown->SetOpen(open);
}

// Also false when there is no drop-down.
bool SelectLanguageView::IsDown() const {
  engine::ui::DropDown* dropDown = dropDown_.Get();
  return dropDown && dropDown->IsOpen();
}

void SelectLanguageView::SetScrollRectToTop() {
  engine::ui::DropDown* dropDown = dropDown_.Get();
  if (engine::ui::ScrollRect* scroll = dropDown ? dropDown->Scroll() : nullptr) {
    // The scroll position is relative to the content's size, so the layout is brought up to date
    // before it is set; 1 is the top. The update after the block then applies the new position.
    engine::ui::Canvas::ForceUpdateCanvases();
    scroll->SetVerticalNormalizedPosition(1);
  }
  engine::ui::Canvas::ForceUpdateCanvases();
}

void SelectLanguageView::ReadFields(SelectLanguageView& view, engine::ComponentFields& fields) {
  // If this names no template, InitLevelSelect logs an error and leaves the list empty.
  ReadTemplateField(fields, "buttonTemplate", view.buttonTemplate_);
  fields.Read("rectGroup", view.rectGroup_);
  view.buttonPlay_.Read(fields, "buttonPlay");
  view.imageButtonPlay_.Read(fields, "imageButtonPlay");
  view.textPlay_.Read(fields, "textPlay");
  view.textLabel_.Read(fields, "textLabel");
  view.textDown_.Read(fields, "textDown");
  view.dropDown_.Read(fields, "dropDown");
}

} // namespace screens
