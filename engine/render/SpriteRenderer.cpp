#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
// Bounded so a tiny sprite over a huge area cannot flood the frame.
constexpr int kMaxTiles = 4096;
} // namespace

SpriteRenderer::~SpriteRenderer() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void SpriteRenderer::OnEnable() {
  if (Renderer* renderer = Renderer::Current()) renderer->AddSource(this);
}

void SpriteRenderer::OnDisable() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void SpriteRenderer::SetSortingLayerName(std::string_view name) {
  layerName_ = SortingLayers::NameOf(SortingLayers::IndexOf(name));
}

int SpriteRenderer::SortingLayerIndex() const {
  return SortingLayers::Find(layerName_).value_or(SortingLayers::DefaultIndex());
}

void SpriteRenderer::SetSortingLayerIndex(int index) { layerName_ = SortingLayers::NameOf(index); }

RectF SpriteRenderer::LocalBounds() const {
  if (!sprite_) return {};
  if (drawMode_ == DrawMode::Simple) return sprite_->LocalBounds();
  Vec2 pivot = sprite_->Pivot();
  return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y};
}

void SpriteRenderer::BuildTiles(std::vector<Tile>& out) const {
  const RectF area = LocalBounds();
  const RectF uv = sprite_->Rect();
  const Vec2 tile = sprite_->Size();
  if (!(tile.x > 0 && tile.y > 0) || !(area.width > 0 && area.height > 0)) return;
  const int columns = static_cast<int>(std::ceil(area.width / tile.x - 1e-4f));
  const int rows = static_cast<int>(std::ceil(area.height / tile.y - 1e-4f));
  if (static_cast<long long>(columns) * rows > kMaxTiles) {
    out.push_back({area, uv});
    return;
  }
  for (int row = 0; row < rows; ++row) {
    const float y = area.y + static_cast<float>(row) * tile.y;
    const float h = std::min(tile.y, area.y + area.height - y);
    for (int column = 0; column < columns; ++column) {
      const float x = area.x + static_cast<float>(column) * tile.x;
      const float w = std::min(tile.x, area.x + area.width - x);
      // A cut tile keeps the sprite's left and bottom part; texture rows run downwards.
      const float uw = uv.width * (w / tile.x);
      const float uh = uv.height * (h / tile.y);
      out.push_back({{x, y, w, h}, {uv.x, uv.y + uv.height - uh, uw, uh}});
    }
  }
}

RectF SpriteRenderer::WorldBounds() const {
  const RectF local = LocalBounds();
  const Mat4& m = GetTransform()->LocalToWorldMatrix();
  const Vec2 corners[4] = {{local.x, local.y},
                           {local.x + local.width, local.y},
                           {local.x + local.width, local.y + local.height},
                           {local.x, local.y + local.height}};
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 c : corners) {
    Vec3 w = m.MultiplyPoint({c.x * (flipX_ ? -1.0f : 1.0f), c.y * (flipY_ ? -1.0f : 1.0f), 0});
    minX = std::min(minX, w.x);
    minY = std::min(minY, w.y);
    maxX = std::max(maxX, w.x);
    maxY = std::max(maxY, w.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::CollectDraws(std::vector<DrawItem>& out) {
  if (Camera* camera = Camera::Main()) CollectDraws(*camera, out);
}

void SpriteRenderer::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const {
  if (!sprite_ || color_.a <= 0 || !IsActiveAndEnabled()) return;
  const Transform* transform = GetTransform();
  const Mat4& m = transform->LocalToWorldMatrix();
  const float sx = flipX_ ? -1.0f : 1.0f;
  const float sy = flipY_ ? -1.0f : 1.0f;
  const float depth = camera.WorldToScreenPoint(transform->Position()).z;
  const int layer = SortingLayerIndex();
  auto emit = [&](const Tile& tile) {
    const RectF& r = tile.local;
    const Vec2 local[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    DrawItem item;
    item.texture = sprite_->GetTexture();
    item.uv = tile.uv;
    for (int i = 0; i < 4; ++i) {
      Vec3 world = m.MultiplyPoint({local[i].x * sx, local[i].y * sy, 0});
      item.corners[i] = camera.WorldToScreenPoint(world).xy();
    }
    item.color = color_;
    item.pass = RenderPass::World;
    item.layer = layer;
    item.order = order_;
    item.depth = depth;
    out.push_back(std::move(item));
  };
  // Most sprites are one quad: no tile list for them.
  if (drawMode_ != DrawMode::Tiled) {
    emit({LocalBounds(), sprite_->Rect()});
    return;
  }
  std::vector<Tile> tiles;
  BuildTiles(tiles);
  for (const Tile& tile : tiles)
    emit(tile);
}

} // namespace engine
