#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "framework/presenters/ViewPlacement.h"

// Pieces the level-end screens share.
namespace screens {

// The view a result screen binds to: the one already under `root` (a scene that brings
// its own), else a fresh instance of the screen's template, stretched over `root`.
// Null, logged, when neither is there.
template <class TView> TView* EnsureViewTemplate(engine::Transform* root, std::string_view templatePath) {
  if (!root) return nullptr;
  if (TView* existing = root->Owner()->GetComponentInChildren<TView>(true)) return existing;
  engine::GameObject* instance = engine::Templates::Instantiate(templatePath, root);
  if (!instance) return nullptr;
  framework::PlaceStretched(*instance, root);
  TView* view = instance->GetComponentInChildren<TView>(true);
  if (!view) engine::Log::Error("The template " + std::string(templatePath) + " holds no view for its screen");
  return view;
}

// A template named by path in a view's fields; false (and `out` unchanged) when the
// field is absent, and a warning when nothing is at the path.
bool ReadTemplateField(engine::ComponentFields& fields, std::string_view key, engine::TemplateRef& out);

// An effect from the pool at `root`'s world position, then a UI child of `root`
// (local position zero, scale one). Null when there is no template, no root or no pool.
engine::GameObject* SpawnEffectAt(const engine::TemplateRef& effect, engine::Transform* root);

} // namespace screens
