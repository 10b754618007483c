#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

namespace engine {

// One sprite of an atlas description: a rectangle of the image in pixels, y down from
// the top row; the pivot as fractions from the rect's bottom left.
struct SpriteAtlasEntry {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  float pivotX = 0.5f, pivotY = 0.5f;
  std::optional<float> pixelsPerUnit; // the atlas's value when absent
  // Sliced edges in pixels: left, bottom, right, top.
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

// The JSON beside an atlas image:
//   {"image": "x.png", "pixelsPerUnit": 100, "tag": "SpriteAt_...", "filter": "nearest",
//    "sprites": [{"name": "a", "x": 0, "y": 0, "w": 10, "h": 10, "pivotX": 0.5, "pivotY": 0.5,
//                 "border": [left, bottom, right, top]}]}
// "image" is relative to the description's folder; pixelsPerUnit, tag, filter, the pivots
// and the border (whole pixels that a sliced draw keeps unstretched) are optional.
// "filter" is how the image is sampled when scaled: "nearest" (the default, for pixel
// art) or "linear" (for smooth painted art).
struct SpriteAtlasDescription {
  std::string image;
  float pixelsPerUnit = Sprite::DefaultPixelsPerUnit;
  std::string tag;
  TextureFilter filter = TextureFilter::Nearest;
  std::vector<SpriteAtlasEntry> sprites;
};

// Nothing (an error naming `source` is logged) when the text is not a valid description.
std::optional<SpriteAtlasDescription> ParseSpriteAtlasDescription(std::string_view json, std::string_view source);

// Named sprites over one texture.
class SpriteAtlas {
public:
  // Entries whose rectangle leaves the texture are logged and left out.
  SpriteAtlas(const SpriteAtlasDescription& description, std::shared_ptr<Texture> texture, std::string_view source);

  // Reads the description at `jsonPath` and its image through Resources, and makes the
  // texture with `backend` (or the current renderer's). Null, logged, on failure.
  static std::shared_ptr<SpriteAtlas> Load(std::string_view jsonPath, IRenderBackend& backend);
  static std::shared_ptr<SpriteAtlas> Load(std::string_view jsonPath);

  const std::string& Tag() const { return tag_; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  // The first sprite of that name, or null.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  // In description order.
  const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
  std::size_t SpriteCount() const { return sprites_.size(); }

private:
  std::string tag_;
  std::shared_ptr<Texture> texture_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

} // namespace engine
