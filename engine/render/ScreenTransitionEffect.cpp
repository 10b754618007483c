/*
 * Draws a cover over the screen, its extent or alpha set by the cutoff. Being enabled registers
 * the component with the current renderer, which then calls CollectDraws each time it gathers a
 * frame. Shapes are built in screen pixels from the size at that moment, so a resize needs no
 * notice, and they go to the overlay pass.
 */
#include "engine/render/ScreenTransitionEffect.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
constexpr int kCircleSegments = 64;

DrawItem Overlay(Color color) {
  DrawItem item;
  item.color = color;
  item.pass = RenderPass::Overlay;
  return item;
}

DrawItem Rect(Color color, float x0, float y0, float x1, float y1) {
  DrawItem item = Overlay(color);
  item.corners = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
  return item;
}
} // namespace

ScreenTransitionEffect::~ScreenTransitionEffect() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void ScreenTransitionEffect::OnEnable() {
  if (Renderer* renderer = Renderer::Current()) renderer->AddSource(this);
}

void ScreenTransitionEffect::OnDisable() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void ScreenTransitionEffect::CollectDraws(std::vector<DrawItem>& out) {
  if (cutoff_ <= 0 || color_.a <= 0) return;
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  switch (mode_) {
  case Mode::Fade: {
    Color c = color_;
    // Scales a copy, so the set colour keeps its own alpha.
    c.a *= cutoff_;
    out.push_back(Rect(c, 0, 0, w, h));
    return;
  }
  // Screen y grows upwards here: at height 1280 and cutoff 0.25 the band spans 960 to 1280.
  case Mode::Wipe: out.push_back(Rect(color_, 0, h * (1 - cutoff_), w, h)); return;
  case Mode::Circle: {
    // Half the diagonal, the distance from the centre to a corner, so the hole just clears the
    // screen as the cutoff nears 0. For 720x1280 it is about 734.
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    const float inner = reach * (1 - cutoff_);
    // Under a pixel the hole is gone: one quad covers without ring seams.
    if (inner < 0.5f) {
      out.push_back(Rect(color_, 0, 0, w, h));
      return;
    }
    // A ring of quads from the hole to beyond the screen's corners.
    const float outer = reach * 1.05f + 2.0f;
    const Vec2 centre{w * 0.5f, h * 0.5f};
    for (int i = 0; i < kCircleSegments; ++i) {
      // Each segment ends at the angle where the next begins, so neighbours share an edge.
      const float a0 = 2 * math::Pi * static_cast<float>(i) / kCircleSegments;
      const float a1 = 2 * math::Pi * static_cast<float>(i + 1) / kCircleSegments;
      const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
      DrawItem item = Overlay(color_);
      item.corners = {centre + d0 * inner, centre + d1 * inner, centre + d1 * outer, centre + d0 * outer};
      // Keeps the segments in ring order when the renderer sorts them.
      item.sequence = i;
      out.push_back(std::move(item));
    }
    return;
  }
  }
}

} // namespace engine
