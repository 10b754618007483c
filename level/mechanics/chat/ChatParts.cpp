/*
 * Puts a sprite into a UI image, testing path and load result before it touches the image.
 */
#include "level/mechanics/chat/ChatParts.h"

#include "engine/render/SpriteLoading.h"
#include "engine/ui/Image.h"

namespace level::mechanics {

bool ShowSpriteAt(engine::ui::Image& image, const std::string& path) {
  if (path.empty()) return false;
  const auto sprites = engine::LoadSpritesAt(path);
  if (sprites.empty()) return false;
  image.SetSprite(sprites.front());
  // Must follow SetSprite, as the size comes from the new sprite.
  image.SetNativeSize();
  return true;
}

} // namespace level::mechanics
