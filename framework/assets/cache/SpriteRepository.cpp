/*
 * Answers sprite lookups by name from the atlases of one chosen set. Sets are read from JSON or
 * handed in, then Initialize picks the one for the device's class, builds its tag lookup and
 * stores the cache; before that, lookups give null. A lookup goes from tag to loader, then to the
 * cache, and takes the sprite from the atlas only on a cache miss, which also raises the loader's
 * count. Those counts decide which atlases ReleaseUnusedAtlases drops.
 */
#include "framework/assets/cache/SpriteRepository.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "framework/assets/cache/ResourceAssetCache.h"

namespace framework {

// ---- AtlasSet ----

void SpriteRepository::AtlasSet::InitLookup() {
  // The lookup holds indices rather than pointers, so it stays right when the set is copied or
  // moved.
  atlasLookup.clear();
  for (std::size_t i = 0; i < atlasLoaders.size(); ++i) {
    const std::string& tag = atlasLoaders[i].AtlasTag();
    // emplace does not overwrite: tags A, B, A give A at 0 and B at 1, and the third loader is
    // unreachable by tag.
    if (!atlasLookup.emplace(tag, i).second) {
      engine::Log::Warning("Atlas set " + std::string(DeviceClassName(deviceClass)) + " repeats the atlas tag " + tag);
    }
  }
}

// The pointer leads into the set's own vector, so it must not be kept across a SetAtlasSets call.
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

std::vector<SpriteRepository::AtlasSet> SpriteRepository::ReadAtlasSets(std::string_view path) {
  const std::string where(path);
  const auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("No sprite atlas sets at " + where);
    return {};
  }
  // With exceptions turned off, broken text parses to a discarded value. That is not an object, so
  // it ends in the error below.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  const nlohmann::json* sets = json.is_object() && json.contains("atlasSets") ? &json["atlasSets"] : nullptr;
  if (!sets || !sets->is_array()) {
    engine::Log::Error("The sprite atlas sets at " + where + " hold no \"atlasSets\" list");
    return {};
  }
  // A missing key and a value that is not text both read as empty, so the checks below treat them
  // alike.
  auto text_of = [](const nlohmann::json& object, const char* key) -> std::string {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  std::vector<AtlasSet> out;
  for (const nlohmann::json& set : *sets) {
    if (!set.is_object()) continue;
    const std::string className = text_of(set, "deviceClass");
    std::optional<DeviceClass> deviceClass;
    for (DeviceClass c : {DeviceClass::LowEnd, DeviceClass::MidEnd, DeviceClass::HighEnd}) {
      // The match is exact, including case: "lowend" leaves deviceClass unset and the set is
      // skipped.
      if (className == DeviceClassName(c)) deviceClass = c;
    }
    if (!deviceClass) {
      engine::Log::Warning("A sprite atlas set at " + where + " names no device class (\"" + className + "\")");
      continue;
    }
    std::vector<SpriteAtlasLoader> loaders;
    // A set without a loader list is still kept, just with no atlases; if chosen, its lookups find
    // nothing.
    if (auto it = set.find("atlasLoaders"); it != set.end() && it->is_array()) {
      for (const nlohmann::json& loader : *it) {
        if (!loader.is_object()) continue;
        std::string tag = text_of(loader, "tag");
        std::string atlasPath = text_of(loader, "atlasResourcePath");
        if (tag.empty() || atlasPath.empty()) {
          engine::Log::Warning("An atlas of the " + className + " set at " + where + " lacks its tag or path");
          continue;
        }
        loaders.emplace_back(std::move(tag), std::move(atlasPath));
      }
    }
    out.emplace_back(*deviceClass, text_of(set, "folderName"), std::move(loaders));
  }
  return out;
}

void SpriteRepository::Initialize(const DeviceInfo& deviceInfo, std::shared_ptr<IAssetCache> cache) {
  // Cleared first, so initialising again for a class without a set does not leave the earlier
  // choice standing.
  atlasSet_.reset();
  const DeviceClass deviceClass = deviceInfo.GetDeviceClass();
  for (std::size_t i = 0; i < atlasSets.size(); ++i) {
    if (atlasSets[i].GetDeviceClass() == deviceClass) {
      atlasSet_ = i;
      // Only the chosen set gets its lookup built; GetSpriteLoader on the others returns null.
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

// Tag order decides which atlas wins, and each atlas tried is loaded on the way. A decor sprite
// found only in SpriteAt_Decor1 loads SpriteAt_Decor0 first, misses there, and returns before
// SpriteAt_Decor2 is touched.
std::shared_ptr<engine::Sprite> SpriteRepository::GetFirst(std::string_view name,
                                                           std::initializer_list<std::string_view> tags) {
  for (std::string_view tag : tags) {
    if (auto sprite = GetIcon(name, tag)) return sprite;
  }
  return nullptr;
}

// For example, tag "SpriteAt_PetPreview" and name "Cat" give "SpriteAt_PetPreview/Cat".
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
  // HasCache is asked first because GetCache on a missing id may log an error, and a first lookup
  // is no error.
  if (assetCache->HasCache(key)) return assetCache->GetCache<engine::Sprite>(key);
  if (!atlas) return nullptr;
  std::shared_ptr<engine::Sprite> sprite = atlas->GetSprite(name);
  if (!sprite) return nullptr;
  // Counted only when the sprite is taken from the atlas, not on cache hits: from 0, two lookups
  // of one name leave the count at 1.
  loader->IncreaseRefCount();
  // Cached as temporary, so the cache's Clear drops it. That does not lower the atlas's count,
  // which falls only by a reset or an unload.
  assetCache->CacheAsset<engine::Sprite>(key, sprite, false);
  return sprite;
}

void SpriteRepository::ReleaseUnusedAtlases() {
  if (AtlasSet* set = ChosenAtlasSet()) set->ReleaseUnusedAtlases();
}

// After a reset each atlas of the chosen set counts as unused, so ReleaseUnusedAtlases drops those
// that gained no new user in between.
void SpriteRepository::ResetRefCount() {
  if (AtlasSet* set = ChosenAtlasSet()) set->ResetRefCount();
}

// The reply, when there is one, is called before this returns, with null for an unknown tag or a
// failed load.
void SpriteRepository::OnAtlasRequest(const std::string& tag, const AtlasReply& reply) {
  engine::Log::Info("Request Atlas " + tag);
  AtlasSet* set = ChosenAtlasSet();
  SpriteAtlasLoader* loader = set ? set->GetSpriteLoader(tag) : nullptr;
  if (!loader) {
    engine::Log::Error("There is no AtlasLoader of tag: " + tag);
    if (reply) reply(nullptr);
    return;
  }
  // A copy of the shared pointer, so whoever keeps the reply's atlas still has it after the loader
  // unloads.
  std::shared_ptr<engine::SpriteAtlas> atlas = loader->Atlas();
  // A failed load is no user of the atlas.
  if (atlas) loader->IncreaseRefCount();
  if (reply) reply(std::move(atlas));
}

} // namespace framework
