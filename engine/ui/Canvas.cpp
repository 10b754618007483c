/*
 * Gathers the graphics under a canvas and turns their quads into draw items for the renderer, with
 * which the canvas is registered while enabled. CollectDraws starts from DrawOrder, which is empty
 * unless the canvas is visible and sorts for itself. The render mode comes from the root canvas,
 * the sorting from the nearest canvas that overrides it, or else the root. DrawOrder also refits a
 * root overlay canvas to the screen before its graphics are read.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Pre-order from `object`: its graphics in component order, then its children's. Subtrees of
// disabled canvases and of canvases that sort on their own are theirs, not this canvas's.
void CollectGraphics(const GameObject& object, bool isStart, std::vector<Graphic*>& out) {
  // The object's own flag is enough: the walk never goes below an inactive object, and DrawOrder
  // has checked the ancestors of the start through IsVisible.
  if (!object.ActiveSelf()) return;
  // The start is exempt because it may override sorting itself, and would otherwise be skipped as
  // someone else's subtree.
  if (!isStart) {
    if (const Canvas* nested = object.GetComponent<Canvas>()) {
      if (!nested->Enabled() || nested->OverrideSorting()) return;
    }
  }
  object.VisitComponents<Graphic>(false, [&out](Component&, Graphic& graphic) {
    if (graphic.Enabled()) out.push_back(&graphic);
    return false;
  });
  const Transform* t = object.GetTransform();
  for (std::size_t i = 0; i < t->ChildCount(); ++i)
    CollectGraphics(*t->GetChild(i)->Owner(), false, out);
}

// Whether any part of the quad lies inside the clip rectangle.
bool Overlaps(const std::array<Vec2, 4>& corners, const RectF& clip) {
  // Tests the upright bounds of the corners, so a rotated quad can pass when only its bounds reach
  // the clip. The comparisons are strict: a quad spanning x 0 to 10 does not overlap a clip that
  // begins at 10.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return x1 > clip.x && x0 < clip.x + clip.width && y1 > clip.y && y0 < clip.y + clip.height;
}

} // namespace

Canvas::Canvas() {
  if (Owner() && !Owner()->GetComponent<RectTransform>()) Owner()->AddComponent<RectTransform>();
}

Canvas::~Canvas() {
  // The renderer was given a bare pointer to this canvas, so the entry must not outlive it.
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void Canvas::Awake() { PlaceOnScreen(); }

void Canvas::OnEnable() {
  if (Renderer* renderer = Renderer::Current()) renderer->AddSource(this);
}

void Canvas::OnDisable() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  PlaceOnScreen();
}

void Canvas::SetSortingLayerName(std::string_view name) {
  sortingLayerName_ = SortingLayers::NameOf(SortingLayers::IndexOf(name));
}

int Canvas::SortingLayerIndex() const {
  // Looked up by name at each call; a stored name that is not found sorts on the default layer.
  return SortingLayers::Find(sortingLayerName_).value_or(SortingLayers::DefaultIndex());
}

Canvas* Canvas::ParentCanvas() const {
  const Transform* parent = GetTransform()->Parent();
  // The search begins at the parent object so that a canvas does not find itself.
  return parent ? parent->Owner()->GetComponentInParent<Canvas>(true) : nullptr;
}

Canvas* Canvas::RootCanvas() const {
  Canvas* canvas = const_cast<Canvas*>(this);
  while (Canvas* parent = canvas->ParentCanvas())
    canvas = parent;
  return canvas;
}

Canvas* Canvas::SortingCanvas() const {
  Canvas* canvas = const_cast<Canvas*>(this);
  while (!canvas->overrideSorting_) {
    Canvas* parent = canvas->ParentCanvas();
    if (!parent) break;
    canvas = parent;
  }
  return canvas;
}

Canvas::RenderMode Canvas::EffectiveRenderMode() const { return RootCanvas()->renderMode_; }

int Canvas::EffectiveSortingOrder() const { return SortingCanvas()->sortingOrder_; }

bool Canvas::IsVisible() const {
  if (!IsActiveAndEnabled()) return false;
  // A disabled canvas leaves the objects below it active, so IsActiveAndEnabled does not show it
  // and the canvases above are checked one by one.
  for (const Canvas* c = ParentCanvas(); c; c = c->ParentCanvas()) {
    if (!c->Enabled()) return false;
  }
  return true;
}

void Canvas::PlaceOnScreen() const {
  if (renderMode_ != RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  // Compared first: rewriting the same values would mark every world matrix below dirty.
  if (!(rect->AnchorMin() == Vec2{0, 0}) || !(rect->AnchorMax() == Vec2{0, 0}) ||
      !(rect->Pivot() == Vec2{0.5f, 0.5f})) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0.5f, 0.5f});
  }
  if (!(rect->SizeDelta() == Vec2{w, h})) rect->SetSizeDelta({w, h});
  Transform* t = GetTransform();
  if (!(t->Rotation() == Quat::Identity())) t->SetRotation(Quat::Identity());
  // One world unit per pixel whatever the parents' scale.
  Vec3 scale = Vec3::One();
  if (const Transform* parent = t->Parent()) {
    const Vec3 p = parent->LossyScale();
    // The inverse of the parent's scale cancels it: a parent scaled by 2 gives 0.5 here. A zero
    // axis has no inverse and takes 1.
    scale = {p.x != 0 ? 1 / p.x : 1, p.y != 0 ? 1 / p.y : 1, p.z != 0 ? 1 / p.z : 1};
  }
  if (!(t->LocalScale() == scale)) t->SetLocalScale(scale);
  // With the pivot in the middle, this puts the rect's lower corner on the world origin: a
  // 720x1280 screen has its centre at (360, 640).
  const Vec3 centre{w / 2, h / 2, 0};
  if (!(t->Position() == centre)) t->SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() { LayoutGroup::LayoutAll(); }

std::vector<Graphic*> Canvas::DrawOrder() const {
  std::vector<Graphic*> out;
  if (SortingCanvas() != this || !IsVisible()) return out;
  // The root is placed even when this canvas is a nested one, as positions below depend on the
  // root's transform.
  RootCanvas()->PlaceOnScreen();
  CollectGraphics(*Owner(), true, out);
  return out;
}

bool Canvas::WorldToScreen(Vec3 world, Vec2& screen) const {
  if (EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) {
    screen = world.xy();
    return true;
  }
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  screen = camera->WorldToScreenPoint(world).xy();
  return true;
}

void Canvas::CollectDraws(std::vector<DrawItem>& out) {
  const std::vector<Graphic*> graphics = DrawOrder();
  if (graphics.empty()) return;
  const bool world = EffectiveRenderMode() == RenderMode::WorldSpace;
  const Camera* camera = world ? Camera::Main() : nullptr;
  if (world && !camera) return;
  // Depth is taken once, from the canvas's own position, so its quads share one key and stay in
  // hierarchy order.
  const float depth = world ? camera->WorldToScreenPoint(GetTransform()->Position()).z : 0;
  std::vector<Graphic::Quad> quads;
  for (Graphic* graphic : graphics) {
    const float alpha = CanvasGroup::AlphaAt(*graphic->Owner());
    if (alpha <= 0) continue;
    RectF clip;
    const bool clipped = RectMask2D::ClipRectAt(*graphic->Owner(), *this, clip);
    // Wholly cut away: nothing to draw.
    if (clipped && (clip.width <= 0 || clip.height <= 0)) continue;
    quads.clear();
    graphic->BuildQuads(quads);
    for (Graphic::Quad& quad : quads) {
      DrawItem item;
      item.color = quad.color;
      item.color.a *= alpha;
      if (item.color.a <= 0) continue;
      // Moving the texture out is fine because quads is cleared before the next graphic fills it.
      item.texture = std::move(quad.texture);
      item.uv = quad.uv;
      for (int i = 0; i < 4; ++i) {
        item.corners[i] = world ? camera->WorldToScreenPoint(quad.corners[i]).xy() : quad.corners[i].xy();
      }
      // Corners are in screen pixels by now, the space the clip rectangle is compared in.
      if (clipped && !Overlaps(item.corners, clip)) continue;
      // Equal keys keep submission order, which is hierarchy order here.
      item.pass = world ? RenderPass::World : RenderPass::UI;
      // The UI pass carries the sorting order in the layer field and leaves order at 0; the world
      // pass uses both. This canvas's own order is the right one, since only a sorting canvas gets
      // this far.
      item.layer = world ? SortingLayerIndex() : sortingOrder_;
      item.order = world ? sortingOrder_ : 0;
      item.depth = depth;
      item.clipped = clipped;
      item.clip = clip;
      out.push_back(std::move(item));
    }
  }
}

} // namespace engine::ui
