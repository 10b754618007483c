#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;

// A cover over a world rectangle that a brush rubs away, like the coating of a scratch
// card. Its art (an image, repeated from the rectangle's top left) is shown where the mask
// says covered; the mask has one texel per art pixel (`PixelsPerUnit` of them per world
// unit) and is kept on the CPU, so a headless run sees exactly what a window shows. The
// masked art becomes a texture only where frames are drawn as pixels, once per change.
// The area is in world units and ignores the object's transform, whose z only gives the
// depth. Until an area is set nothing is drawn.
class ScratchCover : public Component, public IDrawSource {
public:
  ScratchCover() = default;
  ~ScratchCover() override;

  // The art from a PNG under the resource root; a missing or unreadable one logs an error
  // and leaves the art as it was. Without art the cover is drawn in its plain colour.
  [[nodiscard]] bool LoadArt(std::string_view path);
  void SetArt(Image art);
  const Image& Art() const { return art_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Above zero; takes effect at the next SetArea.
  void SetPixelsPerUnit(float pixelsPerUnit);

  // Covers the rectangle again, wholly: a new mask of ceil(size × PixelsPerUnit) texels
  // (at least one each way, at most 4096).
  void SetArea(Vec2 center, Vec2 size);
  bool HasArea() const { return width_ > 0 && height_ > 0; }
  Vec2 Center() const { return center_; }
  Vec2 Size() const { return size_; }

  // Rubs off every texel whose centre lies in the square of half side `half` around
  // `center`, edges included.
  void RubSquare(Vec2 center, float half);
  // The same square swept from `from` to `to`, so a fast brush leaves no gaps.
  void RubAlong(Vec2 from, Vec2 to, float half);
  // Everything covered again.
  void Restore();

  int MaskWidth() const { return width_; }
  int MaskHeight() const { return height_; }
  // Texel (0, 0) is the top left; outside the mask counts as not rubbed.
  bool IsRubbed(int x, int y) const;
  // Whether the texel under a world point is rubbed off; false outside the area.
  bool IsRubbedAt(Vec2 world) const;
  int RubbedCount() const { return rubbed_; }
  // Rubbed texels over all texels; 0 without an area.
  float RubbedFraction() const;
  // Bumped at every change of the mask or the art.
  std::uint64_t Version() const { return version_; }

  // The art as drawn now: rubbed texels transparent. Empty without an area.
  Image MaskedArt() const;

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // An unknown name logs a warning and keeps "Default".
  const std::string& SortingLayerName() const { return layerName_; }
  void SetSortingLayerName(std::string_view name);
  int SortingOrder() const { return order_; }
  void SetSortingOrder(int order) { order_ = order; }

  void CollectDraws(std::vector<DrawItem>& out) override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out);

  // Registers "ScratchCover" with the template registry: "art" (a PNG path),
  // "pixelsPerUnit", "center" and "size" (an area), "color", "sortingLayerName",
  // "sortingOrder". Safe to call again.
  static void Register();

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  // The texel range whose centres lie in [lo, hi] along one axis of `count` texels that
  // start at `origin`; empty when first > last.
  void TexelRange(float lo, float hi, float origin, int count, bool down, int& first, int& last) const;
  // The texture for this frame: remade or updated when the mask or art changed since.
  std::shared_ptr<Texture> DrawnTexture(IRenderBackend& backend);

  Image art_;
  float pixelsPerUnit_ = 25.0f;
  Vec2 center_;
  Vec2 size_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rubbedMask_; // 1 where rubbed off, row 0 at the top
  int rubbed_ = 0;
  std::uint64_t version_ = 1;

  Color color_ = Color::White();
  std::string layerName_{"Default"};
  int order_ = 0;

  std::shared_ptr<Texture> texture_;
  std::uint64_t textureVersion_ = 0;
  const IRenderBackend* textureBackend_ = nullptr;
};

} // namespace engine
