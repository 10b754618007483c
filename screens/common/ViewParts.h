#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLoading.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"

// Small pieces the menu's views share.
namespace screens {

inline void SetText(engine::ui::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

inline void SetObjectActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

template <class T> void SetOwnerActive(T* component, bool active) {
  if (component) component->Owner()->SetActive(active);
}

// A list of object paths: one slot each, in order. False (and `out` unchanged) when the
// field is absent or not a list of paths.
template <class T>
bool ReadSlots(engine::ComponentFields& fields, std::string_view key, std::vector<framework::ComponentSlot<T>>& out) {
  const nlohmann::json* list = fields.Raw(key);
  if (!list) return false;
  if (!list->is_array()) {
    fields.Warn("\"" + std::string(key) + "\" is not a list of object paths");
    return false;
  }
  std::vector<framework::ComponentSlot<T>> slots;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // Each entry is read as a one-key field of its own, so it resolves like any path.
    nlohmann::json one = {{"path", (*list)[i]}};
    engine::ComponentFields entry(one, fields.Root(), fields.Where() + "." + std::string(key));
    framework::ComponentSlot<T> slot;
    if (!slot.Read(entry, "path")) return false;
    slots.push_back(std::move(slot));
  }
  out = std::move(slots);
  return true;
}

// A list of object paths; false (and `out` unchanged) when absent or not such a list.
inline bool ReadObjects(engine::ComponentFields& fields, std::string_view key,
                        std::vector<engine::Ref<engine::GameObject>>& out) {
  const nlohmann::json* list = fields.Raw(key);
  if (!list) return false;
  if (!list->is_array()) {
    fields.Warn("\"" + std::string(key) + "\" is not a list of object paths");
    return false;
  }
  std::vector<engine::Ref<engine::GameObject>> objects;
  for (const nlohmann::json& path : *list) {
    nlohmann::json one = {{"path", path}};
    engine::ComponentFields entry(one, fields.Root(), fields.Where() + "." + std::string(key));
    engine::Ref<engine::GameObject> object;
    if (!entry.Read("path", object)) return false;
    objects.push_back(object);
  }
  out = std::move(objects);
  return true;
}

// A sprite field: "path" or "path#name" (engine::LoadSpriteRef).
inline bool ReadSprite(engine::ComponentFields& fields, std::string_view key, std::shared_ptr<engine::Sprite>& out) {
  std::string reference;
  if (!fields.Read(key, reference)) return false;
  out = engine::LoadSpriteRef(reference);
  return out != nullptr;
}

} // namespace screens
