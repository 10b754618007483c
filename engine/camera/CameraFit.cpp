/*
 * Turns a span of world units into an orthographic size, which is half the view's height, and
 * writes it to whichever camera the lookup finds at that moment.
 */
#include "engine/camera/CameraFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraFit::SetCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }

Camera* CameraFit::TargetCamera() const {
  if (Camera* camera = camera_.Get()) return camera;
  if (Camera* own = GetComponent<Camera>()) return own;
  if (Camera* below = Owner()->GetComponentInChildren<Camera>()) return below;
  return Camera::Main();
}

float CameraFit::SizeFor(float units, FitAxis axis, float aspect) {
  // A width of 10 units at aspect 2 is a height of 5, so the size is 2.5. An aspect that is zero,
  // negative or NaN is not divided by; the units then count as height.
  const float height = axis == FitAxis::Height || !(aspect > 0) ? units : units / aspect;
  return std::max(height / 2, kMinOrthographicSize);
}

void CameraFit::ComputeResolution() {
  if (Camera* camera = TargetCamera()) camera->SetOrthographicSize(SizeFor(unitsSize_, axis_, camera->Aspect()));
}

void CameraFit::Start() { ComputeResolution(); }

Tween CameraFit::TweenUnitsSize(float to, float duration) {
  // The tween's callbacks can run after this component is gone, so they test a Ref instead of
  // using this.
  Ref<CameraFit> self(this);
  return To<float>([self] { return self ? self->UnitsSize() : 0.0f; },
                   [self](float units) {
                     if (!self) return;
                     self->SetUnitsSize(units);
                     self->ComputeResolution();
                   },
                   to, duration)
      .SetTarget(TweenTarget(this));
}

} // namespace engine
