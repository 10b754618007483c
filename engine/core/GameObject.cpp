#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(CreateKey, Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
  Component::OwnerScope scope(this);
  components_.push_back(std::make_unique<Transform>());
  transform_ = static_cast<Transform*>(components_.front().get());
  transform_->attached_ = true;
  transform_->transform_ = transform_;
}

// Reverse order, so the Transform (and with it the children) goes last and a
// component's destructor still finds its object whole.
GameObject::~GameObject() {
  while (!components_.empty()) {
    // Out of the list before its destructor runs, so lookups from there miss it.
    std::unique_ptr<Component> last = std::move(components_.back());
    components_.pop_back();
    ForgetLookups();
    if (components_.empty()) transform_ = nullptr;
    last.reset();
  }
}

SceneManager* GameObject::Manager() const { return scene_ ? &scene_->Manager() : nullptr; }

void GameObject::RefreshHierarchyState() const {
  bool active = true;
  bool pending = false;
  for (const Transform* node = GetTransform(); node; node = node->Parent()) {
    const GameObject* object = node->Owner();
    active = active && object->activeSelf_;
    pending = pending || object->IsPendingDestroy();
    if (!active && pending) break;
  }
  activeInHierarchy_ = active;
  pendingInHierarchy_ = pending;
  hierarchyStamp_ = stateEpoch_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  HierarchyChanged();
  SyncHierarchyState();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  raw->attached_ = true;
  components_.push_back(std::move(component));
  ForgetLookups();
  if (SceneManager* manager = Manager()) manager->Register(raw);
  raw->SyncState();
}

void GameObject::CollectHierarchy(std::vector<const GameObject*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  // Explicit stack, children pushed in reverse so they come out in sibling order.
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* node = stack.back();
    stack.pop_back();
    out.push_back(node);
    const auto& children = node->GetTransform()->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (includeInactive || (*it)->activeSelf_) stack.push_back(it->get());
    }
  }
}

void GameObject::CollectAncestors(std::vector<const GameObject*>& out, bool includeInactive) const {
  for (const Transform* node = GetTransform(); node; node = node->Parent()) {
    const GameObject* object = node->Owner();
    if (includeInactive || object->ActiveInHierarchy()) out.push_back(object);
  }
}

void GameObject::SyncHierarchyState() {
  // Hooks may add, remove or move anything, so walk handles taken beforehand.
  std::vector<const GameObject*> nodes;
  CollectHierarchy(nodes, true);
  std::vector<Ref<Component>> components;
  for (const GameObject* node : nodes) {
    for (const auto& component : node->components_)
      components.emplace_back(component.get());
  }
  for (const Ref<Component>& ref : components) {
    if (Component* component = ref.Get()) component->SyncState();
  }
}

} // namespace engine
