#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/core/TypeName.h"
#include "engine/templates/Template.h"
#include "framework/dialogs/DialogId.h"

namespace framework {

// A dialog class as data refers to it: its exact type and its full name for log texts.
struct DialogType {
  std::type_index type = typeid(void);
  std::string fullName;

  template <class T> static DialogType Of() { return {std::type_index(typeid(T)), engine::TypeName<T>()}; }
};

// Dialog classes by the name templates and dialog data use for them. Main thread only.
class DialogTypes {
public:
  // A second registration of a name replaces the first.
  template <class T> static void Register(std::string name) { Add(std::move(name), DialogType::Of<T>()); }
  // Null for an unknown name.
  static const DialogType* Find(std::string_view name);
  static bool Unregister(std::string_view name);

private:
  static void Add(std::string name, DialogType type);
};

// One authored entry of the dialog manager: which template makes the dialog of a class
// and id.
class ModalDialogData {
public:
  ModalDialogData(DialogType modelType, DialogId id, engine::TemplateRef modalPrefab)
      : modelType_(std::move(modelType)), id_(id), modalPrefab_(std::move(modalPrefab)) {}

  const DialogType& ModelType() const { return modelType_; }
  DialogId Id() const { return id_; }
  // Null when the template could not be loaded.
  const engine::TemplateRef& ModalPrefab() const { return modalPrefab_; }

private:
  DialogType modelType_;
  DialogId id_;
  engine::TemplateRef modalPrefab_;
};

} // namespace framework
