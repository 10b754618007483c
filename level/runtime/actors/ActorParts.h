#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "framework/Callback.h"
#include "level/runtime/world/WorldPoint.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace level {

// Maps onto a renderer's sprite-mask interaction.
enum class MaskMode : std::int32_t { None = -1, Inside = 0, Outside = 1 };

// An axis-aligned box in world space.
struct Bounds {
  engine::Vec3 center;
  engine::Vec3 size;

  engine::Vec3 Extents() const { return size * 0.5f; }
  engine::Vec3 Min() const { return center - Extents(); }
  engine::Vec3 Max() const { return center + Extents(); }
  // Grows the box to hold `other` too.
  void Encapsulate(const Bounds& other);
  bool operator==(const Bounds&) const = default;
};

// What an actor looks like.
class IGraphic {
public:
  virtual ~IGraphic() = default;
  // Carries the visual: commands scale it, parent to it and add colliders to it.
  virtual engine::Transform* GraphicRoot() = 0;
  virtual Bounds GetBounds() = 0;
  virtual void SetSortingOrder(int order) = 0;
  virtual void SetSortingLayer(const std::string& layerName) = 0;
  virtual void ChangeSkin(const std::string& skinName) = 0;
  virtual void AllowMask(bool allow) = 0;
  virtual void SetMaskMode(MaskMode mode) = 0;
  // Replaces only the alpha of the colour: 0 transparent, 1 opaque.
  virtual void SetAlpha(float alpha) = 0;
  virtual std::vector<WorldPoint> FindPoints(const std::string& prefix) = 0;
  virtual bool IsFullyVisible(const engine::Camera* camera) = 0;
};

// Plays named animations and reports their lengths.
class IAnimator {
public:
  virtual ~IAnimator() = default;
  // Throws when nothing plays on the main track.
  virtual std::string CurrentAnimationName() = 0;
  virtual void PlayAnimation(const std::string& animationName, bool loop) = 0;
  virtual void Refresh() = 0;
  // Seconds; throws when the animation is unknown.
  virtual float GetDuration(const std::string& animationName) = 0;
};

// Turns touches on the actor into selected and deselected events.
class IInput {
public:
  virtual ~IInput() = default;
  // Handlers run in the order added; removing takes out the last-added occurrence.
  virtual void AddOnSelected(const framework::Callback<>& handler) = 0;
  virtual void RemoveOnSelected(const framework::Callback<>& handler) = 0;
  virtual void AddOnDeselected(const framework::Callback<>& handler) = 0;
  virtual void RemoveOnDeselected(const framework::Callback<>& handler) = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsSelected() const = 0;
  virtual bool Draggable() const = 0;
  virtual void SetDraggable(bool draggable) = 0;
  virtual void SetActive(bool active) = 0;
};

} // namespace level
