/*
 * Passes a language button's label and its chosen state on to the objects its template fields
 * name, switching all the marks together.
 */
#include "screens/language/ButtonLanguage.h"

#include "screens/common/ViewParts.h"

namespace screens {

void ButtonLanguage::SetActiveSelectedObjects(bool active) {
  for (const auto& object : objectsSelected_)
    SetObjectActive(object.Get(), active);
}

void ButtonLanguage::SetText(const std::string& text) { screens::SetText(text_.Get(), text); }

std::vector<engine::GameObject*> ButtonLanguage::ObjectsSelected() const {
  std::vector<engine::GameObject*> out;
  for (const auto& object : objectsSelected_) {
    // A destroyed object gives null and is left out, so the result can be shorter than the stored
    // list.
    if (engine::GameObject* live = object.Get()) out.push_back(live);
  }
  return out;
}

void ButtonLanguage::ReadFields(ButtonLanguage& button, engine::ComponentFields& fields) {
  button.button_.Read(fields, "button");
  button.text_.Read(fields, "text");
  ReadObjects(fields, "objectsSelected", button.objectsSelected_);
}

} // namespace screens
