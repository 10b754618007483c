/*
 * Small helpers for mechanics that draw with a finger: one sets up an empty line, one turns the
 * finger's screen point into a world point, one appends points, and one stops the vibration.
 */
#include "level/mechanics/StrokeLine.h"

#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "services/vibration/IVibrationService.h"

namespace level::mechanics {

engine::LineRenderer* AddStrokeLine(engine::GameObject& object, float width, engine::Color color, bool worldSpace) {
  auto* line = object.AddComponent<engine::LineRenderer>();
  // Callers get null when the component could not be added, so the result needs a check.
  if (line == nullptr) return nullptr;
  line->SetPositionCount(0);
  line->SetMaterial(engine::Material::Create(kLineShader));
  line->SetStartColor(color);
  line->SetEndColor(color);
  line->SetStartWidth(width);
  line->SetEndWidth(width);
  line->SetUseWorldSpace(worldSpace);
  return line;
}

void AppendStrokePoint(engine::LineRenderer& line, engine::Vec2 point) {
  // The count must grow before the write: with 3 positions it becomes 4 and the point goes to
  // index 3.
  const int count = line.PositionCount() + 1;
  line.SetPositionCount(count);
  line.SetPosition(count - 1, engine::Vec3(point.x, point.y, 0.0f));
}

engine::Vec3 FingerWorldPoint(const level::World& world, const engine::Finger& finger) {
  const engine::Vec3 screen(finger.screenPosition.x, finger.screenPosition.y, 0.0f);
  if (const engine::Camera* camera = world.Camera()) return camera->ScreenToWorldPoint(screen);
  return finger.GetWorldPosition(0.0f);
}

void StopVibration(services::IVibrationService* vibration) {
  // A null service is accepted and does nothing.
  if (vibration && vibration->HasVibrator()) vibration->Stop();
}

} // namespace level::mechanics
