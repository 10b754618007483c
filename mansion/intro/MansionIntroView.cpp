/*
 * Builds the intro scenery from the view's template, finds the world view and focus point inside
 * it by path, and takes the scene's main camera. The template and both paths come from ReadFields,
 * so they must be set before Initialize runs. The scenery is kept inactive for others to switch
 * on, and OnDestroy destroys it explicitly.
 */
#include "mansion/intro/MansionIntroView.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/Templates.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace mansion {

void MansionIntroView::Initialize() {
  if (Initialized()) return;
  BaseView::Initialize();
  camera_ = engine::Camera::Main();
  engine::GameObject* world = worldTemplate_ ? engine::Templates::Instantiate(worldTemplate_) : nullptr;
  if (!world) {
    engine::Log::Error("Mansion intro view: no intro scenery");
    return;
  }
  // Stored before the path lookups, so OnDestroy still removes the scenery when a path finds
  // nothing.
  homeRoot_ = world;
  world->SetActive(false);
  engine::Transform* view = worldViewPath_.empty() ? nullptr : world->GetTransform()->Find(worldViewPath_);
  worldView_ = view ? view->Owner() : nullptr;
  forcusTrans_ = focusPath_.empty() ? nullptr : world->GetTransform()->Find(focusPath_);
  if (!worldView_ || !forcusTrans_) engine::Log::Error("Mansion intro view: no world view or focus point");
}

void MansionIntroView::OnDestroy() {
  if (engine::GameObject* world = homeRoot_.Get()) engine::Destroy(world);
  BaseView::OnDestroy();
}

void MansionIntroView::ReadFields(MansionIntroView& view, engine::ComponentFields& fields) {
  screens::ReadTemplateField(fields, "world", view.worldTemplate_);
  fields.Read("worldView", view.worldViewPath_);
  fields.Read("forcusTrans", view.focusPath_);
}

} // namespace mansion
