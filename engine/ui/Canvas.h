#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class Graphic;
class RectTransform;

// The root of a UI tree, drawn in hierarchy order (children after parents). A root canvas in
// ScreenSpaceOverlay mode covers the screen at the reference resolution: it places its own
// rect (720x1280, world units = screen pixels) and draws in the UI pass by sorting order. In
// WorldSpace mode its rect and Transform are left to the caller and it draws through the
// main camera in the world pass, on its sorting layer and order. A nested canvas follows its
// root's mode; with overrideSorting it draws (and sorts) on its own, else its graphics are
// drawn by the canvas above in hierarchy order. A disabled canvas hides everything under it.
class Canvas : public Component, public IDrawSource {
public:
  enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

  Canvas();
  ~Canvas() override;

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  // World-space canvases only; an unknown name logs a warning and keeps "Default".
  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string_view name);
  int SortingLayerIndex() const;

  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  // The nearest canvas above this one's object, inactive ones included.
  Canvas* ParentCanvas() const;
  Canvas* RootCanvas() const;
  // The canvas whose sorting this one's graphics take: itself when root or overriding.
  Canvas* SortingCanvas() const;
  // The root's mode.
  RenderMode EffectiveRenderMode() const;
  // The sorting order it draws at, its sorting canvas's.
  int EffectiveSortingOrder() const;
  // Enabled, on an active object, and no canvas above it is disabled.
  bool IsVisible() const;

  // Graphics this canvas draws, in draw order, when it is a sorting canvas (else empty).
  std::vector<Graphic*> DrawOrder() const;
  // Screen pixels of a world point under this canvas (identity for screen space; the main
  // camera for world space). False when world space has no camera.
  bool WorldToScreen(Vec3 world, Vec2& screen) const;

  void CollectDraws(std::vector<DrawItem>& out) override;

  // Rectangles are computed when asked; what waits for the frame's end is the layout of
  // the layout groups, done here at once.
  static void ForceUpdateCanvases();

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  // Root overlay canvases own their rect: the screen, centred at its middle, unscaled.
  void PlaceOnScreen() const;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  std::string sortingLayerName_{"Default"};
  Renderer* registeredWith_ = nullptr;
};

} // namespace engine::ui
