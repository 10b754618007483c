#pragma once

#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/templates/ComponentFields.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/DialogId.h"
#include "framework/dialogs/ModalDialogData.h"

namespace framework {

// Opens modal dialogs by their class and DialogId, each spawned from its template
// through the pool service. The data is authored on the component; Initialize indexes
// it before the first dialog is asked for.
class DialogManager : public engine::Component {
public:
  // Indexes the data by class, keeping each class's entries in data order (the first
  // entry of an id wins). Calling it again starts over.
  void Initialize();

  // Spawns the dialog without showing it. False, with an error logged and `modalDialog`
  // null, when the class or id has no data or nothing could be spawned.
  template <class T> [[nodiscard]] bool TryShowModalDialogDelayShow(DialogId dialogId, T*& modalDialog);
  // The same, then shows it. Callers set the dialog's texts only when this answers true.
  template <class T> [[nodiscard]] bool TryShowModalDialog(DialogId dialogId, T*& modalDialog);
  // Prepares `amount` pooled instances of the dialog's template.
  template <class T> void PoolDialog(DialogId dialogId, int amount);

  const std::vector<ModalDialogData>& ModalDialogDataList() const { return modalDialogData_; }
  // Takes effect at the next Initialize.
  void SetModalDialogData(std::vector<ModalDialogData> data) { modalDialogData_ = std::move(data); }
  void AddModalDialogData(ModalDialogData data) { modalDialogData_.push_back(std::move(data)); }

  // "modalDialogData": [{"modelType": <registered dialog name>, "id": <name or value>,
  // "modalPrefab": <template path>}, ...]. A bad entry is skipped with a warning.
  static void ReadFields(DialogManager& manager, engine::ComponentFields& fields);

private:
  template <class T> const ModalDialogData* FindDialogData(DialogId dialogId) const {
    return FindDialogData(std::type_index(typeid(T)), engine::TypeName<T>(), dialogId);
  }
  const ModalDialogData* FindDialogData(std::type_index type, const std::string& typeName, DialogId dialogId) const;
  // The data of the class and id, logged when there is none.
  template <class T> const ModalDialogData* DataFor(DialogId dialogId) const {
    const ModalDialogData* data = FindDialogData<T>(dialogId);
    if (!data) LogNoData(dialogId);
    return data;
  }
  static void LogNoData(DialogId dialogId);
  // The spawned object's dialog of the class; a spawn without one is logged and handed back.
  static BaseModalDialog* SpawnDialog(const ModalDialogData& data, const std::string& typeName,
                                      BaseModalDialog* (*pick)(engine::GameObject&));
  static void Preload(const ModalDialogData& data, int amount);

  std::vector<ModalDialogData> modalDialogData_;
  std::unordered_map<std::type_index, std::vector<ModalDialogData>> modalLookup_;
};

template <class T> bool DialogManager::TryShowModalDialogDelayShow(DialogId dialogId, T*& modalDialog) {
  static_assert(std::is_base_of_v<BaseModalDialog, T>, "dialogs derive from BaseModalDialog");
  modalDialog = nullptr;
  const ModalDialogData* data = DataFor<T>(dialogId);
  if (!data) return false;
  BaseModalDialog* spawned =
      SpawnDialog(*data, engine::TypeName<T>(),
                  [](engine::GameObject& object) -> BaseModalDialog* { return object.GetComponent<T>(); });
  // The pick found a T, so the cast back is exact.
  modalDialog = static_cast<T*>(spawned);
  return modalDialog != nullptr;
}

template <class T> bool DialogManager::TryShowModalDialog(DialogId dialogId, T*& modalDialog) {
  if (!TryShowModalDialogDelayShow<T>(dialogId, modalDialog)) return false;
  modalDialog->Show();
  return true;
}

template <class T> void DialogManager::PoolDialog(DialogId dialogId, int amount) {
  static_assert(std::is_base_of_v<BaseModalDialog, T>, "dialogs derive from BaseModalDialog");
  if (const ModalDialogData* data = DataFor<T>(dialogId)) Preload(*data, amount);
}

} // namespace framework
