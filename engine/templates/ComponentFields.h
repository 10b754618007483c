#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// The authored fields of one component entry of a template, as its registered apply
// function reads them. Every key read counts as known; what no one read is reported
// as an unknown field once the apply function is done. A field of the wrong kind is
// logged as a warning and leaves the target as it was.
//
// Kinds: numbers (int must be whole), booleans, texts, vectors as [x, y(, z)] or
// {"x": .., "y": .., "z": ..}, colours as [r, g, b(, a)] or {"r", "g", "b", "a"} in 0..1,
// and objects of the same instance as a slash path from its root ("" is the root).
class ComponentFields {
public:
  // `where` names the template, object and component for log lines.
  ComponentFields(const nlohmann::json& fields, GameObject* instanceRoot, std::string where);

  bool Has(std::string_view key) const;

  // True when the key was there and of the right kind.
  bool Read(std::string_view key, bool& out);
  bool Read(std::string_view key, int& out);
  bool Read(std::string_view key, float& out);
  bool Read(std::string_view key, std::string& out);
  bool Read(std::string_view key, Vec2& out);
  bool Read(std::string_view key, Vec3& out);
  bool Read(std::string_view key, Color& out);
  // Every object of the instance exists by the time components are applied.
  bool Read(std::string_view key, Ref<GameObject>& out);
  bool Read(std::string_view key, Ref<Transform>& out);

  // The raw value for kinds of its own (null when absent); counts as read.
  const nlohmann::json* Raw(std::string_view key);

  // A warning that names where the field is.
  void Warn(std::string_view message) const;
  const std::string& Where() const { return where_; }
  // The instance the object paths are read in.
  GameObject* Root() const { return root_; }

  // Keys present that nothing read, in key order.
  std::vector<std::string> UnreadKeys() const;

private:
  const nlohmann::json* Take(std::string_view key);
  void WrongKind(std::string_view key, std::string_view expected) const;

  const nlohmann::json& fields_;
  GameObject* root_;
  std::string where_;
  std::set<std::string, std::less<>> read_;
};

} // namespace engine
