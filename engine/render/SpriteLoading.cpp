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
  static std::map<Key, std::vector<std::weak_ptr<Sprite>>> loaded;
  const Key key{path, Renderer::Current()};
  std::vector<std::shared_ptr<Sprite>> sprites;
  if (auto it = loaded.find(key); it != loaded.end()) {
    for (const auto& weak : it->second) {
      if (auto sprite = weak.lock()) sprites.push_back(std::move(sprite));
    }
    if (sprites.size() != it->second.size()) sprites.clear();
  }
  if (sprites.empty()) {
    sprites = LoadSpritesAt(path);
    loaded[key] = {sprites.begin(), sprites.end()};
  }
  for (auto& sprite : sprites) {
    if (name.empty() || sprite->Name() == name) return sprite;
  }
  Log::Warning("No sprite " + std::string(reference));
  return nullptr;
}

} // namespace engine
