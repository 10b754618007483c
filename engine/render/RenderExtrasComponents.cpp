/*
 * Fills line renderers and sprite masks from template fields and registers both, along with the
 * scratch cover, under their type names. The registry is given an apply function for each of the
 * first two, which reads the fields by key and passes the values to the component's setters. A
 * field that cannot be read leaves the component's current value alone.
 */
#include "engine/render/RenderExtrasComponents.h"

#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/ScratchCover.h"
#include "engine/render/SpriteMask.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/JsonValues.h"

namespace engine {
namespace {

// V is named by the caller because it picks the type that Read converts to. The setter runs only
// after a successful read, so the empty starting value never reaches the component.
template <class T, class V, class Setter> void Apply(ComponentFields& f, std::string_view key, T& target, Setter set) {
  V value{};
  if (f.Read(key, value)) (target.*set)(value);
}

void ApplyLine(LineRenderer& line, ComponentFields& f) {
  // All or nothing: the points go into a local list first, and one bad entry keeps the line's
  // earlier positions and logs a warning. An empty array is valid and leaves the line without
  // points.
  if (const nlohmann::json* raw = f.Raw("positions")) {
    std::vector<Vec3> positions;
    bool ok = raw->is_array();
    for (std::size_t i = 0; ok && i < raw->size(); ++i) {
      auto p = json_values::ToVec3((*raw)[i]);
      if (p)
        positions.push_back(*p);
      else
        ok = false;
    }
    if (ok)
      line.SetPositions(positions);
    else
      f.Warn("\"positions\" is not a list of vectors");
  }
  Apply<LineRenderer, float>(f, "startWidth", line, &LineRenderer::SetStartWidth);
  Apply<LineRenderer, float>(f, "endWidth", line, &LineRenderer::SetEndWidth);
  Apply<LineRenderer, float>(f, "widthMultiplier", line, &LineRenderer::SetWidthMultiplier);
  Apply<LineRenderer, Color>(f, "startColor", line, &LineRenderer::SetStartColor);
  Apply<LineRenderer, Color>(f, "endColor", line, &LineRenderer::SetEndColor);
  Apply<LineRenderer, bool>(f, "useWorldSpace", line, &LineRenderer::SetUseWorldSpace);
  Apply<LineRenderer, bool>(f, "loop", line, &LineRenderer::SetLoop);
  Apply<LineRenderer, int>(f, "sortingOrder", line, &LineRenderer::SetSortingOrder);
  std::string text;
  if (f.Read("sortingLayerName", text)) line.SetSortingLayerName(text);
  if (f.Read("alignment", text)) {
    if (text == "View")
      line.SetAlignment(LineRenderer::Alignment::View);
    else if (text == "TransformZ")
      line.SetAlignment(LineRenderer::Alignment::TransformZ);
    else
      f.Warn("unknown line alignment \"" + text + "\"");
  }
  // Each line that names a shader gets a material of its own, so a later property change on it
  // does not show on other lines built from the same template.
  if (f.Read("shader", text)) line.SetMaterial(Material::Create(text));
  SpriteMaskInteraction interaction{};
  if (ReadMaskInteraction(f, interaction)) line.SetMaskInteraction(interaction);
}

void ApplyMask(SpriteMask& mask, ComponentFields& f) {
  Apply<SpriteMask, Vec2>(f, "size", mask, &SpriteMask::SetSize);
  Apply<SpriteMask, bool>(f, "isCustomRangeActive", mask, &SpriteMask::SetCustomRangeActive);
  Apply<SpriteMask, int>(f, "frontSortingOrder", mask, &SpriteMask::SetFrontSortingOrder);
  Apply<SpriteMask, int>(f, "backSortingOrder", mask, &SpriteMask::SetBackSortingOrder);
  std::string layer;
  if (f.Read("frontSortingLayerName", layer)) mask.SetFrontSortingLayerName(layer);
  if (f.Read("backSortingLayerName", layer)) mask.SetBackSortingLayerName(layer);
}

} // namespace

// Names must match exactly, including case. On false, out is not written, so the caller's value
// stands.
bool ReadMaskInteraction(ComponentFields& fields, SpriteMaskInteraction& out) {
  std::string name;
  if (!fields.Read("maskInteraction", name)) return false;
  if (name == "None")
    out = SpriteMaskInteraction::None;
  else if (name == "VisibleInsideMask")
    out = SpriteMaskInteraction::VisibleInsideMask;
  else if (name == "VisibleOutsideMask")
    out = SpriteMaskInteraction::VisibleOutsideMask;
  else {
    fields.Warn("unknown mask interaction \"" + name + "\"");
    return false;
  }
  return true;
}

// Each name is checked on its own, so a repeated call adds nothing, and a type already registered
// under one of these names keeps its registration.
void RegisterRenderExtraComponents() {
  auto& registry = ComponentRegistry::Global();
  if (!registry.Contains("LineRenderer")) registry.Register<LineRenderer>("LineRenderer", ApplyLine);
  if (!registry.Contains("SpriteMask")) registry.Register<SpriteMask>("SpriteMask", ApplyMask);
  if (!registry.Contains("ScratchCover")) ScratchCover::Register();
}

} // namespace engine
