/*
 * Loads skeleton files into shared assets and reads their data again on demand. Load turns a path
 * into its located form, asks the cache for a living asset, and reads the file only when there is
 * none. Assets made from text keep that text and bypass the cache. Clearing an asset drops only
 * its data, so its material remains the same object.
 */
#include "engine/skeleton/SkeletonDataAsset.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine::skeleton {
namespace {

// Weak pointers let an asset die with its last holder; the cache alone does not keep it alive.
std::map<std::string, std::weak_ptr<SkeletonDataAsset>, std::less<>>& Cache() {
  static std::map<std::string, std::weak_ptr<SkeletonDataAsset>, std::less<>> cache;
  return cache;
}

std::shared_ptr<const SkeletonData> ReadFile(const std::string& located) {
  auto text = Resources::LoadText(located);
  if (!text) {
    Log::Error("Skeleton data not found: " + located);
    return nullptr;
  }
  return ReadSkeletonJson(*text, located);
}

} // namespace

SkeletonDataAsset::SkeletonDataAsset(Key, std::string path, std::optional<std::string> text,
                                     std::shared_ptr<const SkeletonData> data)
    : path_(std::move(path)), text_(std::move(text)), data_(std::move(data)) {
  auto material = Material::Create(std::string(ShaderName));
  // Reads the member data_, because the parameter has been moved from by now.
  material->SetName(data_ ? data_->Name() : path_);
  material->SetColor(Material::PropertyToId("_Color"), Color::White());
  material->SetInt(Material::PropertyToId("_StencilComp"), StencilCompare::Always);
  material->SetInt(Material::PropertyToId("_StencilRef"), 0);
  materials_.push_back(std::move(material));
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::Load(std::string_view path) {
  if (!Resources::ResolvePath(path)) return nullptr; // logged
  const auto located = Resources::Locate(path);
  if (!located) {
    Log::Error("Skeleton data not found: " + std::string(path));
    return nullptr;
  }
  auto& cache = Cache();
  auto it = cache.find(*located);
  if (it != cache.end()) {
    // An expired entry falls through to a fresh read, and its slot in the map is then overwritten.
    // The key is the located path, so different spellings that locate to the same path share one
    // asset.
    if (auto shared = it->second.lock()) return shared;
  }
  auto data = ReadFile(*located);
  // Returns before the cache is written, so a failed read is not remembered and the next Load
  // tries again.
  if (!data) return nullptr;
  auto asset = std::make_shared<SkeletonDataAsset>(Key{}, *located, std::nullopt, std::move(data));
  cache[*located] = asset;
  return asset;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::FromJson(std::string json, std::string path) {
  auto data = ReadSkeletonJson(json, path);
  if (!data) return nullptr;
  // The text is moved in only after parsing, and is kept so that GetSkeletonData can parse it
  // again after Clear.
  return std::make_shared<SkeletonDataAsset>(Key{}, std::move(path), std::move(json), std::move(data));
}

void SkeletonDataAsset::ClearCache() { Cache().clear(); }

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData() {
  // Stored text takes precedence over the file. A failed read leaves data_ null, so each later
  // call tries again.
  if (!data_) data_ = text_ ? ReadSkeletonJson(*text_, path_) : ReadFile(path_);
  return data_;
}

float SkeletonDataAsset::Scale() {
  // May trigger a read if the data was cleared; 0.01 is returned only when that read fails.
  auto data = GetSkeletonData();
  return data ? data->Scale() : 0.01f;
}

void SkeletonDataAsset::Clear() { data_.reset(); }

} // namespace engine::skeleton
