#pragma once

#include <string>

#include "actors/tags/Tagger.h"
#include "level/runtime/actors/ActorParts.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace level {

// A level actor: one scene object with an id, tags and three exchangeable parts. A part the
// actor lacks is a shared do-nothing instance, never null.
class IActor {
public:
  virtual ~IActor() = default;
  virtual const std::string& Id() const = 0;
  // Null once the actor's object is gone.
  virtual engine::Transform* Transform() const = 0;
  virtual engine::GameObject* SceneObject() const = 0;
  virtual actors::ITagger& Tagger() = 0;
  virtual IGraphic& Graphic() = 0;
  virtual IAnimator& Animator() = 0;
  virtual IInput& Input() = 0;
  // Hands the scene object back to the pool service (or destroys it). The world keeps its entry.
  virtual void Dispose() = 0;
};

} // namespace level
