#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

struct Finger;

// Makes its object selectable by touch: a finger that goes down over one of its 2D colliders
// (on the same object or below it) selects it, through the SelectionSystem. With DeselectOnUp
// the selection ends when the last finger that selected it lifts; without it, it lasts until
// Deselect. Several fingers may hold one selection; a second finger adds itself without a second
// OnSelected. Disabling or destroying it ends the selection without raising OnDeselected (its
// handlers may be in the middle of being torn down); destroy it from its own handlers with
// Destroy, not DestroyImmediate.
class Selectable : public Component {
public:
  Selectable() = default;

  bool IsSelected() const { return selected_; }
  bool DeselectOnUp() const { return deselectOnUp_; }
  void SetDeselectOnUp(bool deselect) { deselectOnUp_ = deselect; }
  // The fingers that selected it and are still down, by index, in the order they came.
  const std::vector<int>& SelectingFingers() const { return fingers_; }
  bool IsSelectedBy(int fingerIndex) const;

  // Selects it for this finger: OnSelected when it was not selected. Ignored while it is not
  // enabled on an active object.
  void Select(Finger& finger);
  // OnDeselected when it was selected.
  void Deselect();

  // The finger that selected it (valid during the call only).
  Event<Finger&> OnSelected;
  Event<> OnDeselected;

protected:
  void OnDisable() override;

private:
  friend class SelectionSystem;
  // The finger lifted.
  void Release(int fingerIndex);

  std::vector<int> fingers_;
  bool selected_ = false;
  bool deselectOnUp_ = false;
};

// Registers "Selectable" (field "deselectOnUp") with the template registry. Safe to call again.
void RegisterSelectionComponents();

} // namespace engine
