#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "level/runtime/actors/ActorParts.h"

namespace level {

// One sprite renderer. Its bounds sit on the root and are half the drawn size.
class SpriteGraphic : public IGraphic {
public:
  SpriteGraphic(engine::Transform* root, engine::SpriteRenderer* renderer);

  engine::Transform* GraphicRoot() override { return root_.Get(); }
  Bounds GetBounds() override;
  void SetSortingOrder(int order) override;
  void SetSortingLayer(const std::string& layerName) override;
  void ChangeSkin(const std::string& skinName) override;
  void AllowMask(bool allow) override;
  void SetMaskMode(MaskMode mode) override;
  void SetAlpha(float alpha) override;
  std::vector<WorldPoint> FindPoints(const std::string&) override { return {}; }
  bool IsFullyVisible(const engine::Camera* camera) override;

  // The renderer's order in layer; 0 once it is gone.
  int GetSortingOrder() const;
  engine::SpriteRenderer* Renderer() const { return renderer_.Get(); }

private:
  engine::Ref<engine::Transform> root_;
  engine::Ref<engine::SpriteRenderer> renderer_;
};

} // namespace level
