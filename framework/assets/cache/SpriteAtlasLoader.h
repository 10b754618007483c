#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/render/SpriteAtlas.h"

namespace framework {

// One atlas of an atlas set: loaded from the shipped resources on first use and counted
// by the sprites it handed out, so that unused atlases can be let go.
class SpriteAtlasLoader {
public:
  SpriteAtlasLoader() = default;
  SpriteAtlasLoader(std::string tag, std::string atlasResourcePath)
      : tag(std::move(tag)), atlasResourcePath(std::move(atlasResourcePath)) {}

  const std::string& AtlasTag() const { return tag; }
  const std::string& AtlasResourcePath() const { return atlasResourcePath; }
  int RefCount() const { return refCount_; }
  bool IsLoaded() const { return atlas != nullptr; }
  bool Releasable() const { return refCount_ == 0; }

  // Loads the atlas when none is held. Null (logged by the load) when it cannot be read;
  // the next call tries again.
  const std::shared_ptr<engine::SpriteAtlas>& Atlas();
  void IncreaseRefCount() { ++refCount_; }
  void ResetRefCount() { refCount_ = 0; }
  // Lets go of the atlas; sprites already handed out keep their texture.
  void UnloadAtlas();

private:
  std::string tag;
  std::string atlasResourcePath;
  std::shared_ptr<engine::SpriteAtlas> atlas;
  int refCount_ = 0;
};

} // namespace framework
