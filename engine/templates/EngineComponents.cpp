#include "engine/templates/EngineComponents.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

template <class T, class V, class Setter> void Apply(ComponentFields& f, std::string_view key, T& target, Setter set) {
  V value{};
  if (f.Read(key, value)) (target.*set)(value);
}

bool ReadAlignment(ComponentFields& f, ui::TextAlignment& out) {
  std::string name;
  if (!f.Read("alignment", name)) return false;
  static constexpr const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  for (int i = 0; i < 9; ++i) {
    if (name == kNames[i]) {
      out = static_cast<ui::TextAlignment>(i);
      return true;
    }
  }
  f.Warn("unknown text alignment \"" + name + "\"");
  return false;
}

} // namespace

void RegisterEngineComponents() {
  RegisterComponent<ui::RectTransform>("RectTransform", [](ui::RectTransform& r, ComponentFields& f) {
    Apply<ui::RectTransform, Vec2>(f, "anchorMin", r, &ui::RectTransform::SetAnchorMin);
    Apply<ui::RectTransform, Vec2>(f, "anchorMax", r, &ui::RectTransform::SetAnchorMax);
    Apply<ui::RectTransform, Vec2>(f, "pivot", r, &ui::RectTransform::SetPivot);
    Apply<ui::RectTransform, Vec2>(f, "sizeDelta", r, &ui::RectTransform::SetSizeDelta);
    Apply<ui::RectTransform, Vec2>(f, "anchoredPosition", r, &ui::RectTransform::SetAnchoredPosition);
  });
  RegisterComponent<ui::Canvas>("Canvas", [](ui::Canvas& c, ComponentFields& f) {
    std::string mode;
    if (f.Read("renderMode", mode)) {
      if (mode == "WorldSpace") {
        c.SetRenderMode(ui::Canvas::RenderMode::WorldSpace);
      } else if (mode != "ScreenSpaceOverlay") {
        f.Warn("unknown render mode \"" + mode + "\"");
      }
    }
    Apply<ui::Canvas, int>(f, "sortingOrder", c, &ui::Canvas::SetSortingOrder);
    Apply<ui::Canvas, bool>(f, "overrideSorting", c, &ui::Canvas::SetOverrideSorting);
    std::string layer;
    if (f.Read("sortingLayerName", layer)) c.SetSortingLayerName(layer);
  });
  RegisterComponent<ui::CanvasGroup>("CanvasGroup", [](ui::CanvasGroup& g, ComponentFields& f) {
    Apply<ui::CanvasGroup, float>(f, "alpha", g, &ui::CanvasGroup::SetAlpha);
    Apply<ui::CanvasGroup, bool>(f, "interactable", g, &ui::CanvasGroup::SetInteractable);
    Apply<ui::CanvasGroup, bool>(f, "blocksRaycasts", g, &ui::CanvasGroup::SetBlocksRaycasts);
  });
  RegisterComponent<ui::GraphicRaycaster>("GraphicRaycaster");
  RegisterComponent<ui::ContentSizeFitter>("ContentSizeFitter", [](ui::ContentSizeFitter& c, ComponentFields& f) {
    Apply<ui::ContentSizeFitter, bool>(f, "horizontalFit", c, &ui::ContentSizeFitter::SetHorizontalFit);
    Apply<ui::ContentSizeFitter, bool>(f, "verticalFit", c, &ui::ContentSizeFitter::SetVerticalFit);
  });
  RegisterComponent<ui::Image>("Image", [](ui::Image& i, ComponentFields& f) {
    Apply<ui::Image, Color>(f, "color", i, &ui::Image::SetColor);
    Apply<ui::Image, bool>(f, "raycastTarget", i, &ui::Image::SetRaycastTarget);
    float fill = 1;
    if (f.Read("fillAmount", fill)) {
      i.SetType(ui::Image::Type::Filled);
      i.SetFillAmount(fill);
    }
    std::string method;
    if (f.Read("fillMethod", method)) {
      i.SetFillMethod(method == "Vertical" ? ui::Image::FillMethod::Vertical : ui::Image::FillMethod::Horizontal);
    }
    Apply<ui::Image, int>(f, "fillOrigin", i, &ui::Image::SetFillOrigin);
  });
  RegisterComponent<ui::Text>("Text", [](ui::Text& t, ComponentFields& f) {
    std::string text;
    if (f.Read("text", text)) t.SetText(text);
    Apply<ui::Text, float>(f, "fontSize", t, &ui::Text::SetFontSize);
    Apply<ui::Text, Color>(f, "color", t, &ui::Text::SetColor);
    Apply<ui::Text, bool>(f, "wordWrap", t, &ui::Text::SetWordWrap);
    Apply<ui::Text, bool>(f, "raycastTarget", t, &ui::Text::SetRaycastTarget);
    ui::TextAlignment alignment{};
    if (ReadAlignment(f, alignment)) t.SetAlignment(alignment);
    std::string font;
    if (f.Read("font", font)) t.SetFontPath(font);
  });
  RegisterComponent<ui::Button>("Button", [](ui::Button& b, ComponentFields& f) {
    Apply<ui::Button, bool>(f, "interactable", b, &ui::Button::SetInteractable);
  });
  RegisterComponent<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, ComponentFields& f) {
    Apply<SpriteRenderer, Color>(f, "color", r, &SpriteRenderer::SetColor);
    Apply<SpriteRenderer, bool>(f, "flipX", r, &SpriteRenderer::SetFlipX);
    Apply<SpriteRenderer, bool>(f, "flipY", r, &SpriteRenderer::SetFlipY);
    Apply<SpriteRenderer, int>(f, "sortingOrder", r, &SpriteRenderer::SetSortingOrder);
    std::string layer;
    if (f.Read("sortingLayerName", layer)) r.SetSortingLayerName(layer);
  });
  RegisterComponent<Camera>("Camera", [](Camera& c, ComponentFields& f) {
    Apply<Camera, float>(f, "orthographicSize", c, &Camera::SetOrthographicSize);
    Apply<Camera, Color>(f, "backgroundColor", c, &Camera::SetBackgroundColor);
  });
}

} // namespace engine
