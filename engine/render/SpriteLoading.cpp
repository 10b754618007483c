#include "engine/render/SpriteLoading.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"

namespace engine {

std::vector<std::shared_ptr<Sprite>> LoadSpritesAt(std::string_view path) {
  if (path.empty()) return {};
  if (Resources::Locate(path)) {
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

std::shared_ptr<Sprite> LoadSpriteRef(std::string_view reference) {
  const std::size_t hash = reference.find('#');
  const std::string path(reference.substr(0, hash));
  const std::string name(hash == std::string_view::npos ? std::string_view{} : reference.substr(hash + 1));
  // Keyed by the renderer too: a texture is its backend's, and tests make many.
  struct Key {
    std::string path;
    const Renderer* renderer;
    bool operator<(const Key& o) const { return path != o.path ? path < o.path : renderer < o.renderer; }
  };
  // The sprites of one path stay together while any one of them is in use: a screen asks
  // for many sprites of one atlas, and the atlas must be read and decoded once, not once
  // per sprite (a sprite handed out holds its whole sheet).
  using Sheet = std::vector<std::shared_ptr<Sprite>>;
  static std::map<Key, std::weak_ptr<const Sheet>> loaded;
  const Key key{path, Renderer::Current()};
  std::shared_ptr<const Sheet> sheet;
  if (auto it = loaded.find(key); it != loaded.end()) sheet = it->second.lock();
  if (!sheet) {
    std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
    sheet = std::make_shared<const Sheet>(LoadSpritesAt(path));
    loaded[key] = sheet;
  }
  for (const auto& sprite : *sheet) {
    if (name.empty() || sprite->Name() == name) return std::shared_ptr<Sprite>(sheet, sprite.get());
  }
  Log::Warning("No sprite " + std::string(reference));
  return nullptr;
}

} // namespace engine
