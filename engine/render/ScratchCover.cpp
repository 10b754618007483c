/*
 * Keeps a grid of covered and rubbed texels over a world rectangle and draws what is left as one
 * textured quad. SetArea builds the grid, and the rub methods mark texels through TexelRange,
 * which maps world spans to columns or rows. Changes to the grid or the art bump a version.
 * CollectDraws asks DrawnTexture for the picture, which runs MaskedArt again only when that
 * version or the backend differs from the last build. The rubbed count is kept in step with the
 * grid, so the fraction and the fully rubbed test need no scan.
 */
#include "engine/render/ScratchCover.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine {
namespace {
// A mask side; bounded so a huge area at a fine resolution cannot eat the memory.
constexpr int kMaxTexels = 4096;
// Samples of a swept brush per texel of travel: two, so no texel centre is skipped.
constexpr float kSweepSamplesPerTexel = 2.0f;
// Caps the cost of one stroke. At two samples per texel it is reached at 2048 texels of travel;
// beyond that the samples lie further apart.
constexpr int kMaxSweepSamples = 4096;
// In texels.
constexpr float kEdgeSlack = 1e-3f;

// Rounds up so a part texel still gets a whole one: 2.5 units at 25 per unit is 62.5, giving 63.
int TexelCount(float units, float pixelsPerUnit) {
  const float texels = std::ceil(units * pixelsPerUnit);
  if (!(texels >= 1.0f)) return 1; // also catches NaN
  // The limit is tested as a float because converting a float too large for int is undefined.
  return texels >= static_cast<float>(kMaxTexels) ? kMaxTexels : static_cast<int>(texels);
}
} // namespace

ScratchCover::~ScratchCover() {
  // The renderer holds a bare pointer, so it must be dropped before this object goes. Removing it
  // again after OnDisable does no harm.
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void ScratchCover::OnEnable() {
  if (Renderer* renderer = Renderer::Current()) renderer->AddSource(this);
}

void ScratchCover::OnDisable() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

bool ScratchCover::LoadArt(std::string_view path) {
  auto bytes = Resources::LoadBytes(path);
  // Missing bytes and bytes that give no picture both end as an empty image, so one check covers
  // the two failures.
  Image image = bytes ? LoadImage(*bytes) : Image{};
  if (image.Empty()) {
    Log::Error("ScratchCover: cannot read the art " + std::string(path));
    return false;
  }
  SetArt(std::move(image));
  return true;
}

void ScratchCover::SetArt(Image art) {
  art_ = std::move(art);
  ++version_;
}

void ScratchCover::SetPixelsPerUnit(float pixelsPerUnit) {
  // Zero, negative, infinite and NaN values are ignored and the former density stays.
  if (pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit)) pixelsPerUnit_ = pixelsPerUnit;
}

void ScratchCover::SetArea(Vec2 center, Vec2 size) {
  center_ = center;
  // A negative size covers the same rectangle as its positive twin.
  size_ = Vec2(std::fabs(size.x), std::fabs(size.y));
  width_ = TexelCount(size_.x, pixelsPerUnit_);
  height_ = TexelCount(size_.y, pixelsPerUnit_);
  // The mask is refilled even when the size is unchanged, so calling this with the same area also
  // covers everything again.
  rubbedMask_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  rubbed_ = 0;
  ++version_;
}

// With `down` set the axis is flipped: world y grows upwards while rows count from the top, so
// `hi` gives the first row and `origin` is the top edge.
void ScratchCover::TexelRange(float lo, float hi, float origin, int count, bool down, int& first, int& last) const {
  const float texel = (down ? size_.y / static_cast<float>(height_) : size_.x / static_cast<float>(width_));
  // This empty range is what each early return leaves behind, and the caller's loops then run zero
  // times.
  first = 0;
  last = -1;
  if (!(texel > 0.0f) || !(lo <= hi)) return;
  // Texel i has its centre at origin + (i + 0.5) texels, rightwards or downwards. A centre
  // on an edge counts, also when rounding puts it a hair outside.
  const float a = (down ? (origin - hi) / texel : (lo - origin) / texel) - 0.5f - kEdgeSlack;
  const float b = (down ? (origin - lo) / texel : (hi - origin) / texel) - 0.5f + kEdgeSlack;
  // For example, with texels 0.04 wide from origin 0, the span 0.1 to 0.2 gives a = 1.999 and b =
  // 4.501, so texels 2 to 4. The centre of texel 2 lies right on the edge at 0.1 and is kept by
  // the slack.
  const float from = std::ceil(a);
  const float to = std::floor(b);
  // Ranges wholly outside the mask and NaN bounds stop here, before the conversions to int; the
  // lines below clamp a range that is partly outside.
  if (!(from <= to) || to < 0.0f || from > static_cast<float>(count - 1)) return;
  first = from < 0.0f ? 0 : static_cast<int>(from);
  last = to > static_cast<float>(count - 1) ? count - 1 : static_cast<int>(to);
}

void ScratchCover::RubSquare(Vec2 center, float half) {
  // Written as a negated comparison so that a NaN half side is refused too.
  if (!HasArea() || !(half >= 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
  const float left = center_.x - size_.x * 0.5f;
  const float top = center_.y + size_.y * 0.5f;
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  TexelRange(center.x - half, center.x + half, left, width_, false, x0, x1);
  TexelRange(center.y - half, center.y + half, top, height_, true, y0, y1);
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* row = rubbedMask_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = x0; x <= x1; ++x) {
      // Counting a texel only on its first rub keeps rubbed_ equal to the number of ones in the
      // mask.
      if (row[x] != 0) continue;
      row[x] = 1;
      ++rubbed_;
      changed = true;
    }
  }
  // One bump per stamp, and none for a brush over bare ground, so the texture is not rebuilt for
  // nothing.
  if (changed) ++version_;
}

void ScratchCover::RubAlong(Vec2 from, Vec2 to, float half) {
  if (!HasArea()) return;
  // The two sides are rounded up separately, so texels need not be square; the shorter side sets
  // the sampling step.
  const float texel = std::fmin(size_.x / static_cast<float>(width_), size_.y / static_cast<float>(height_));
  const float distance = Vec2::Distance(from, to);
  int samples = 1;
  if (texel > 0.0f && std::isfinite(distance)) {
    // With 0.25-unit texels a travel of 3 units gives 3 / 0.25 * 2 = 24 samples, 0.125 units
    // apart.
    const float wanted = std::ceil(distance / texel * kSweepSamplesPerTexel);
    samples = wanted >= static_cast<float>(kMaxSweepSamples) ? kMaxSweepSamples : std::max(1, static_cast<int>(wanted));
  }
  // Runs to `samples` inclusive so both ends are stamped. A brush that stands still stamps the
  // same spot twice, and the second stamp changes nothing.
  for (int i = 0; i <= samples; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(samples);
    RubSquare(from + (to - from) * t, half);
  }
}

void ScratchCover::Restore() {
  // An untouched cover keeps its version, and with it its texture.
  if (rubbed_ == 0) return;
  std::fill(rubbedMask_.begin(), rubbedMask_.end(), std::uint8_t{0});
  rubbed_ = 0;
  ++version_;
}

bool ScratchCover::IsRubbed(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return rubbedMask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] != 0;
}

bool ScratchCover::IsRubbedAt(Vec2 world) const {
  if (!HasArea()) return false;
  const float fx = (world.x - (center_.x - size_.x * 0.5f)) / size_.x * static_cast<float>(width_);
  const float fy = ((center_.y + size_.y * 0.5f) - world.y) / size_.y * static_cast<float>(height_);
  if (!(fx >= 0.0f && fy >= 0.0f && fx <= static_cast<float>(width_) && fy <= static_cast<float>(height_)))
    return false;
  // A point on the right or bottom edge is inside but divides out to one past the end: in a mask
  // 50 wide, fx = 50 is brought back to column 49.
  return IsRubbed(std::min(static_cast<int>(fx), width_ - 1), std::min(static_cast<int>(fy), height_ - 1));
}

float ScratchCover::RubbedFraction() const {
  if (!HasArea()) return 0.0f;
  return static_cast<float>(rubbed_) / static_cast<float>(rubbedMask_.size());
}

Image ScratchCover::MaskedArt() const {
  Image out;
  if (!HasArea()) return out;
  out.width = width_;
  out.height = height_;
  out.rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  // Art whose byte count does not match its dimensions is treated as no art, since the copy below
  // relies on four bytes per pixel.
  const bool hasArt = !art_.Empty() && art_.rgba.size() == static_cast<std::size_t>(art_.width) * art_.height * 4;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
      // Skipped texels keep the zeros the buffer was filled with, which makes them transparent.
      if (rubbedMask_[i] != 0) continue;
      std::uint8_t* to = out.rgba.data() + i * 4;
      if (!hasArt) {
        to[0] = to[1] = to[2] = to[3] = 255;
        continue;
      }
      // The remainder repeats the art over a larger mask: with art 64 wide, mask column 70 reads
      // art column 6.
      const std::size_t from = (static_cast<std::size_t>(y % art_.height) * static_cast<std::size_t>(art_.width) +
                                static_cast<std::size_t>(x % art_.width)) *
                               4;
      std::copy_n(art_.rgba.data() + from, 4, to);
    }
  }
  return out;
}

void ScratchCover::SetSortingLayerName(std::string_view name) {
  // An unknown name is stored as the default layer's name. The index is not kept, because a later
  // SetNames may move it; CollectDraws looks it up each time.
  layerName_ = SortingLayers::NameOf(SortingLayers::IndexOf(name));
}

std::shared_ptr<Texture> ScratchCover::DrawnTexture(IRenderBackend& backend) {
  // Headless, nothing would ever look at it: the mask alone is the truth.
  if (!backend.KeepsPixels()) return nullptr;
  if (texture_ && textureVersion_ == version_ && textureBackend_ == &backend) return texture_;
  const Image image = MaskedArt();
  const bool sameSize = texture_ && texture_->Width() == image.width && texture_->Height() == image.height;
  // The order of the tests matters: an update in place is tried only on a texture of the same size
  // made by this backend. If that does not apply or the backend refuses, a new texture is made.
  if (!(textureBackend_ == &backend && sameSize && backend.UpdateTexture(*texture_, image))) {
    texture_ = backend.CreateTexture(image, TextureFilter::Nearest);
  }
  textureBackend_ = &backend;
  textureVersion_ = version_;
  return texture_;
}

void ScratchCover::CollectDraws(std::vector<DrawItem>& out) {
  if (Camera* camera = Camera::Main()) CollectDraws(*camera, out);
}

void ScratchCover::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) {
  // A wholly rubbed cover submits no item at all.
  if (!HasArea() || color_.a <= 0 || !IsActiveAndEnabled() || rubbed_ == static_cast<int>(rubbedMask_.size())) return;
  Renderer* renderer = Renderer::Current();
  if (renderer == nullptr) return;
  const float z = GetTransform()->Position().z;
  const float left = center_.x - size_.x * 0.5f, right = center_.x + size_.x * 0.5f;
  const float bottom = center_.y - size_.y * 0.5f, top = center_.y + size_.y * 0.5f;
  const Vec3 corners[4] = {{left, bottom, z}, {right, bottom, z}, {right, top, z}, {left, top, z}};
  DrawItem item;
  // May be null when the backend keeps no pixels; the item is submitted all the same.
  item.texture = DrawnTexture(renderer->Backend());
  // The texture has one texel per mask texel, so the source rectangle is the whole mask measured
  // in texels.
  item.uv = RectF{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  for (int i = 0; i < 4; ++i)
    item.corners[static_cast<std::size_t>(i)] = camera.WorldToScreenPoint(corners[i]).xy();
  item.color = color_;
  item.pass = RenderPass::World;
  item.layer = SortingLayers::Find(layerName_).value_or(SortingLayers::DefaultIndex());
  item.order = order_;
  item.depth = camera.WorldToScreenPoint(Vec3(center_.x, center_.y, z)).z;
  out.push_back(std::move(item));
}

void ScratchCover::Register() {
  RegisterComponent<ScratchCover>("ScratchCover", [](ScratchCover& cover, ComponentFields& f) {
    float pixelsPerUnit = 0;
    // Must be read before the area, because SetArea sizes the mask with the density in force at
    // that moment.
    if (f.Read("pixelsPerUnit", pixelsPerUnit)) cover.SetPixelsPerUnit(pixelsPerUnit);
    std::string text;
    if (f.Read("art", text)) static_cast<void>(cover.LoadArt(text)); // a bad path is logged; the cover stays plain
    Color color;
    if (f.Read("color", color)) cover.SetColor(color);
    if (f.Read("sortingLayerName", text)) cover.SetSortingLayerName(text);
    int order = 0;
    if (f.Read("sortingOrder", order)) cover.SetSortingOrder(order);
    Vec2 center;
    Vec2 size;
    const bool hasCenter = f.Read("center", center);
    if (f.Read("size", size)) {
      cover.SetArea(center, size);
    } else if (hasCenter) {
      f.Warn("\"center\" without \"size\" sets no area");
    }
  });
}

} // namespace engine
