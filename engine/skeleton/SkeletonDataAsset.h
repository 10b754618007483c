#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

// A skeleton file as an asset: its path, the data read from it (read again after Clear)
// and the materials shared by every renderer that draws it. Loading one path twice while
// the first asset lives gives the same asset, so skeletons of one file share materials.
class SkeletonDataAsset {
public:
  // Shader name of the asset's material.
  static constexpr std::string_view ShaderName = "Skeleton/Default";

  // The asset of the skeleton file at `path` (under the resource root; ".json" may be
  // left out). Null, with the problem logged, when the path is refused, the file is
  // missing or it is not a valid skeleton.
  static std::shared_ptr<SkeletonDataAsset> Load(std::string_view path);
  // An asset over text rather than a file (tests, generated data); `path` names it in
  // log lines and locates its atlas. Not shared through Load.
  static std::shared_ptr<SkeletonDataAsset> FromJson(std::string json, std::string path);
  // Forgets the shared assets (they stay valid for their holders).
  static void ClearCache();

  struct Key {
  private:
    friend class SkeletonDataAsset;
    Key() = default;
  };
  SkeletonDataAsset(Key, std::string path, std::optional<std::string> text, std::shared_ptr<const SkeletonData> data);

  const std::string& Path() const { return path_; }
  // The data, read again when cleared; null when that read fails (logged).
  std::shared_ptr<const SkeletonData> GetSkeletonData();
  bool IsLoaded() const { return data_ != nullptr; }
  // World units per file unit of the data (0.01 when nothing is loaded).
  float Scale();
  // Drops the loaded data; the next GetSkeletonData reads the file again. Skeletons
  // already made keep the data they were made from.
  void Clear();

  // One material for the asset's atlas, the same object for every renderer of the asset.
  const std::vector<std::shared_ptr<Material>>& Materials() const { return materials_; }

private:
  std::string path_;
  std::optional<std::string> text_;
  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<Material>> materials_;
};

} // namespace engine::skeleton
