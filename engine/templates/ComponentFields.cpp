/*
 * Turns the JSON fields of one component into typed values. The Read overloads fetch through Take,
 * which records the key, then check the kind and write the target last, so an early return leaves
 * it untouched. UnreadKeys compares the JSON with the recorded keys, so its answer is complete
 * only after the reading is done.
 */
#include "engine/templates/ComponentFields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/templates/JsonValues.h"

namespace engine {

// The JSON is held by reference and the root as a plain pointer, so both must outlive this object.
ComponentFields::ComponentFields(const nlohmann::json& fields, GameObject* instanceRoot, std::string where)
    : fields_(fields), root_(instanceRoot), where_(std::move(where)) {}

// Does not record the key: a field that is only tested here still turns up in UnreadKeys.
bool ComponentFields::Has(std::string_view key) const { return fields_.is_object() && fields_.contains(key); }

// The key is recorded before its kind is checked, so a field of the wrong kind gets its own
// warning and is not reported as unknown too. The pointer leads into the caller's JSON. If the
// fields are not an object, every key counts as absent.
const nlohmann::json* ComponentFields::Take(std::string_view key) {
  if (!fields_.is_object()) return nullptr;
  auto it = fields_.find(key);
  if (it == fields_.end()) return nullptr;
  read_.emplace(key);
  return &*it;
}

void ComponentFields::WrongKind(std::string_view key, std::string_view expected) const {
  Warn("field '" + std::string(key) + "' should be " + std::string(expected) + "; it is left unset");
}

void ComponentFields::Warn(std::string_view message) const { Log::Warning(where_ + ": " + std::string(message)); }

bool ComponentFields::Read(std::string_view key, bool& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  if (!value->is_boolean()) {
    WrongKind(key, "true or false");
    return false;
  }
  out = value->get<bool>();
  return true;
}

bool ComponentFields::Read(std::string_view key, int& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  auto n = json_values::ToInt(*value);
  if (!n) {
    WrongKind(key, "a whole number");
    return false;
  }
  out = *n;
  return true;
}

bool ComponentFields::Read(std::string_view key, float& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  // Whole numbers pass as well: 3 is read as 3.0.
  if (!value->is_number()) {
    WrongKind(key, "a number");
    return false;
  }
  out = value->get<float>();
  return true;
}

bool ComponentFields::Read(std::string_view key, std::string& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  if (!value->is_string()) {
    WrongKind(key, "a text");
    return false;
  }
  out = value->get<std::string>();
  return true;
}

bool ComponentFields::Read(std::string_view key, Vec2& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  auto v = json_values::ToVec2(*value);
  if (!v) {
    WrongKind(key, "a 2D vector");
    return false;
  }
  out = *v;
  return true;
}

bool ComponentFields::Read(std::string_view key, Vec3& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  auto v = json_values::ToVec3(*value);
  if (!v) {
    WrongKind(key, "a vector");
    return false;
  }
  out = *v;
  return true;
}

bool ComponentFields::Read(std::string_view key, Color& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  auto c = json_values::ToColor(*value);
  if (!c) {
    WrongKind(key, "a colour");
    return false;
  }
  out = *c;
  return true;
}

bool ComponentFields::Read(std::string_view key, Ref<GameObject>& out) {
  const nlohmann::json* value = Take(key);
  if (!value) return false;
  if (!value->is_string()) {
    WrongKind(key, "an object path");
    return false;
  }
  const auto& path = value->get_ref<const std::string&>();
  Transform* found = nullptr;
  // Without a root no path resolves, not even the empty one, and the warning below is given.
  if (root_) found = path.empty() ? root_->GetTransform() : root_->GetTransform()->Find(path);
  if (!found) {
    Warn("field '" + std::string(key) + "' names no object '" + path + "' in the instance");
    return false;
  }
  out = Ref<GameObject>(found->Owner());
  return true;
}

bool ComponentFields::Read(std::string_view key, Ref<Transform>& out) {
  Ref<GameObject> object;
  // The GameObject overload records the key and gives the warnings; once it succeeds, the object
  // is there to ask for its transform.
  if (!Read(key, object)) return false;
  out = Ref<Transform>(object->GetTransform());
  return true;
}

const nlohmann::json* ComponentFields::Raw(std::string_view key) { return Take(key); }

std::vector<std::string> ComponentFields::UnreadKeys() const {
  std::vector<std::string> out;
  if (!fields_.is_object()) return out;
  for (const auto& [key, value] : fields_.items()) {
    // With "color", "size" and "colour" present and the first two read, the result is just
    // "colour".
    if (!read_.contains(key)) out.push_back(key);
  }
  return out;
}

} // namespace engine
