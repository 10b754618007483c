/*
 * Builds a sheet asset from an index resource and a separate data resource. Describe checks the
 * index entry and turns it into descriptors; Load calls it first, reads the text at the path it
 * reports and lets the asset parse that text. Each failure is logged with the asset and index
 * names and gives null.
 */
#include "framework/data/RSDAssetFile.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace framework {

namespace {

std::string Where(std::string_view indexPath, std::string_view name) {
  return "Sheet asset " + std::string(name) + " in " + std::string(indexPath) + ": ";
}

} // namespace

std::unique_ptr<RSDAsset> RSDAssetFile::Describe(std::string_view indexPath, std::string_view name,
                                                 std::string* dataPath) {
  auto index = engine::Resources::LoadOrderedJson(indexPath);
  if (!index || !index->is_object()) {
    engine::Log::Error(Where(indexPath, name) + "the index is missing or not an object");
    return nullptr;
  }
  auto entry = index->find(std::string(name));
  if (entry == index->end() || !entry->is_object()) {
    engine::Log::Error(Where(indexPath, name) + "not described");
    return nullptr;
  }
  // A missing key and a value that is not a string both give the fallback, so a MajorDimension of
  // 1 reads as Rows.
  const auto text = [&](const nlohmann::ordered_json& object, const char* key, const char* fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
  };
  auto sheets = entry->find("sheets");
  if (sheets == entry->end() || !sheets->is_array()) {
    engine::Log::Error(Where(indexPath, name) + "\"sheets\" is not a list");
    return nullptr;
  }
  std::vector<RSDSheetDesc> descriptors;
  // One bad entry rejects the whole asset instead of quietly leaving out a sheet.
  for (const auto& sheet : *sheets) {
    if (!sheet.is_object()) {
      engine::Log::Error(Where(indexPath, name) + "a sheet entry is not an object");
      return nullptr;
    }
    const std::string dimension = text(sheet, "MajorDimension", "Rows");
    // Compared letter for letter: "rows" is refused.
    if (dimension != "Rows" && dimension != "Columns") {
      engine::Log::Error(Where(indexPath, name) + "unknown MajorDimension " + dimension);
      return nullptr;
    }
    descriptors.emplace_back(text(sheet, "SheetName", ""), text(sheet, "TargetClass", ""),
                             dimension == "Rows" ? Dimension::Rows : Dimension::Columns);
  }
  auto asset = std::make_unique<RSDAsset>();
  asset->SetIdLookupFileName(text(*entry, "idLookupFileName", "SheetIds"));
  asset->SetSheetDescriptions(std::move(descriptors));
  // Written only on success, so after a failure the caller's string is unchanged.
  if (dataPath) *dataPath = text(*entry, "data", "");
  return asset;
}

std::unique_ptr<RSDAsset> RSDAssetFile::Load(std::string_view indexPath, std::string_view name) {
  std::string dataPath;
  auto asset = Describe(indexPath, name, &dataPath);
  if (!asset) return nullptr;
  auto data = engine::Resources::LoadText(dataPath);
  if (!data) {
    engine::Log::Error(Where(indexPath, name) + "no sheet data at " + dataPath);
    return nullptr;
  }
  // Must come before Init, which parses whatever text is cached at that moment. Empty text counts
  // as a failed parse.
  asset->SetCachedJsonData(std::move(*data));
  if (!asset->Init()) {
    engine::Log::Error(Where(indexPath, name) + "the sheet data did not parse");
    return nullptr;
  }
  return asset;
}

} // namespace framework
