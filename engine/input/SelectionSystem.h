#pragma once

#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/FingerEvent.h"
#include "engine/physics/PhysicsTypes2D.h"

namespace engine {

class Collider2D;
class Fingers;
class Selectable;
struct Finger;

// Selects objects by touch. Hooked into Fingers after the UI (so a finger is already known to
// be over the GUI) and before the public finger events (so their handlers see the selection):
//   down: the finger's world point is tested against the 2D colliders of the current Physics2D;
//         the top collider (lowest z, then the most recently made) whose object or an ancestor
//         carries an enabled Selectable selects it. Colliders without a selectable do not hide
//         the ones below them. A finger that went down over the GUI selects nothing.
//   up:   the selectables that finger selected let go of it (and deselect on release).
// Make it after its Fingers and let it go before them. The most recently constructed live
// instance is the current one.
class SelectionSystem {
public:
  // After the UI hook (Fingers::kUiHookPriority).
  static constexpr int kHookPriority = -50;

  explicit SelectionSystem(Fingers& fingers);
  ~SelectionSystem();
  SelectionSystem(const SelectionSystem&) = delete;
  SelectionSystem& operator=(const SelectionSystem&) = delete;

  static SelectionSystem* Current();

  // Switched off, a finger going down selects nothing (one already down still lets go),
  // as while a popup covers the level.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IgnoreStartedOverGui() const { return ignoreStartedOverGui_; }
  void SetIgnoreStartedOverGui(bool ignore) { ignoreStartedOverGui_ = ignore; }
  LayerMask Layers() const { return layers_; }
  void SetLayers(LayerMask layers) { layers_ = layers; }
  // Distance in front of the camera at which finger positions are taken into the world.
  float Distance() const { return distance_; }
  void SetDistance(float distance) { distance_ = distance; }

  // What a finger going down there would select, or null.
  Selectable* PickAtScreen(Vec2 screen) const;
  Selectable* PickAtWorld(Vec2 world) const;
  // The enabled selectable on the collider's object or its nearest ancestor with one.
  static Selectable* SelectableOf(const Collider2D& collider);

private:
  void OnFinger(FingerPhase phase, Finger& finger);

  Fingers* fingers_;
  Subscription hook_;
  std::map<int, std::vector<Ref<Selectable>>> held_;
  bool enabled_ = true;
  bool ignoreStartedOverGui_ = true;
  LayerMask layers_ = kAllLayers;
  float distance_ = 0;
  bool warnedNoPhysics_ = false;
  SelectionSystem* previous_ = nullptr;
};

} // namespace engine
