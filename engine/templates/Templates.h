#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/templates/Template.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Transform;

struct InstantiateOptions {
  // Null: a root of the current scene manager's active scene.
  Transform* parent = nullptr;
  // World pose of the instance's root, in place of the template's.
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  // In place of the template root's own flag.
  std::optional<bool> active;
  // Null: ComponentRegistry::Global().
  const ComponentRegistry* registry = nullptr;
};

// Object templates by resource path, and their instances. Loading caches by the name
// the resource was found under, so "UI/Home" and "UI/Home.json" share one template. Past
// CacheLimit templates, the cache lets go of those nothing else holds any more.
// Templates built in code can be registered under a path and are then found first.
//
// An instance is built inactive: every object with its transform first, then the
// components (parents before children, in list order), and only then is the root
// activated, so Awake and OnEnable see the whole tree with its fields applied. An
// unknown component type is logged as an error and the object is built without it.
// Main thread only.
class Templates {
public:
  static constexpr std::size_t CacheLimit = 96;

  // Null, logged, when nothing is at `path` or it is malformed. Failures are not
  // cached: a later call tries again.
  static TemplateRef Load(std::string_view path);
  // Finishes at the next frame's scheduler step, like the resource loads.
  static Task<TemplateRef> LoadAsync(std::string path, CancellationToken token = {});

  static void Register(std::string path, TemplateRef templ);
  static bool Unregister(std::string_view path);
  // Forgets the loaded templates; registered ones stay.
  static void ClearCache();
  // Forgets loaded and registered templates.
  static void Reset();

  // Null, logged, when the template is missing or malformed, or there is no scene.
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
  static GameObject* Instantiate(const Template& templ, Transform* parent = nullptr);
  static GameObject* Instantiate(const Template& templ, const InstantiateOptions& options);
};

} // namespace engine
