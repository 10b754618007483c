#include "framework/assets/cache/SpriteRepository.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/assets/cache/ResourceAssetCache.h"

namespace framework {

// ---- AtlasSet ----

void SpriteRepository::AtlasSet::InitLookup() {
  atlasLookup.clear();
  for (std::size_t i = 0; i < atlasLoaders.size(); ++i) {
    const std::string& tag = atlasLoaders[i].AtlasTag();
    if (!atlasLookup.emplace(tag, i).second) {
      engine::Log::Warning("Atlas set " + std::string(DeviceClassName(deviceClass)) + " repeats the atlas tag " + tag);
    }
  }
}

SpriteAtlasLoader* SpriteRepository::AtlasSet::GetSpriteLoader(std::string_view tag) {
  auto it = atlasLookup.find(std::string(tag));
  return it == atlasLookup.end() ? nullptr : &atlasLoaders[it->second];
}

bool SpriteRepository::AtlasSet::HasAtlasLoader(std::string_view tag) const {
  return atlasLookup.contains(std::string(tag));
}

void SpriteRepository::AtlasSet::ReleaseAllAtlases() {
  for (SpriteAtlasLoader& loader : atlasLoaders)
    loader.UnloadAtlas();
}

void SpriteRepository::AtlasSet::ReleaseUnusedAtlases() {
  for (SpriteAtlasLoader& loader : atlasLoaders) {
    if (loader.Releasable()) loader.UnloadAtlas();
  }
}

void SpriteRepository::AtlasSet::ResetRefCount() {
  for (SpriteAtlasLoader& loader : atlasLoaders)
    loader.ResetRefCount();
}

// ---- SpriteRepository ----

void SpriteRepository::Initialize(const DeviceInfo& deviceInfo, std::shared_ptr<IAssetCache> cache) {
  atlasSet_.reset();
  const DeviceClass deviceClass = deviceInfo.GetDeviceClass();
  for (std::size_t i = 0; i < atlasSets.size(); ++i) {
    if (atlasSets[i].GetDeviceClass() == deviceClass) {
      atlasSet_ = i;
      atlasSets[i].InitLookup();
      break;
    }
  }
  if (!atlasSet_)
    engine::Log::Error("No sprite atlas set for device class " + std::string(DeviceClassName(deviceClass)));
  if (!cache) {
    engine::Log::Warning("SpriteRepository got no asset cache; it keeps its own");
    cache = std::make_shared<ResourceAssetCache>();
  }
  assetCache = std::move(cache);
}

std::shared_ptr<engine::Sprite> SpriteRepository::GetDecor(std::string_view name) {
  return GetFirst(name, {"SpriteAt_Decor0", "SpriteAt_Decor1", "SpriteAt_Decor2"});
}

std::shared_ptr<engine::Sprite> SpriteRepository::GetSkinPreview(std::string_view name) {
  return GetFirst(name, {"SpriteAt_SkinPreview0", "SpriteAt_SkinPreview1", "SpriteAt_SkinPreview2",
                         "SpriteAt_SkinPreview3", "SpriteAt_SkinPreview4"});
}

std::shared_ptr<engine::Sprite> SpriteRepository::GetPetPreview(std::string_view name) {
  return GetFirst(name, {"SpriteAt_PetPreview"});
}

std::shared_ptr<engine::Sprite> SpriteRepository::GetRenterIcon(std::string_view name) {
  return GetFirst(name, {"SpriteAt_RenterIcons"});
}

std::shared_ptr<engine::Sprite> SpriteRepository::GetFirst(std::string_view name,
                                                           std::initializer_list<std::string_view> tags) {
  for (std::string_view tag : tags) {
    if (auto sprite = GetIcon(name, tag)) return sprite;
  }
  return nullptr;
}

std::string SpriteRepository::CacheId(std::string_view tag, std::string_view name) {
  std::string id(tag);
  id += '/';
  id += name;
  return id;
}

std::shared_ptr<engine::Sprite> SpriteRepository::GetIcon(std::string_view name, std::string_view tag) {
  AtlasSet* set = ChosenAtlasSet();
  SpriteAtlasLoader* loader = set ? set->GetSpriteLoader(tag) : nullptr;
  if (!loader || !assetCache) return nullptr;
  const std::shared_ptr<engine::SpriteAtlas>& atlas = loader->Atlas();
  const std::string key = CacheId(tag, name);
  if (assetCache->HasCache(key)) return assetCache->GetCache<engine::Sprite>(key);
  if (!atlas) return nullptr;
  std::shared_ptr<engine::Sprite> sprite = atlas->GetSprite(name);
  if (!sprite) return nullptr;
  loader->IncreaseRefCount();
  assetCache->CacheAsset<engine::Sprite>(key, sprite, false);
  return sprite;
}

void SpriteRepository::ReleaseUnusedAtlases() {
  if (AtlasSet* set = ChosenAtlasSet()) set->ReleaseUnusedAtlases();
}

void SpriteRepository::ResetRefCount() {
  if (AtlasSet* set = ChosenAtlasSet()) set->ResetRefCount();
}

void SpriteRepository::OnAtlasRequest(const std::string& tag, const AtlasReply& reply) {
  engine::Log::Info("Request Atlas " + tag);
  AtlasSet* set = ChosenAtlasSet();
  SpriteAtlasLoader* loader = set ? set->GetSpriteLoader(tag) : nullptr;
  if (!loader) {
    engine::Log::Error("There is no AtlasLoader of tag: " + tag);
    if (reply) reply(nullptr);
    return;
  }
  std::shared_ptr<engine::SpriteAtlas> atlas = loader->Atlas();
  // A failed load is no user of the atlas.
  if (atlas) loader->IncreaseRefCount();
  if (reply) reply(std::move(atlas));
}

} // namespace framework
