#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"

namespace engine {

struct Finger;

// Moves its object, every Update, by the world movement of the fingers that pass its filter
// (their average, taken at the object's distance in front of the camera), so the object stays
// under the finger. No smoothing and no inertia: it follows the fingers frame by frame.
//
// The filter: fingers that went down over the GUI are left out (unless told otherwise); with a
// required selectable, only the fingers that selected it and are still down count, and once
// that selectable is gone no finger does. Finger positions come from Fingers::Current().
class DragTranslate : public Component {
public:
  DragTranslate() = default;

  // Only fingers that selected `selectable` move the object; null counts as one that is gone.
  void SetRequiredSelectable(Selectable* selectable);
  // Back to every finger on the screen.
  void ClearRequiredSelectable();
  bool RequiresSelectable() const { return requiresSelectable_; }
  // The live required selectable, or null.
  Selectable* RequiredSelectable() const { return requiredSelectable_.Get(); }

  bool IgnoreStartedOverGui() const { return ignoreStartedOverGui_; }
  void SetIgnoreStartedOverGui(bool ignore) { ignoreStartedOverGui_ = ignore; }
  bool IgnoreIsOverGui() const { return ignoreIsOverGui_; }
  void SetIgnoreIsOverGui(bool ignore) { ignoreIsOverGui_ = ignore; }

  // The camera whose depth is used; without one, the main camera at each frame.
  void SetCamera(Camera* camera) { camera_ = camera; }

  // The fingers that would move it now, in the order they went down.
  std::vector<Finger*> FilteredFingers() const;
  // How far in front of the camera the object is (0 without a camera).
  float Distance() const;

protected:
  void Update() override;

private:
  Ref<Selectable> requiredSelectable_;
  Ref<Camera> camera_;
  bool requiresSelectable_ = false;
  bool ignoreStartedOverGui_ = true;
  bool ignoreIsOverGui_ = false;
};

} // namespace engine
