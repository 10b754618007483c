#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "level/runtime/actors/NullParts.h"
#include "level/runtime/actors/SimpleActor.h"

namespace level {

void Bounds::Encapsulate(const Bounds& other) {
  const engine::Vec3 lo{std::min(Min().x, other.Min().x), std::min(Min().y, other.Min().y),
                        std::min(Min().z, other.Min().z)};
  const engine::Vec3 hi{std::max(Max().x, other.Max().x), std::max(Max().y, other.Max().y),
                        std::max(Max().z, other.Max().z)};
  // Both corners are taken before center changes, because Min and Max derive from center and size.
  // On x, center 0 size 2 joined with center 3 size 2 spans -1 to 4, giving center 1.5 and size 5.
  center = (lo + hi) * 0.5f;
  size = hi - lo;
}

SimpleActor::SimpleActor(std::string id, engine::GameObject* sceneObject)
    : id_(std::move(id)), sceneObject_(sceneObject) {}

engine::Transform* SimpleActor::Transform() const {
  engine::GameObject* object = sceneObject_.Get();
  return object ? object->GetTransform() : nullptr;
}

IGraphic& SimpleActor::Graphic() { return graphic_ ? *graphic_ : NullGraphic::Value(); }
IAnimator& SimpleActor::Animator() { return animator_ ? *animator_ : NullAnimator::Value(); }
IInput& SimpleActor::Input() { return input_ ? *input_ : NullInput::Value(); }

void SimpleActor::Dispose() {
  engine::GameObject* object = sceneObject_.Get();
  if (object == nullptr) return; // a second dispose is harmless
  if (auto pool = framework::ServiceLocator::GetService<framework::IPoolService>()) {
    pool->Despawn(object);
  } else if (auto* manager = object->Manager()) {
    manager->Destroy(object);
  }
}

NullGraphic& NullGraphic::Value() {
  static NullGraphic value;
  return value;
}

engine::Transform* NullGraphic::GraphicRoot() {
  if (engine::GameObject* root = fakeRoot_.Get(); root && !root->IsPendingDestroyInHierarchy())
    return root->GetTransform();
  engine::SceneManager* manager = engine::SceneManager::Current();
  if (manager == nullptr) return nullptr;
  engine::Scene* scene = manager->ActiveScene();
  if (scene == nullptr) return nullptr;
  engine::GameObject* root = scene->CreateGameObject("FakeRoot");
  // Shared by every actor of every level: it must outlive scene changes.
  manager->DontDestroyOnLoad(root);
  fakeRoot_ = root;
  return root->GetTransform();
}

NullAnimator& NullAnimator::Value() {
  static NullAnimator value;
  return value;
}

void InputEvents::Remove(const framework::Callback<>& handler) {
  auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
  // base() points one past the found element, hence the std::next. Removing A from A, B, A leaves
  // A, B.
  if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
}

void InputEvents::Raise() const {
  // A handler removed during the walk is still called this time; one added waits for the next
  // raise.
  const auto snapshot = handlers_;
  for (const auto& handler : snapshot)
    handler();
}

NullInput& NullInput::Value() {
  static NullInput value;
  return value;
}

} // namespace level
