#include "engine/render/SpriteLoading.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"

namespace engine {

std::vector<std::shared_ptr<Sprite>> LoadSpritesAt(std::string_view path) {
  if (path.empty()) return {};
  if (Resources::LoadText(path)) {
    auto atlas = SpriteAtlas::Load(path);
    return atlas ? atlas->Sprites() : std::vector<std::shared_ptr<Sprite>>{};
  }
  std::string imagePath(path);
  auto bytes = Resources::LoadBytes(imagePath);
  if (!bytes) {
    imagePath += ".png";
    bytes = Resources::LoadBytes(imagePath);
  }
  if (!bytes) return {};
  Renderer* renderer = Renderer::Current();
  const Image image = renderer ? LoadImageFor(renderer->Backend(), *bytes) : Image{};
  if (image.Empty() || renderer == nullptr) {
    Log::Error("Cannot make a sprite of " + imagePath);
    return {};
  }
  // A bare image has no description to say otherwise: our art is pixel art.
  auto texture = renderer->Backend().CreateTexture(image, TextureFilter::Nearest);
  if (!texture) return {};
  std::string stem(path);
  if (auto slash = stem.find_last_of('/'); slash != std::string::npos) stem.erase(0, slash + 1);
  if (auto dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.erase(dot);
  return {Sprite::FromTexture(std::move(texture), stem)};
}

} // namespace engine
