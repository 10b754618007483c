/*
 * Turns authored dialog data into spawned dialogs. ReadFields appends the usable entries to one
 * list, Initialize groups copies of them by exact class, and lookups go to that index alone, so an
 * entry added later is not found until Initialize runs again. The header's templates pass the
 * wanted class down as a type index, a name and a pick function, which keeps spawning and logging
 * here out of template code.
 */
#include "framework/dialogs/DialogManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/dialogs/DialogPool.h"
#include "framework/pool/IPoolService.h"

namespace framework {

// Clearing the index destroys the copies that FindDialogData points into, so a pointer it returned
// must not be kept across this call.
void DialogManager::Initialize() {
  modalLookup_.clear();
  for (const ModalDialogData& data : modalDialogData_)
    modalLookup_[data.ModelType().type].push_back(data);
}

// The match is on the exact type: data registered for a base class is not found when a derived one
// is asked for. A class without data is logged here and again by DataFor, an id without data by
// DataFor alone.
const ModalDialogData* DialogManager::FindDialogData(std::type_index type, const std::string& typeName,
                                                     DialogId dialogId) const {
  auto it = modalLookup_.find(type);
  if (it == modalLookup_.end()) {
    engine::Log::Error("Modal Dialog Type does not exist " + typeName);
    return nullptr;
  }
  for (const ModalDialogData& data : it->second) {
    if (data.Id() == dialogId) return &data;
  }
  return nullptr;
}

void DialogManager::LogNoData(DialogId dialogId) {
  engine::Log::Error("No Modal Dialog Data with Id" + DialogIdName(dialogId));
}

// The pick function asks the object for the wanted class and returns it as the base, which lets
// one function serve every dialog class while the caller casts back.
BaseModalDialog* DialogManager::SpawnDialog(const ModalDialogData& data, const std::string& typeName,
                                            BaseModalDialog* (*pick)(engine::GameObject&)) {
  const std::string what = typeName + " " + DialogIdName(data.Id());
  // SpawnDialogObject answers null for a null template without a word, so the error has to be
  // logged here.
  if (!data.ModalPrefab()) {
    engine::Log::Error("Modal Dialog template missing for " + what);
    return nullptr;
  }
  engine::GameObject* object = SpawnDialogObject(data.ModalPrefab());
  if (!object) return nullptr;
  if (BaseModalDialog* dialog = pick(*object)) return dialog;
  engine::Log::Error("Modal Dialog template " + data.ModalPrefab()->Name() + " has no " + what);
  // Nobody could hand back an object they never received.
  DespawnDialogObject(object);
  return nullptr;
}

void DialogManager::Preload(const ModalDialogData& data, int amount) {
  if (!data.ModalPrefab()) {
    engine::Log::Error("Modal Dialog template missing for " + data.ModelType().fullName + " " +
                       DialogIdName(data.Id()));
    return;
  }
  // Without a pool service dialogs are still made straight from their templates, so this is a
  // warning and not an error.
  auto pool = ServiceLocator::GetService<IPoolService>();
  if (!pool) {
    engine::Log::Warning("No pool service: modal dialogs are not preloaded");
    return;
  }
  pool->Preload(data.ModalPrefab(), amount);
}

namespace {

// A string goes through ParseDialogId, so "GenericOk", "0" and the number 0 all give the same id.
// A fraction such as 1.0 is not an integer to the JSON library and gives nothing.
std::optional<DialogId> ReadId(const nlohmann::json& value) {
  if (value.is_string()) return ParseDialogId(value.get<std::string>());
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    // Checked before the narrowing cast, which could otherwise turn 4294967296 into 0 and so into
    // GenericOk.
    if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    return DialogIdFromValue(static_cast<int>(number));
  }
  return std::nullopt;
}

} // namespace

// Entries are appended in array order behind those the manager already holds, and that order
// decides which of two entries with the same class and id wins.
void DialogManager::ReadFields(DialogManager& manager, engine::ComponentFields& fields) {
  const nlohmann::json* list = fields.Raw("modalDialogData");
  if (!list) return;
  if (!list->is_array()) {
    fields.Warn("modalDialogData is not an array");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const std::string where = "modalDialogData[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      fields.Warn(where + " is not an object");
      continue;
    }
    const auto type = entry.find("modelType");
    // The string test comes first because get<std::string> throws on any other kind of JSON value.
    const DialogType* dialogType =
        type != entry.end() && type->is_string() ? DialogTypes::Find(type->get<std::string>()) : nullptr;
    if (!dialogType) {
      fields.Warn(where + " names no registered dialog class");
      continue;
    }
    const auto idValue = entry.find("id");
    const std::optional<DialogId> id = idValue != entry.end() ? ReadId(*idValue) : std::nullopt;
    if (!id) {
      fields.Warn(where + " has no valid id");
      continue;
    }
    const auto path = entry.find("modalPrefab");
    if (path == entry.end() || !path->is_string()) {
      fields.Warn(where + " has no modalPrefab path");
      continue;
    }
    // A template that fails to load is logged by Templates; the entry stays so that its
    // lookups still find it and say what is missing.
    manager.AddModalDialogData(ModalDialogData(*dialogType, *id, engine::Templates::Load(path->get<std::string>())));
  }
}

} // namespace framework
