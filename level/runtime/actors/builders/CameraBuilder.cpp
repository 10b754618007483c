/*
 * Lets a level move the camera's parent as an actor. CreateSceneObject decides whether that rig is
 * usable and leaves the answer in onRig_, which MakeActor reads to pick the actor type.
 */
#include "level/runtime/actors/builders/CameraBuilder.h"

#include "engine/core/Log.h"

namespace level {

void CameraActor::Dispose() {
  engine::Transform* rig = Transform();
  if (rig == nullptr) return;
  // Out from under the level root (or another actor), so releasing the level spares it.
  rig->SetParent(nullptr, true);
}

engine::GameObject* CameraBuilder::CreateSceneObject(const std::string& id) {
  // Cleared for each actor, since the camera may have gone since the last one.
  onRig_ = false;
  engine::Camera* camera = camera_.Get();
  engine::Transform* rig = camera ? camera->GetTransform()->Parent() : nullptr;
  if (rig == nullptr) {
    engine::Log::Error(camera ? "Camera actor " + id + ": the camera has no parent object to move"
                              : "Camera actor " + id + ": there is no camera");
    return ActorBuilder::CreateSceneObject(id);
  }
  camera->Owner()->SetName(id);
  onRig_ = true;
  return rig->Owner();
}

std::shared_ptr<SimpleActor> CameraBuilder::MakeActor(const std::string& id, engine::GameObject* sceneObject) {
  // The fallback object is an ordinary one, so a plain actor releases it on disposal.
  if (!onRig_) return ActorBuilder::MakeActor(id, sceneObject);
  return std::make_shared<CameraActor>(id, sceneObject);
}

} // namespace level
