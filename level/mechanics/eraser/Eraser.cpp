/*
 * Moves a brush over a scratch cover and turns its motion into rubbed strokes. Register stores the
 * template's objects, Init then resolves the brush's transform from them, and the setters place
 * and size that transform. LateUpdate reads it back, so a caller only moves the brush and never
 * rubs directly. Missing objects are logged in Init, and later calls that need them do nothing.
 */
#include "level/mechanics/eraser/Eraser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScratchCover.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"

namespace level::mechanics {

// Must run after the references are set: brushTrans_ is filled only here, and sizing, moving and
// rubbing all go through it.
void Eraser::Init() {
  engine::GameObject* brush = brushRenderer_.Get();
  brushTrans_ = brush ? brush->GetTransform() : nullptr;
  if (!brush) engine::Log::Error("Eraser on " + Owner()->Name() + " has no brush");
  if (!Cover()) engine::Log::Error("Eraser on " + Owner()->Name() + " has no cover");
}

void Eraser::SetBrushSize(float size) {
  if (engine::Transform* brush = brushTrans_.Get()) brush->SetLocalScale(engine::Vec3(size, size, size));
}

void Eraser::CopyCamera(const engine::Camera* camera) {
  engine::Camera* drawing = MaskCamera();
  if (drawing == nullptr || camera == nullptr) return;
  drawing->SetOrthographic(camera->Orthographic());
  drawing->SetOrthographicSize(camera->OrthographicSize());
  drawing->SetRect(camera->Rect());
  drawing->GetTransform()->SetPosition(camera->GetTransform()->Position());
}

void Eraser::CoverArea(engine::Vec2 center, engine::Vec2 size) {
  if (engine::ScratchCover* cover = Cover()) cover->SetArea(center, size);
}

void Eraser::SetActiveBrush(bool active) {
  engine::GameObject* brush = brushRenderer_.Get();
  if (brush == nullptr) return;
  brush->SetActive(active);
  // Forgetting the last point keeps the next stroke from being joined to the end of this one.
  if (!active) lastRub_.reset();
}

void Eraser::SetBrushPosition(engine::Vec3 position) {
  if (engine::Transform* brush = brushTrans_.Get()) brush->SetPosition(position);
}

engine::Camera* Eraser::MaskCamera() const {
  engine::GameObject* object = drawingCamera_.Get();
  return object ? object->GetComponent<engine::Camera>() : nullptr;
}

engine::ScratchCover* Eraser::Cover() const {
  engine::GameObject* object = cover_.Get();
  return object ? object->GetComponent<engine::ScratchCover>() : nullptr;
}

bool Eraser::BrushActive() const {
  const engine::GameObject* brush = brushRenderer_.Get();
  return brush != nullptr && brush->ActiveSelf();
}

void Eraser::LateUpdate() {
  engine::Transform* brush = brushTrans_.Get();
  engine::ScratchCover* cover = Cover();
  if (brush == nullptr || cover == nullptr || !BrushActive()) return;
  // With no earlier point the stroke starts and ends at the same place, a single stamp. If the
  // brush was at (0, 0) last frame and is at (3, 0) now, the whole stretch between is rubbed, so a
  // fast finger leaves no gaps.
  const engine::Vec2 at = brush->Position().xy();
  const float half = brush->LocalScale().x;
  cover->RubAlong(lastRub_.value_or(at), at, half);
  lastRub_ = at;
}

void Eraser::Register() {
  engine::RegisterComponent<Eraser>("Eraser", [](Eraser& eraser, engine::ComponentFields& fields) {
    // One Ref serves all three reads; each setter runs only when its own read succeeded, so a
    // value left from the field before is not passed on.
    engine::Ref<engine::GameObject> object;
    if (fields.Read("drawingCamera", object)) eraser.SetDrawingCamera(object.Get());
    if (fields.Read("brushRenderer", object)) eraser.SetBrushRenderer(object.Get());
    if (fields.Read("cover", object)) eraser.SetCoverObject(object.Get());
  });
}

} // namespace level::mechanics
