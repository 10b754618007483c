#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "framework/assets/cache/DeviceInfo.h"
#include "framework/assets/cache/IAssetCache.h"
#include "framework/assets/cache/SpriteAtlasLoader.h"

namespace framework {

// Icons and previews by sprite name from the atlas set of the device's class. Atlases load
// on first use; every sprite handed out is remembered in the asset cache under its atlas's
// tag and its name (temporary), so atlases that share a sprite name each answer their own;
// each is counted on the atlas it came from.
class SpriteRepository : public engine::Component {
public:
  // The atlases authored for one device class.
  class AtlasSet {
  public:
    AtlasSet() = default;
    AtlasSet(DeviceClass deviceClass, std::string folderName, std::vector<SpriteAtlasLoader> atlasLoaders)
        : deviceClass(deviceClass), folderName(std::move(folderName)), atlasLoaders(std::move(atlasLoaders)) {}

    DeviceClass GetDeviceClass() const { return deviceClass; }
    const std::string& FolderName() const { return folderName; }
    const std::vector<SpriteAtlasLoader>& AtlasLoaders() const { return atlasLoaders; }

    // Maps each tag to its loader; a repeated tag keeps the first loader, with a warning.
    void InitLookup();
    // Null when the set has no loader of that tag (or the lookup was not built).
    SpriteAtlasLoader* GetSpriteLoader(std::string_view tag);
    bool HasAtlasLoader(std::string_view tag) const;
    void ReleaseAllAtlases();
    // Unloads the atlases that no handed-out sprite counts on.
    void ReleaseUnusedAtlases();
    void ResetRefCount();

  private:
    DeviceClass deviceClass = DeviceClass::LowEnd;
    std::string folderName;
    std::vector<SpriteAtlasLoader> atlasLoaders;
    // Indices into atlasLoaders, which stays as authored once the lookup is built.
    std::unordered_map<std::string, std::size_t> atlasLookup;
  };

  using AtlasReply = std::function<void(std::shared_ptr<engine::SpriteAtlas>)>;

  // Authored data. Setting it drops the chosen set until the next Initialize.
  void SetAtlasSets(std::vector<AtlasSet> sets) {
    atlasSets = std::move(sets);
    atlasSet_.reset();
  }
  const std::vector<AtlasSet>& AtlasSets() const { return atlasSets; }

  // The sets described at a resource path:
  //   {"atlasSets": [{"deviceClass": "LowEnd" | "MidEnd" | "HighEnd", "folderName": text,
  //                   "atlasLoaders": [{"tag": "SpriteAt_...", "atlasResourcePath": path}]}]}
  // Entries that do not read are logged and left out; a missing or broken file gives none.
  static std::vector<AtlasSet> ReadAtlasSets(std::string_view path);

  // Picks the first set of the device's class and keeps the cache. A null cache is replaced
  // by a private one, so lookups still work.
  void Initialize(const DeviceInfo& deviceInfo, std::shared_ptr<IAssetCache> cache);

  // The sprite, or null when none of the lookup's atlases has it.
  std::shared_ptr<engine::Sprite> GetDecor(std::string_view name);
  std::shared_ptr<engine::Sprite> GetSkinPreview(std::string_view name);
  std::shared_ptr<engine::Sprite> GetPetPreview(std::string_view name);
  std::shared_ptr<engine::Sprite> GetRenterIcon(std::string_view name);

  void ReleaseUnusedAtlases();
  void ResetRefCount();

  // An atlas that sprites reference but nothing has bound yet, asked for by tag. Counts as
  // one more user of the atlas.
  void OnAtlasRequest(const std::string& tag, const AtlasReply& reply);

  // The chosen set; null before Initialize or when the device's class has none.
  AtlasSet* ChosenAtlasSet() { return atlasSet_ ? &atlasSets[*atlasSet_] : nullptr; }
  const std::shared_ptr<IAssetCache>& AssetCache() const { return assetCache; }

  // The asset cache id of the sprite `name` of the atlas tagged `tag`: "tag/name". The
  // lookups' tags hold no slash, so no two atlases' sprites share an id.
  static std::string CacheId(std::string_view tag, std::string_view name);

private:
  std::shared_ptr<engine::Sprite> GetFirst(std::string_view name, std::initializer_list<std::string_view> tags);
  std::shared_ptr<engine::Sprite> GetIcon(std::string_view name, std::string_view tag);

  std::vector<AtlasSet> atlasSets;
  std::optional<std::size_t> atlasSet_;
  std::shared_ptr<IAssetCache> assetCache;
};

} // namespace framework
