#include "level/mechanics/chat/ChatParts.h"

#include <memory>
#include <vector>

#include "engine/render/SpriteLoading.h"
#include "engine/ui/Image.h"

namespace level::mechanics {

bool ShowSpriteAt(engine::ui::Image& image, const std::string& path) {
  const auto sprites = path.empty() ? std::vector<std::shared_ptr<engine::Sprite>>{} : engine::LoadSpritesAt(path);
  image.SetEnabled(!sprites.empty());
  if (sprites.empty()) return false;
  image.SetSprite(sprites.front());
  image.SetNativeSize();
  return true;
}

} // namespace level::mechanics
