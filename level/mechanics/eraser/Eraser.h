#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace engine {
class Camera;
class ScratchCover;
} // namespace engine

namespace level::mechanics {

// The eraser of the scratch-off mechanic, on its template: a drawing camera that follows
// the level's camera and turns finger positions into world points, a brush (a square of
// half side its scale) and the cover it rubs away. While the brush is on, every frame
// rubs the cover along the brush's way since the last frame. The cover's mask belongs to
// this eraser's object and goes with it.
class Eraser : public engine::Component {
public:
  // Finds the brush and the cover; the references come from the template.
  void Init();
  // The brush's scale: half the side of the square it rubs.
  void SetBrushSize(float size);
  // The drawing camera takes the camera's projection, rectangle and world position.
  void CopyCamera(const engine::Camera* camera);
  // Lays the cover over a world rectangle, wholly covered again.
  void CoverArea(engine::Vec2 center, engine::Vec2 size);
  void SetActiveBrush(bool active);
  void SetBrushPosition(engine::Vec3 position);

  engine::Camera* MaskCamera() const;
  engine::ScratchCover* Cover() const;
  engine::Transform* Brush() const { return brushTrans_.Get(); }
  bool BrushActive() const;

  void SetDrawingCamera(engine::GameObject* object) { drawingCamera_ = object; }
  void SetBrushRenderer(engine::GameObject* object) { brushRenderer_ = object; }
  void SetCoverObject(engine::GameObject* object) { cover_ = object; }

  // "Eraser": "drawingCamera", "brushRenderer" and "cover", objects of the template.
  static void Register();

protected:
  void LateUpdate() override;

private:
  engine::Ref<engine::GameObject> drawingCamera_;
  engine::Ref<engine::GameObject> brushRenderer_;
  engine::Ref<engine::GameObject> cover_;
  engine::Ref<engine::Transform> brushTrans_;
  // Where the brush rubbed last, while it stays on.
  std::optional<engine::Vec2> lastRub_;
};

} // namespace level::mechanics
