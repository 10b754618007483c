/*
 * Registers the render and UI components in the global registry under the names that templates
 * use. Most entries carry a function that reads authored fields and passes the values to the
 * component's setters; a field that is absent or of the wrong kind calls no setter, so the
 * component keeps the value it was created with. Fields are applied in the order written here,
 * whatever their order in the template, and some entries rely on that. Run the registration before
 * templates look these names up; a second run replaces the entries and logs a warning for each.
 */
#include "engine/templates/EngineComponents.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/SpriteLoading.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// Bridges a field to a setter given as a member function pointer. V cannot be deduced, so callers
// name it, and it selects the Read overload: with int, 2.5 is refused, with float it is taken. The
// initial value never reaches the target, because the setter runs only after a successful read.
template <class T, class V, class Setter> void Apply(ComponentFields& f, std::string_view key, T& target, Setter set) {
  V value{};
  if (f.Read(key, value)) (target.*set)(value);
}

// The position in the table is cast to the enum, so the names must stay in the order of
// ui::TextAlignment: "MiddleCenter" is at index 4 and becomes value 4. The match is exact, case
// included, and `out` is written only on a match.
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
  // Read has only checked that the field is a text, so an unknown name has to be reported here.
  f.Warn("unknown text alignment \"" + name + "\"");
  return false;
}

// A reference to an object of the instance, handed to `set` when it is there.
template <class T, class Setter> void ApplyObject(ComponentFields& f, std::string_view key, T& target, Setter set) {
  // A path that names no object leaves the setter uncalled, so the target is never handed a null
  // for it.
  Ref<GameObject> object;
  if (f.Read(key, object)) (target.*set)(object.Get());
}

// Works like ReadAlignment with the same names, but casts to ui::LayoutAlignment, so this table
// must follow the order of that enum.
bool ReadLayoutAlignment(ComponentFields& f, ui::LayoutAlignment& out) {
  std::string name;
  if (!f.Read("childAlignment", name)) return false;
  static constexpr const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  for (int i = 0; i < 9; ++i) {
    if (name == kNames[i]) {
      out = static_cast<ui::LayoutAlignment>(i);
      return true;
    }
  }
  f.Warn("unknown child alignment \"" + name + "\"");
  return false;
}

// "padding": [left, right, top, bottom]; "spacing": a number (the stacking axis) or
// [x, y]; "childAlignment"; "cellSize", "constraintCount" (grids); "fitWidth", "fitHeight".
void ReadLayoutGroup(ui::LayoutGroup& g, ComponentFields& f) {
  // No Read overload covers four numbers, so the raw value is taken and its shape checked here.
  // All four entries are checked before the first is used: get on a text would throw, and one bad
  // entry leaves the whole padding as it was.
  if (const nlohmann::json* padding = f.Raw("padding")) {
    if (padding->is_array() && padding->size() == 4 &&
        std::all_of(padding->begin(), padding->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
      g.padding = {(*padding)[0].get<float>(), (*padding)[1].get<float>(), (*padding)[2].get<float>(),
                   (*padding)[3].get<float>()};
    } else {
      f.Warn("\"padding\" is not [left, right, top, bottom]");
    }
  }
  if (const nlohmann::json* spacing = f.Raw("spacing")) {
    if (spacing->is_number()) {
      const float s = spacing->get<float>();
      // One number fills both axes, so the stacking axis gets it whichever way the group runs: 4
      // becomes {4, 4}.
      g.spacing = {s, s};
    } else if (spacing->is_array() && spacing->size() == 2 && (*spacing)[0].is_number() && (*spacing)[1].is_number()) {
      g.spacing = {(*spacing)[0].get<float>(), (*spacing)[1].get<float>()};
    } else {
      f.Warn("\"spacing\" is not a number or [x, y]");
    }
  }
  // These write straight into the group's members. The results can be ignored, since a failed read
  // leaves the member alone and a present but unusable value has already been warned about.
  ReadLayoutAlignment(f, g.childAlignment);
  f.Read("cellSize", g.cellSize);
  f.Read("constraintCount", g.constraintCount);
  f.Read("fitWidth", g.fitWidth);
  f.Read("fitHeight", g.fitHeight);
}

// Lets several template names share one component type, told apart by K. As a template parameter K
// needs no capture in the function, and the kind is set before the fields are read.
template <ui::LayoutGroup::Kind K> void RegisterLayoutGroup(const char* name) {
  RegisterComponent<ui::LayoutGroup>(name, [](ui::LayoutGroup& g, ComponentFields& f) {
    g.SetKind(K);
    ReadLayoutGroup(g, f);
  });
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
      // "ScreenSpaceOverlay" is accepted without a call, so the canvas keeps the mode it was
      // created with; an unknown name does the same but warns.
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
  // Takes no fields: whatever a template writes here stays unread and so appears in UnreadKeys.
  RegisterComponent<ui::GraphicRaycaster>("GraphicRaycaster");
  RegisterComponent<ui::Image>("Image", [](ui::Image& i, ComponentFields& f) {
    Apply<ui::Image, Color>(f, "color", i, &ui::Image::SetColor);
    Apply<ui::Image, bool>(f, "raycastTarget", i, &ui::Image::SetRaycastTarget);
    // The presence of "fillAmount" is what makes the image a filled one: 0.25 sets the type to
    // Filled and the amount to 0.25. The method and origin below are stored without changing the
    // type.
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
    // "path" or "path#name" of a picture; "nativeSize" then sizes the rect by it.
    std::string sprite;
    if (f.Read("sprite", sprite)) i.SetSprite(LoadSpriteRef(sprite));
    bool nativeSize = false;
    // Must stay after SetSprite, since the size is taken from the picture. An authored false does
    // the same as leaving the field out.
    if (f.Read("nativeSize", nativeSize) && nativeSize) i.SetNativeSize();
  });
  RegisterComponent<ui::Text>("Text", [](ui::Text& t, ComponentFields& f) {
    std::string text;
    if (f.Read("text", text)) t.SetText(text);
    Apply<ui::Text, float>(f, "fontSize", t, &ui::Text::SetFontSize);
    Apply<ui::Text, Color>(f, "color", t, &ui::Text::SetColor);
    Apply<ui::Text, bool>(f, "wordWrap", t, &ui::Text::SetWordWrap);
    Apply<ui::Text, bool>(f, "raycastTarget", t, &ui::Text::SetRaycastTarget);
    // The starting value is only a placeholder; the text keeps its own alignment unless a known
    // name was read.
    ui::TextAlignment alignment{};
    if (ReadAlignment(f, alignment)) t.SetAlignment(alignment);
    std::string font;
    if (f.Read("font", font)) t.SetFontPath(font);
  });
  RegisterComponent<ui::Button>("Button", [](ui::Button& b, ComponentFields& f) {
    Apply<ui::Button, bool>(f, "interactable", b, &ui::Button::SetInteractable);
  });
  RegisterComponent<ui::Toggle>("Toggle", [](ui::Toggle& t, ComponentFields& f) {
    Apply<ui::Toggle, bool>(f, "interactable", t, &ui::Toggle::SetInteractable);
    // Object paths start at the root of the instance, not at the object carrying the toggle.
    ApplyObject(f, "onGraphic", t, &ui::Toggle::SetOnGraphic);
    ApplyObject(f, "offGraphic", t, &ui::Toggle::SetOffGraphic);
    // Comes after both graphics, so the state is set on a toggle that already has them.
    Apply<ui::Toggle, bool>(f, "isOn", t, &ui::Toggle::SetIsOnWithoutNotify);
  });
  RegisterComponent<ui::RectMask2D>("RectMask2D");
  // The three layout names create the same component type and accept the same fields; only the
  // kind differs.
  RegisterLayoutGroup<ui::LayoutGroup::Kind::Vertical>("VerticalLayoutGroup");
  RegisterLayoutGroup<ui::LayoutGroup::Kind::Horizontal>("HorizontalLayoutGroup");
  RegisterLayoutGroup<ui::LayoutGroup::Kind::Grid>("GridLayoutGroup");
  RegisterComponent<ui::ScrollRect>("ScrollRect", [](ui::ScrollRect& s, ComponentFields& f) {
    ApplyObject(f, "content", s, &ui::ScrollRect::SetContent);
    ApplyObject(f, "viewport", s, &ui::ScrollRect::SetViewport);
    Apply<ui::ScrollRect, bool>(f, "horizontal", s, &ui::ScrollRect::SetHorizontal);
    Apply<ui::ScrollRect, bool>(f, "vertical", s, &ui::ScrollRect::SetVertical);
  });
  RegisterComponent<ui::DropDown>("DropDown", [](ui::DropDown& d, ComponentFields& f) {
    ApplyObject(f, "header", d, &ui::DropDown::SetHeader);
    ApplyObject(f, "panel", d, &ui::DropDown::SetPanel);
    ApplyObject(f, "arrow", d, &ui::DropDown::SetArrow);
    ApplyObject(f, "scroll", d, &ui::DropDown::SetScroll);
    // Applied last, so that the header, panel, arrow and scroll are already set when the drop-down
    // takes its open state. An authored false is passed on too, unlike a missing field.
    bool open = false;
    // Authored as it starts: no one listens yet.
    if (f.Read("isOpen", open)) d.SetOpen(open);
  });
  RegisterComponent<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, ComponentFields& f) {
    Apply<SpriteRenderer, Color>(f, "color", r, &SpriteRenderer::SetColor);
    Apply<SpriteRenderer, bool>(f, "flipX", r, &SpriteRenderer::SetFlipX);
    Apply<SpriteRenderer, bool>(f, "flipY", r, &SpriteRenderer::SetFlipY);
    Apply<SpriteRenderer, int>(f, "sortingOrder", r, &SpriteRenderer::SetSortingOrder);
    std::string layer;
    if (f.Read("sortingLayerName", layer)) r.SetSortingLayerName(layer);
    std::string sprite;
    // Takes the same kind of sprite reference as Image, through the same loader.
    if (f.Read("sprite", sprite)) r.SetSprite(LoadSpriteRef(sprite));
  });
  RegisterComponent<Camera>("Camera", [](Camera& c, ComponentFields& f) {
    Apply<Camera, float>(f, "orthographicSize", c, &Camera::SetOrthographicSize);
    Apply<Camera, Color>(f, "backgroundColor", c, &Camera::SetBackgroundColor);
  });
}

} // namespace engine
