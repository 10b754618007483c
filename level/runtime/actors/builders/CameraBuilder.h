#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "level/runtime/actors/builders/ActorBuilder.h"

namespace level {

// The actor over the scene camera's rig: the camera's object takes the actor's id and the
// camera's parent (which the scene provides) is the actor's object, so moving the actor moves
// the rig. Disposing it never destroys the rig: the rig is detached to the top of its scene
// and lives on for the next level.
class CameraActor final : public SimpleActor {
public:
  using SimpleActor::SimpleActor;
  void Dispose() override;
};

class CameraBuilder final : public ActorBuilder {
public:
  explicit CameraBuilder(engine::Camera* camera) : ActorBuilder("Camera"), camera_(camera) {}

protected:
  // The camera's parent; without a camera or a parent, a new object named by the id after an
  // error, so the level still gets an actor to move.
  engine::GameObject* CreateSceneObject(const std::string& id) override;
  std::shared_ptr<SimpleActor> MakeActor(const std::string& id, engine::GameObject* sceneObject) override;

private:
  engine::Ref<engine::Camera> camera_;
  bool onRig_ = false;
};

} // namespace level
