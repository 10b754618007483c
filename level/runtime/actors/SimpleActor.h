/*
 * Implements an actor as a non-owning hold on a scene object plus three optional parts. Builders
 * construct it with its id and object, then install parts through the setters; a part left unset
 * or set to null is answered by the shared null instance.
 */
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "level/runtime/actors/IActor.h"

namespace level {

class SimpleActor : public IActor {
public:
  SimpleActor(std::string id, engine::GameObject* sceneObject);

  const std::string& Id() const override { return id_; }
  engine::Transform* Transform() const override;
  engine::GameObject* SceneObject() const override { return sceneObject_.Get(); }
  actors::ITagger& Tagger() override { return tagger_; }
  IGraphic& Graphic() override;
  IAnimator& Animator() override;
  IInput& Input() override;
  void Dispose() override;

  void SetGraphic(std::shared_ptr<IGraphic> graphic) { graphic_ = std::move(graphic); }
  void SetAnimator(std::shared_ptr<IAnimator> animator) { animator_ = std::move(animator); }
  void SetInput(std::shared_ptr<IInput> input) { input_ = std::move(input); }

private:
  std::string id_;
  // Does not keep the object alive: it reads null once the object is destroyed.
  engine::Ref<engine::GameObject> sceneObject_;
  actors::Tagger tagger_;
  std::shared_ptr<IGraphic> graphic_;
  std::shared_ptr<IAnimator> animator_;
  std::shared_ptr<IInput> input_;
};

} // namespace level
