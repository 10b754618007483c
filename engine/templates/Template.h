#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// One component entry of a template object: its registered type name and its fields
// (the entry without "type").
struct TemplateComponent {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();
};

// One object of a template tree, with its transform relative to its parent.
struct TemplateNode {
  std::string name = "GameObject";
  bool active = true;
  std::string tag = "Untagged";
  int layer = 0;
  Vec3 position{};
  Vec3 eulerAngles{}; // degrees
  Vec3 scale = Vec3::One();
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

// An object template (the engine's "prefab"): either a tree of objects read from JSON
// or built in code, or a C++ function that builds the instance. Immutable once made and
// shared; Templates caches the ones loaded by path, so one path gives one template.
//
// JSON form of an object (every key optional):
//   {"name": "Coin", "active": true, "tag": "Untagged", "layer": 0,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] or z, "scale": [x, y, z] or s},
//    "components": [{"type": "SpriteRenderer", "sprite": "Coins/Gold", ...}],
//    "children": [ ...objects... ]}
// Vectors may also be written {"x": .., "y": .., "z": ..}; 2D vectors leave z at 0
// (scale z at 1). The root's name defaults to the file name without its extension.
// Every component entry may say "enabled": false; its other keys are the fields its
// registered type reads (ComponentRegistry).
class Template {
public:
  using Builder = std::function<void(GameObject& root)>;

  // Null, with the first problem logged, when `json` is no valid object tree. Unknown
  // keys are logged as warnings and skipped. `source` names the template in log lines.
  static std::shared_ptr<const Template> Parse(const nlohmann::json& json, std::string source);
  // The same, taking the components' fields out of `json` instead of copying them.
  static std::shared_ptr<const Template> Parse(nlohmann::json&& json, std::string source);
  static std::shared_ptr<const Template> FromTree(TemplateNode root, std::string source);
  // The instance's root is made inactive, named `name`, handed to `build`, then
  // activated (unless `active` is off), so Awake sees the finished tree.
  static std::shared_ptr<const Template> FromBuilder(std::string name, Builder build, bool active = true);

  const std::string& Source() const { return source_; }
  const std::string& Name() const { return root_.name; }
  bool IsCodeBuilt() const { return static_cast<bool>(builder_); }
  // For a code-built template only name and active are meaningful.
  const TemplateNode& Root() const { return root_; }
  const Builder& GetBuilder() const { return builder_; }

  // Only the factories above make templates.
  struct Key {
  private:
    friend class Template;
    Key() = default;
  };
  Template(Key, TemplateNode root, std::string source, Builder builder);

private:
  TemplateNode root_;
  std::string source_;
  Builder builder_;
};

using TemplateRef = std::shared_ptr<const Template>;

} // namespace engine
