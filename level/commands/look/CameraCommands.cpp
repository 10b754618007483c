/*
 * Runs the camera commands, mostly through the gameplay camera service, while the shake works
 * directly on the main camera's transform. Each coroutine starts its work and returns without
 * awaiting the tweens. The units-size tweens therefore keep no pointer to their command and look
 * the service up again at every step.
 */
#include "level/commands/look/CameraCommands.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IGameplayCamera.h"
#include "level/commands/look/LookSupport.h"

namespace level::commands {
namespace {

// Returns null after a warning that names the command, so callers test the result and skip their
// camera call.
std::shared_ptr<framework::IGameplayCamera> GameplayCamera(const char* who) {
  auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>();
  if (!camera) engine::Log::Warning(std::string(who) + ": no gameplay camera service");
  return camera;
}

// One step of a units-size tween: store the size and refit at once.
void ApplyUnitsSize(float size) {
  // This lookup is silent because it runs at every tween step, where a warning would repeat.
  auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>();
  if (!camera) return;
  camera->SetUnitsSize(size);
  camera->ComputeResolution();
}

// A units-size tween from `from` to `to`; it owns its working value.
engine::Tween UnitsSizeTween(float from, float to, float duration) {
  // Getter and setter share this value, which lives as long as the tween holds them. The tween
  // thus starts at the given size, whatever the camera currently has.
  auto value = std::make_shared<float>(from);
  return engine::To<float>([value] { return *value; },
                           [value](float size) {
                             *value = size;
                             ApplyUnitsSize(size);
                           },
                           to, duration);
}

} // namespace

engine::Task<void> CameraFollow::OnExecute() {
  // The actor is required before the service is looked up, so an unknown id fails the run even
  // without a camera.
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  if (auto camera = GameplayCamera("CameraFollow")) camera->SetFollowTarget(actor->Transform(), offsetX_, offsetY_);
  co_return;
}

engine::Task<void> CameraUnfollow::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  if (auto camera = GameplayCamera("CameraUnfollow")) camera->RemoveFollowTarget(actor->Transform());
  co_return;
}

engine::Task<void> CameraZoom::OnExecute() {
  if (auto camera = GameplayCamera("CameraZoom")) camera->Zoom(zoomAmount_, duration_);
  co_return;
}

engine::Task<void> CameraShake::OnExecute() {
  engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) {
    engine::Log::Warning("CameraShake: the scene has no main camera");
    co_return;
  }
  // A length of 0 or less makes no shake.
  engine::DOShakePosition(camera->GetTransform(), duration_, strength_, 10, 90, false, true);
  co_return;
}

engine::Task<void> ComputeResolution::OnExecute() {
  if (auto camera = GameplayCamera("ComputeResolution")) camera->ComputeResolution();
  co_return;
}

engine::Task<void> SetUnitsSize::OnExecute() {
  // Only stores the size; the refit comes with the tween's steps.
  if (auto camera = GameplayCamera("SetUnitsSize")) camera->SetUnitsSize(from_);
  // The callback captures nothing, so it stays valid after the command is gone.
  UnitsSizeTween(from_, to_, duration_).OnComplete([] {
    if (auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>()) camera->ComputeResolution();
  });
  co_return;
}

engine::Task<void> Zoom::OnExecute() {
  const engine::Vec3 start = world_ ? world_->FindPoint(fromId_).Position() : engine::Vec3{};
  const engine::Vec3 end = world_ ? world_->FindPoint(toId_).Position() : engine::Vec3{};
  // Required before anything is changed, so a missing actor leaves position and units size as they
  // were.
  std::shared_ptr<level::IActor> cameraActor = RequireActor(world_, "Camera");
  engine::Transform* transform = cameraActor->Transform();
  // The jump must precede the move, because DOMove is given only its end point and starts from
  // where the transform is.
  if (transform) transform->SetPosition(start);
  if (auto camera = GameplayCamera("Zoom")) camera->SetUnitsSize(from_);
  engine::Sequence sequence = engine::Sequence::Create();
  // Joined tweens run side by side: with a duration of 2, size and position both finish after 2
  // seconds. Without a transform only the size changes.
  sequence.Join(UnitsSizeTween(from_, to_, duration_));
  if (transform) sequence.Join(engine::DOMove(transform, end, duration_));
  co_return;
}

} // namespace level::commands
