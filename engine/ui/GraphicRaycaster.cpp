/*
 * Finds the graphics under a screen point across the enabled raycasters. Each one registers on
 * enable and leaves on disable or destruction. RaycastAll gathers the hits of the live ones, ranks
 * their sorting canvases by first appearance, and sorts with IsAbove.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {
std::vector<Ref<GraphicRaycaster>>& Registry() {
  static std::vector<Ref<GraphicRaycaster>> raycasters;
  return raycasters;
}
void Forget(const GraphicRaycaster* raycaster) {
  // Also drops references whose raycaster is gone.
  std::erase_if(Registry(), [raycaster](const Ref<GraphicRaycaster>& r) { return !r || r.Get() == raycaster; });
}
} // namespace

GraphicRaycaster::~GraphicRaycaster() { Forget(this); }

void GraphicRaycaster::OnEnable() {
  // Removing first prevents a double entry and puts the raycaster at the end, which keeps the list
  // in enabling order.
  Forget(this);
  Registry().emplace_back(this);
}

void GraphicRaycaster::OnDisable() { Forget(this); }

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

bool GraphicRaycaster::IsAbove(const RaycastResult& a, const RaycastResult& b) {
  if (a.worldSpace != b.worldSpace) return !a.worldSpace;
  if (a.worldSpace && a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Rank comes before depth because depths are places within one sorting canvas and mean nothing
  // between two.
  if (a.canvasRank != b.canvasRank) return a.canvasRank < b.canvasRank;
  return a.depth > b.depth;
}

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& out) const {
  Canvas* canvas = GetCanvas();
  if (!IsActiveAndEnabled() || !canvas || !canvas->IsVisible()) return;
  // A nested canvas may sort with another one. Taking that canvas's whole draw order makes depths
  // comparable among the raycasters sharing it; the filter below keeps only this canvas's own
  // graphics.
  Canvas* sorting = canvas->SortingCanvas();
  const std::vector<Graphic*> order = sorting->DrawOrder();
  const std::size_t first = out.size();
  for (std::size_t i = 0; i < order.size(); ++i) {
    Graphic* graphic = order[i];
    if (graphic->GetCanvas() != canvas || !graphic->IsRaycastHit(screen)) continue;
    RaycastResult hit;
    hit.graphic = graphic;
    hit.canvas = sorting;
    hit.worldSpace = sorting->EffectiveRenderMode() == Canvas::RenderMode::WorldSpace;
    hit.sortingLayer = sorting->SortingLayerIndex();
    hit.sortingOrder = sorting->SortingOrder();
    hit.depth = static_cast<int>(i);
    out.push_back(hit);
  }
  // Draw order runs bottom to top. Only the hits added here are reversed, not those already in
  // `out`.
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

std::vector<GraphicRaycaster*> GraphicRaycaster::Live() {
  std::vector<GraphicRaycaster*> out;
  for (const auto& ref : Registry()) {
    if (GraphicRaycaster* r = ref.Get(); r && r->IsActiveAndEnabled()) out.push_back(r);
  }
  return out;
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vec2 screen) {
  std::vector<RaycastResult> out;
  std::vector<const Canvas*> ranks;
  for (GraphicRaycaster* raycaster : Live()) {
    const std::size_t first = out.size();
    raycaster->Raycast(screen, out);
    for (std::size_t i = first; i < out.size(); ++i) {
      auto at = std::find(ranks.begin(), ranks.end(), out[i].canvas);
      // Raycasters that share a sorting canvas get the same rank, so depth decides between their
      // hits.
      if (at == ranks.end()) at = ranks.insert(ranks.end(), out[i].canvas);
      out[i].canvasRank = static_cast<int>(at - ranks.begin());
    }
  }
  std::sort(out.begin(), out.end(), IsAbove);
  return out;
}

} // namespace engine::ui
