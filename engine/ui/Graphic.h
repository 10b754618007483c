#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Something a canvas draws and the raycaster can hit: a coloured rectangle of its
// RectTransform (added with it when the object has none).
class Graphic : public Component {
public:
  // One quad in the canvas's world space; its colour before canvas-group alpha.
  struct Quad {
    std::shared_ptr<Texture> texture;
    RectF uv;
    std::array<Vec3, 4> corners; // BL, BR, TR, TL
    Color color;
  };

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Whether touches hit it (and stop at it).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform* GetRectTransform() const;
  // The nearest canvas at or above its object, inactive ones included.
  Canvas* GetCanvas() const;

  // Live, under a visible canvas, and the raycaster may hit it at this screen point.
  bool IsRaycastHit(Vec2 screen) const;

  virtual void BuildQuads(std::vector<Quad>& out) = 0;

protected:
  Graphic();

private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

// Point in a convex quad given in order (either winding); a collapsed quad holds nothing.
bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 point);

} // namespace engine::ui
