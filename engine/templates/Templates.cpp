/*
 * Finds templates by path and turns them into live object trees. A lookup tries the registered
 * templates, then the cache, then reads and parses the resource, with the tables kept in one state
 * shared by all callers. Instantiating makes an inactive root, fills it from the tree or the build
 * function, sets its pose and activates it last. A component that fails is logged and left out,
 * while a build function that throws costs the whole instance. Factories and build functions may
 * destroy objects, so these are held by Ref and checked again between steps.
 */
#include "engine/templates/Templates.h"

#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine {
namespace {

// A value in located is a key of loaded, so "UI/Home" and "UI/Home.json" can lead to one entry.
// std::less<> lets the maps be searched by string_view without making a string.
struct State {
  std::map<std::string, TemplateRef, std::less<>> loaded;     // by the name the resource was found under
  std::map<std::string, TemplateRef, std::less<>> registered; // by the path given
  // The name each path asked for was found under, so a cached template costs no file lookup.
  std::map<std::string, std::string, std::less<>> located;
};

void TrimLoaded(State& state) {
  // Not every template the game ever used: once the cache is full, what nothing holds goes.
  if (state.loaded.size() <= Templates::CacheLimit) return;
  // A count of 1 means that the map is the sole holder. Templates held elsewhere stay, so the
  // cache can remain above the limit.
  std::erase_if(state.loaded, [](const auto& entry) { return entry.second.use_count() == 1; });
  // Runs after the purge above, to drop the paths whose template has just gone.
  std::erase_if(state.located, [&state](const auto& entry) { return !state.loaded.contains(entry.second); });
}

State& Shared() {
  static State state;
  return state;
}

// node points into the template's tree, so the template must outlive the list. The Ref reads as
// null once its object is destroyed.
struct BuiltObject {
  Ref<GameObject> object;
  const TemplateNode* node;
  std::string path;
};

// Objects and transforms only; components come once every object exists, so that a
// field can name any object of the instance.
void BuildObjects(GameObject& object, const TemplateNode& node, std::string path, std::vector<BuiltObject>& out) {
  object.SetTag(node.tag);
  object.SetLayer(node.layer);
  Transform* transform = object.GetTransform();
  transform->SetLocalPosition(node.position);
  transform->SetLocalEulerAngles(node.eulerAngles);
  transform->SetLocalScale(node.scale);
  // Added ahead of its children, which gives the component pass its parents-first order. The path
  // names the object in log lines, as in "Home/Panel/Title".
  out.push_back({Ref<GameObject>(&object), &node, path});
  for (const TemplateNode& childNode : node.children) {
    GameObject* child = object.GetScene()->CreateGameObject(childNode.name, transform);
    child->SetActive(childNode.active);
    BuildObjects(*child, childNode, path + "/" + childNode.name, out);
  }
}

void AddComponents(const Template& templ, const BuiltObject& built, GameObject* root,
                   const ComponentRegistry& registry) {
  for (const TemplateComponent& entry : built.node->components) {
    // Fetched anew for each entry, as the factory of an earlier component may have destroyed the
    // object.
    GameObject* object = built.object.Get();
    if (!object) return;
    std::string where =
        "Template '" + templ.Source() + "', object '" + built.path + "', component '" + entry.type + "'";
    const ComponentRegistry::Factory* factory = registry.Find(entry.type);
    if (!factory) {
      Log::Error("Template '" + templ.Source() + "': unknown component type '" + entry.type + "' on object '" +
                 built.path + "'; the object is built without it");
      continue;
    }
    ComponentFields fields(entry.fields, root, where);
    Ref<Component> component;
    try {
      component = Ref<Component>((*factory)(*object, fields));
    } catch (const std::exception& e) {
      // A throw costs this one component; the loop goes on with the next entry.
      Log::Error(where + ": " + e.what());
      continue;
    } catch (...) {
      Log::Error(where + ": the component could not be made");
      continue;
    }
    if (!component) {
      Log::Error(where + ": the component could not be added");
      continue;
    }
    bool enabled = true;
    // Handled here for all component types, so factories need not read it, and done before the
    // unread keys are reported. Without the key, the component keeps the state its factory gave
    // it.
    if (fields.Read("enabled", enabled)) component->SetEnabled(enabled);
    for (const std::string& key : fields.UnreadKeys())
      fields.Warn("unknown field '" + key + "'");
  }
}

} // namespace

TemplateRef Templates::Load(std::string_view path) {
  State& state = Shared();
  if (auto it = state.registered.find(path); it != state.registered.end()) return it->second;
  if (auto known = state.located.find(path); known != state.located.end()) {
    // A path located earlier whose template is not in the cache, as after a failed parse, falls
    // through to a fresh lookup.
    if (auto it = state.loaded.find(known->second); it != state.loaded.end()) return it->second;
  }
  auto located = Resources::Locate(path);
  if (!located) {
    Log::Error("Templates: no template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  state.located.insert_or_assign(std::string(path), *located);
  // The same resource may already be loaded under another spelling of the path.
  if (auto it = state.loaded.find(*located); it != state.loaded.end()) return it->second;
  auto json = Resources::LoadJson(*located);
  if (!json) {
    Log::Error("Templates: cannot load the template at \"" + *located + "\"");
    return nullptr;
  }
  TemplateRef templ = Template::Parse(std::move(*json), *located);
  if (!templ) return nullptr;
  state.loaded.emplace(*located, templ);
  // templ still holds a reference, so the new template counts 2 and survives the trim.
  TrimLoaded(state);
  return templ;
}

// path is taken by value because the coroutine uses it after suspending, when a caller's string
// could be gone. Without a current scheduler there is no frame to wait for, and the load runs at
// once.
Task<TemplateRef> Templates::LoadAsync(std::string path, CancellationToken token) {
  if (FrameScheduler::TryCurrent()) {
    Task<void> wait = NextFrame(std::move(token));
    co_await wait;
  }
  co_return Load(path);
}

void Templates::Register(std::string path, TemplateRef templ) {
  if (!templ) {
    Log::Error("Templates: no template given to register under \"" + path + "\"");
    return;
  }
  // Replaces a template registered earlier under the same path; whoever still holds the old one
  // keeps it.
  Shared().registered[std::move(path)] = std::move(templ);
}

bool Templates::Unregister(std::string_view path) {
  auto& registered = Shared().registered;
  auto it = registered.find(path);
  if (it == registered.end()) return false;
  registered.erase(it);
  return true;
}

void Templates::ClearCache() {
  // Drops the cache's references; templates held elsewhere live on. Both tables go together, since
  // located refers to the keys of loaded.
  Shared().loaded.clear();
  Shared().located.clear();
}

void Templates::Reset() {
  ClearCache();
  Shared().registered.clear();
}

GameObject* Templates::Instantiate(std::string_view path, Transform* parent) {
  // This reference keeps the template alive through the build, even if a component clears the
  // cache meanwhile.
  TemplateRef templ = Load(path);
  if (!templ) return nullptr;
  return Instantiate(*templ, InstantiateOptions{.parent = parent});
}

GameObject* Templates::Instantiate(const TemplateRef& templ, Transform* parent) {
  if (!templ) {
    Log::Error("Templates: no template given to instantiate");
    return nullptr;
  }
  return Instantiate(*templ, InstantiateOptions{.parent = parent});
}

GameObject* Templates::Instantiate(const Template& templ, Transform* parent) {
  return Instantiate(templ, InstantiateOptions{.parent = parent});
}

GameObject* Templates::Instantiate(const Template& templ, const InstantiateOptions& options) {
  const ComponentRegistry& registry = options.registry ? *options.registry : ComponentRegistry::Global();
  const TemplateNode& rootNode = templ.Root();
  GameObject* created = CreateGameObject(rootNode.name, options.parent);
  if (!created) {
    Log::Error("Templates: cannot instantiate '" + templ.Source() + "': there is no scene to hold it");
    return nullptr;
  }
  Ref<GameObject> root(created);
  // Nothing wakes until the whole tree is there.
  created->SetActive(false);

  if (templ.IsCodeBuilt()) {
    try {
      templ.GetBuilder()(*created);
    } catch (const std::exception& e) {
      Log::Error("Template '" + templ.Source() + "': its build function failed: " + e.what());
      // Removes the half-built tree, so that no inactive remains are left in the scene.
      DestroyImmediate(root);
      return nullptr;
    } catch (...) {
      Log::Error("Template '" + templ.Source() + "': its build function failed");
      DestroyImmediate(root);
      return nullptr;
    }
  } else {
    std::vector<BuiltObject> built;
    BuildObjects(*created, rootNode, rootNode.name, built);
    for (const BuiltObject& entry : built)
      AddComponents(templ, entry, root.Get(), registry);
  }
  // A build function or component factory may have destroyed the root, so it is tested before it
  // is used again.
  if (!root) {
    Log::Error("Template '" + templ.Source() + "': the instance was destroyed while it was built");
    return nullptr;
  }

  Transform* transform = root->GetTransform();
  // Set after the template's local pose, which it overrides, and before activation, so that Awake
  // sees the final place.
  if (options.position) transform->SetPosition(*options.position);
  if (options.rotation) transform->SetRotation(*options.rotation);
  root->SetActive(options.active.value_or(rootNode.active));
  // Activation can run Awake, which may destroy the instance; asking the Ref then gives null
  // instead of a stale pointer.
  return root.Get();
}

} // namespace engine
