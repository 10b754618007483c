#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// Cuts everything drawn below its object to its rectangle, and lets no touch reach the
// parts cut away: the viewport of a scroll view. Masks inside masks cut to the overlap.
class RectMask2D : public Component {
public:
  // The screen rectangle that the enabled masks at and above `object` leave visible, as
  // `canvas` draws it; false when no mask is there. An empty overlap is a zero-size rect.
  static bool ClipRectAt(const GameObject& object, const Canvas& canvas, RectF& clip);
};

} // namespace engine::ui
