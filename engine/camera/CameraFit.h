#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace engine {

// The smallest orthographic size the camera helpers set: a zero or negative size
// would collapse or mirror the view.
inline constexpr float kMinOrthographicSize = 0.01f;

// Which side of the screen the units size spans.
enum class FitAxis { Width, Height };

// Fits a camera to a number of world units: its orthographic size is set so that
// `UnitsSize` world units span the chosen side of the part of the screen it draws to.
// It fits when it starts and at each ComputeResolution; setting the units size alone
// does not refit.
class CameraFit : public Component {
public:
  static constexpr float DefaultUnitsSize = 10;

  float UnitsSize() const { return unitsSize_; }
  void SetUnitsSize(float units) { unitsSize_ = units; }
  FitAxis Axis() const { return axis_; }
  void SetAxis(FitAxis axis) { axis_ = axis; }

  // The camera it fits: the one set, else a camera on this object, else one below it,
  // else the main camera.
  void SetCamera(Camera* camera);
  Camera* TargetCamera() const;

  // Refits the camera for the units size and the current screen; nothing without a camera.
  void ComputeResolution();
  // The orthographic size that shows `units` along `axis` at that width / height ratio.
  static float SizeFor(float units, FitAxis axis, float aspect);

  // Moves the units size to `to` over `duration` seconds (the library's default ease),
  // refitting at every step. Its target is this component.
  Tween TweenUnitsSize(float to, float duration);

protected:
  void Start() override;

private:
  float unitsSize_ = DefaultUnitsSize;
  FitAxis axis_ = FitAxis::Width;
  Ref<Camera> camera_;
};

} // namespace engine
