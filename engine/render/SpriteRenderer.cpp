/*
 * Turns a sprite into textured screen quads for the renderer. Enabling registers the object as a
 * draw source and disabling or destroying it takes it out again. CollectDraws emits one quad
 * directly in the plain cases; otherwise BuildPieces splits the local rectangle into stretched or
 * repeated pieces, using TileOver for the repeats, and each piece goes through the same transform
 * and camera mapping. Flipping is applied to positions just before the transform, so the pieces
 * are laid out unflipped.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
  // The renderer may already be gone when the object is destroyed, hence the test.
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void SpriteRenderer::OnEnable() {
  if (Renderer* renderer = Renderer::Current()) renderer->AddSource(this);
}

void SpriteRenderer::OnDisable() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  // These copies must be refreshed together with the sprite, since simple draws read them instead
  // of it. Borders are not copied, so a later SetBorder on the sprite still takes effect.
  texture_ = sprite_ ? sprite_->GetTexture() : nullptr;
  spriteBounds_ = sprite_ ? sprite_->LocalBounds() : RectF{};
  spriteRect_ = sprite_ ? sprite_->Rect() : RectF{};
}

void SpriteRenderer::SetSortingLayerName(std::string_view name) { layer_.SetName(name); }

int SpriteRenderer::SortingLayerIndex() const { return layer_.Index(); }

void SpriteRenderer::SetSortingLayerIndex(int index) { layer_.SetIndex(index); }

RectF SpriteRenderer::LocalBounds() const {
  if (!sprite_) return {};
  if (drawMode_ == DrawMode::Simple) return spriteBounds_;
  // The pivot is applied to the chosen size, not the sprite's own: pivot {0.5, 0} with size {4, 2}
  // gives {-2, 0, 4, 2}.
  Vec2 pivot = sprite_->Pivot();
  return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y};
}

bool SpriteRenderer::TileOver(const RectF& area, const RectF& uv, Vec2 tile, std::vector<Tile>& out) {
  // An empty area or tile adds nothing yet counts as success, so the caller does not fall back to
  // a stretched quad.
  if (!(tile.x > 0 && tile.y > 0) || !(area.width > 0 && area.height > 0)) return true;
  // The small allowance absorbs rounding: 3.00005 tiles make 3 columns, not a fourth of almost no
  // width.
  const int columns = static_cast<int>(std::ceil(area.width / tile.x - 1e-4f));
  const int rows = static_cast<int>(std::ceil(area.height / tile.y - 1e-4f));
  // Multiplied as long long so that large counts cannot overflow, and tested before anything is
  // added to `out`.
  if (static_cast<long long>(columns) * rows > kMaxTiles) return false;
  for (int row = 0; row < rows; ++row) {
    const float y = area.y + static_cast<float>(row) * tile.y;
    // The last row is cut to what remains: an area 2.5 high with tiles 1 high gets rows of 1, 1
    // and 0.5.
    const float h = std::min(tile.y, area.y + area.height - y);
    for (int column = 0; column < columns; ++column) {
      const float x = area.x + static_cast<float>(column) * tile.x;
      const float w = std::min(tile.x, area.x + area.width - x);
      // A cut tile keeps the sprite's left and bottom part; texture rows run downwards.
      const float uw = uv.width * (w / tile.x);
      // Half a tile of a 32 pixel high rectangle takes 16 rows, starting 16 below its top, which
      // is the sprite's lower half.
      const float uh = uv.height * (h / tile.y);
      out.push_back({{x, y, w, h}, {uv.x, uv.y + uv.height - uh, uw, uh}});
    }
  }
  return true;
}

namespace {
// The widths of two opposite borders within `span`, shrunk alike when they do not fit.
std::pair<float, float> FitBorders(float first, float second, float span) {
  // Both shrink by one factor, so their ratio holds: 3 and 1 in a span of 2 become 1.5 and 0.5.
  const float sum = first + second;
  if (sum > span && sum > 0) {
    // A negative span counts as 0, so the borders never turn negative.
    const float k = std::max(span, 0.0f) / sum;
    return {first * k, second * k};
  }
  return {first, second};
}
} // namespace

// Needs a sprite; CollectDraws returns early without one.
void SpriteRenderer::BuildPieces(std::vector<Tile>& out) const {
  const RectF area = LocalBounds();
  const RectF uv = sprite_->Rect();
  const bool tiled = drawMode_ == DrawMode::Tiled;
  // Marks where this call's pieces begin, so a fallback drops only those and leaves what the
  // caller had.
  const std::size_t first = out.size();
  if (!sprite_->HasBorder()) {
    // Sliced without borders, or too many tiles, ends as one quad stretched over the area.
    if (!tiled || !TileOver(area, uv, sprite_->Size(), out)) {
      out.resize(first);
      out.push_back({area, uv});
    }
  } else {
    const Vec4 b = sprite_->Border();
    const float ppu = sprite_->PixelsPerUnit();
    // Borders are in texture pixels and the area in world units, hence the division; the texture
    // bands below keep the unshrunk pixel widths.
    const auto [left, right] = FitBorders(b.x / ppu, b.z / ppu, area.width);
    const auto [bottom, top] = FitBorders(b.y / ppu, b.w / ppu, area.height);
    // World columns and rows (rows from the bottom up) with their texture bands (texture
    // rows from the top down).
    const float xs[4] = {area.x, area.x + left, area.x + area.width - right, area.x + area.width};
    const float ys[4] = {area.y, area.y + bottom, area.y + area.height - top, area.y + area.height};
    const float us[4] = {uv.x, uv.x + b.x, uv.x + uv.width - b.z, uv.x + uv.width};
    // Row 0 is the bottom one. For a rectangle at y 0, 30 high, with bottom 5 and top 10, the
    // bands start at 25, 10 and 0 and are 5, 15 and 10 high.
    const float vTop[3] = {uv.y + uv.height - b.y, uv.y + b.w, uv.y};
    const float vHeight[3] = {b.y, uv.height - b.y - b.w, b.w};
    bool bounded = true;
    for (int row = 0; row < 3 && bounded; ++row) {
      for (int column = 0; column < 3 && bounded; ++column) {
        const RectF cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
        const RectF band{us[column], vTop[row], us[column + 1] - us[column], vHeight[row]};
        // A border of 0 gives an empty column or row, and borders that meet leave no centre; such
        // cells are skipped.
        if (!(cell.width > 0 && cell.height > 0) || !(band.width > 0 && band.height > 0)) continue;
        // Corners keep their size; edges and the centre stretch, or repeat when tiled.
        const bool corner = column != 1 && row != 1;
        if (tiled && !corner) {
          // TileOver bounds one cell only, so the second test bounds the sum over the cells done
          // so far.
          bounded = TileOver(cell, band, {band.width / ppu, band.height / ppu}, out) &&
                    out.size() - first <= static_cast<std::size_t>(kMaxTiles);
        } else {
          out.push_back({cell, band});
        }
      }
    }
    // Cells finished before the limit was hit are dropped too, or they would lie under the
    // stretched quad.
    if (!bounded) {
      out.resize(first);
      out.push_back({area, uv});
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
  // Starting from the infinities lets the first corner set all four limits. All corners are needed
  // because a rotation can make any of them the extreme one.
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
  // A fully transparent colour is skipped as well, as it would add quads that show nothing.
  if (!sprite_ || color_.a <= 0 || !IsActiveAndEnabled()) return;
  const Transform* transform = GetTransform();
  const Mat4& m = transform->LocalToWorldMatrix();
  const float sx = flipX_ ? -1.0f : 1.0f;
  const float sy = flipY_ ? -1.0f : 1.0f;
  const Camera::ScreenMapping toScreen = camera.ToScreen();
  // Taken once from the object's position, so all pieces of a sprite share one depth and none
  // sorts apart from the rest.
  const float depth = toScreen(transform->Position()).z;
  const int layer = SortingLayerIndex();
  auto emit = [&](const Tile& tile) {
    const RectF& r = tile.local;
    const Vec2 local[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    DrawItem item;
    item.texture = texture_;
    item.uv = tile.uv;
    for (int i = 0; i < 4; ++i) {
      // Negating the local position mirrors about the origin, not the sprite's centre: a quad from
      // -0.5 to 1.5 lands on -1.5 to 0.5.
      Vec3 world = m.MultiplyPoint({local[i].x * sx, local[i].y * sy, 0});
      item.corners[i] = toScreen(world).xy();
    }
    item.color = color_;
    item.pass = RenderPass::World;
    item.layer = layer;
    item.order = order_;
    item.depth = depth;
    item.maskInteraction = maskInteraction_;
    out.push_back(std::move(item));
  };
  // Most sprites are one quad: no tile list for them.
  if (drawMode_ == DrawMode::Simple || (drawMode_ == DrawMode::Sliced && !sprite_->HasBorder())) {
    // For Sliced, LocalBounds() already has the chosen size, so the whole texture rectangle is
    // stretched over it.
    emit({LocalBounds(), spriteRect_});
    return;
  }
  std::vector<Tile> tiles;
  BuildPieces(tiles);
  for (const Tile& tile : tiles)
    emit(tile);
}

} // namespace engine
