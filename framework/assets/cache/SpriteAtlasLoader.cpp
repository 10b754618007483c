/*
 * Loads an atlas on demand, holds it for later calls, and zeroes its use count when a held atlas
 * is unloaded.
 */
#include "framework/assets/cache/SpriteAtlasLoader.h"

namespace framework {

const std::shared_ptr<engine::SpriteAtlas>& SpriteAtlasLoader::Atlas() {
  if (!atlas) atlas = engine::SpriteAtlas::Load(atlasResourcePath);
  return atlas;
}

void SpriteAtlasLoader::UnloadAtlas() {
  if (!atlas) return;
  atlas.reset();
  refCount_ = 0;
}

} // namespace framework
