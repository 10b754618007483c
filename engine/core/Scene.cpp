/*
 * Creates game objects and links each one into its single owning list, either the parent's
 * children or the scene's roots. A parent decides the scene, so the new object may end up in a
 * different one.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(CreateKey, SceneManager& manager, std::string name) : manager_(&manager), name_(std::move(name)) {}

Scene::~Scene() {
  // Frees roots from last to first, a fixed order that a plain vector destructor does not promise.
  while (!roots_.empty())
    roots_.pop_back();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  Scene* home = this;
  if (parent) {
    if (!parent->Owner()) {
      Log::Error("CreateGameObject: the parent Transform belongs to no game object");
      return nullptr;
    }
    home = parent->Owner()->GetScene();
    if (home->manager_ != manager_) {
      Log::Error("CreateGameObject: the parent belongs to another scene manager");
      return nullptr;
    }
  }
  auto object = std::make_unique<GameObject>(GameObject::CreateKey{}, *home, std::move(name));
  GameObject* raw = object.get();
  raw->GetTransform()->parent_ = parent;
  GameObject::HierarchyChanged();
  (parent ? parent->children_ : home->roots_).push_back(std::move(object));
  // Runs only once the parent pointer and the owning list are both set, so it sees the object in
  // its final place.
  raw->SyncHierarchyState();
  return raw;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& root : roots_)
    out.push_back(root.get());
  return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : roots_) {
    if (root->Name() == name) return root.get();
  }
  return nullptr;
}

} // namespace engine
