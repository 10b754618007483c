#include "level/runtime/commands/actors/RemoveActor.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace level::commands {
namespace {

// The scene camera sits under a rig object, which is what a "Camera" actor stands for.
// When the actor is the rig (or the camera), or holds it somewhere below, the rig is
// taken out of the actor first: the scene keeps its camera for every level. True when
// the actor is the camera's own, which must then not be disposed of at all.
bool SpareSceneCamera(const level::World& world, level::IActor& actor) {
  engine::Camera* camera = world.Camera();
  engine::Transform* transform = actor.Transform();
  if (camera == nullptr || transform == nullptr || camera->Owner() == nullptr) return false;
  engine::Transform* cameraTransform = camera->GetTransform();
  if (!cameraTransform->IsChildOf(transform)) return false;
  engine::Transform* rig = cameraTransform->Parent() ? cameraTransform->Parent() : cameraTransform;
  rig->SetParent(nullptr, true);
  return transform == rig || transform == cameraTransform;
}

} // namespace

RemoveActor::RemoveActor(level::WorldRef world, std::string actorId)
    : world_(std::move(world)), actorId_(std::move(actorId)) {}

engine::Task<void> RemoveActor::OnExecute() {
  if (!world_) throw std::invalid_argument("RemoveActor " + actorId_ + " without a world");
  std::shared_ptr<level::IActor> actor = world_->FindActor(actorId_); // logs an unknown id
  if (!actor) throw std::invalid_argument("Actor id not found: " + actorId_);
  world_->RemoveActor(*actor);
  if (!SpareSceneCamera(*world_, *actor)) actor->Dispose();
  co_return;
}

} // namespace level::commands
