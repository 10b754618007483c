/*
 * Turns finger events into selections. Each finger going down is resolved to at most one
 * Selectable, which is remembered in held_ under the finger's index and then told to select; the
 * matching up event takes that entry out and releases what it names. The picking methods change
 * nothing, so other code can ask what a touch would hit. Instances chain through previous_, with
 * g_current naming the one in charge.
 */
#include "engine/input/SelectionSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/input/Selectable.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {
// Bare pointer without ownership, set by the constructor and put back by the destructor.
SelectionSystem* g_current = nullptr;
} // namespace

SelectionSystem::SelectionSystem(Fingers& fingers) : fingers_(&fingers), previous_(g_current) {
  g_current = this;
  // The callback holds a bare this, so the object must stay at its address while the hook is
  // registered.
  hook_ = fingers.AddHook(kHookPriority, [this](FingerPhase phase, Finger& finger) { OnFinger(phase, finger); });
}

SelectionSystem::~SelectionSystem() {
  if (g_current == this) g_current = previous_;
}

SelectionSystem* SelectionSystem::Current() { return g_current; }

Selectable* SelectionSystem::SelectableOf(const Collider2D& collider) {
  for (const Transform* t = collider.GetTransform(); t; t = t->Parent()) {
    Selectable* found = nullptr;
    t->Owner()->VisitComponents<Selectable>(false, [&found](Component&, Selectable& selectable) {
      // A disabled selectable does not end the search: found stays null and the walk goes on to
      // the parent.
      if (!selectable.IsActiveAndEnabled()) return false;
      found = &selectable;
      return true;
    });
    if (found) return found;
  }
  return nullptr;
}

Selectable* SelectionSystem::PickAtWorld(Vec2 world) const {
  Physics2D* physics = Physics2D::Current();
  if (!physics) return nullptr;
  // The first hit with a selectable wins, so the result depends on the order in which
  // OverlapPointAll lists the colliders.
  for (Collider2D* collider : physics->OverlapPointAll(world, layers_)) {
    if (Selectable* selectable = SelectableOf(*collider)) return selectable;
  }
  return nullptr;
}

Selectable* SelectionSystem::PickAtScreen(Vec2 screen) const {
  return PickAtWorld(fingers_->ScreenToWorld(screen, distance_).xy());
}

void SelectionSystem::OnFinger(FingerPhase phase, Finger& finger) {
  if (phase == FingerPhase::Down) {
    if (!enabled_) return;
    if (ignoreStartedOverGui_ && finger.startedOverGui) return;
    // PickAtWorld would also return null here; the check is repeated so that the cause is logged,
    // once per instance.
    if (!Physics2D::Current()) {
      if (!warnedNoPhysics_) Log::Warning("SelectionSystem: no Physics2D is running, so nothing can be selected");
      warnedNoPhysics_ = true;
      return;
    }
    Selectable* selectable = PickAtScreen(finger.screenPosition);
    if (!selectable) return;
    // Recorded before Select runs, so an up event raised from inside a select handler already
    // finds the entry.
    held_[finger.index].emplace_back(selectable);
    selectable->Select(finger);
  } else if (phase == FingerPhase::Up) {
    auto it = held_.find(finger.index);
    if (it == held_.end()) return;
    // Taken out first: a deselect handler may put the same finger index down again.
    std::vector<Ref<Selectable>> held = std::move(it->second);
    held_.erase(it);
    for (const Ref<Selectable>& ref : held) {
      // Refs whose object can no longer be reached give null and are skipped.
      if (Selectable* selectable = ref.Get()) selectable->Release(finger.index);
    }
  }
}

} // namespace engine
