/*
 * Draws a sprite or plain colour as a single quad. A partial fill cuts the same share from the
 * rect and from the uv, so the picture is cropped rather than squeezed.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (!sprite_ || !rect) return;
  const RectF r = sprite_->Rect();
  // A 200-wide sprite at 50 pixels per unit has scale 2 and becomes 400 wide.
  const float scale = ReferencePixelsPerUnit / sprite_->PixelsPerUnit();
  // With both anchors at one point, the size delta is the full size, whatever the parent's.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta({r.width * scale, r.height * scale});
}

void Image::BuildQuads(std::vector<Quad>& out) {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return;
  RectF area = rect->Rect();
  RectF uv = sprite_ ? sprite_->Rect() : RectF{};
  if (type_ == Type::Filled) {
    if (fillAmount_ <= 0) return;
    const float a = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
      // For a width of 200 filled to 0.25 the cut is 150: 50 remain, starting at x from the left
      // origin or at x + 150 from the right.
      const float cut = area.width * (1 - a);
      const float uvCut = uv.width * (1 - a);
      if (fillOrigin_ == OriginLeft) {
        area.width -= cut;
        uv.width -= uvCut;
      } else {
        area.x += cut;
        area.width -= cut;
        uv.x += uvCut;
        uv.width -= uvCut;
      }
    } else {
      // Texture rows run downwards: the bottom of the picture is the end of its uv rect.
      const float cut = area.height * (1 - a);
      const float uvCut = uv.height * (1 - a);
      if (fillOrigin_ == OriginBottom) {
        area.height -= cut;
        uv.y += uvCut;
        uv.height -= uvCut;
      } else {
        area.y += cut;
        area.height -= cut;
        uv.height -= uvCut;
      }
    }
  }
  Quad quad;
  quad.texture = sprite_ ? sprite_->GetTexture() : nullptr;
  quad.uv = uv;
  quad.corners = rect->LocalRectToWorld(area);
  quad.color = GetColor();
  out.push_back(std::move(quad));
}

} // namespace engine::ui
