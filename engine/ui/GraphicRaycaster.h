#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastResult {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr; // the canvas whose sorting it takes
  bool worldSpace = false;
  int sortingLayer = 0; // world space only
  int sortingOrder = 0;
  int depth = 0;      // place in its canvas's draw order
  int canvasRank = 0; // breaks ties between canvases that sort alike: lower is above
};

// Lets touches hit the graphics of the canvas on its own object (not those of nested canvases,
// which need their own raycaster). Only enabled raycasters on active objects take part.
class GraphicRaycaster : public Component {
public:
  GraphicRaycaster() = default;
  ~GraphicRaycaster() override;

  Canvas* GetCanvas() const;
  // This raycaster's hits at a screen point, top-most first.
  void Raycast(Vec2 screen, std::vector<RaycastResult>& out) const;

  // Every live raycaster's hits, top-most first: screen-space canvases above world-space ones,
  // then higher sorting layer and order, then later in draw order; between canvases
  // that tie, the one whose raycaster was enabled first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screen);
  // In the order they were enabled.
  static std::vector<GraphicRaycaster*> Live();
  // True when `a` is drawn over `b`.
  static bool IsAbove(const RaycastResult& a, const RaycastResult& b);

protected:
  void OnEnable() override;
  void OnDisable() override;
};

} // namespace engine::ui
