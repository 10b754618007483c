#pragma once

#include "engine/render/RenderTypes.h"

namespace engine {

class ComponentFields;

// Registers the sprite mask, the line renderer and the scratch cover with the template registry, under
// their type names. Safe to call again.
void RegisterRenderExtraComponents();

// Reads the field "maskInteraction": "None", "VisibleInsideMask" or "VisibleOutsideMask".
// False (warned when the text is unknown) when the field is absent or unknown.
[[nodiscard]] bool ReadMaskInteraction(ComponentFields& fields, SpriteMaskInteraction& out);

} // namespace engine
