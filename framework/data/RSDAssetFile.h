#pragma once

#include <memory>
#include <string_view>

#include "framework/data/RSDAsset.h"

namespace framework {

// The shipped sheet assets, described in one index resource:
//   {"<asset>": {"data": "<sheet JSON resource>", "idLookupFileName": "SheetIds",
//                "sheets": [{"SheetName": "World", "TargetClass": "game::WorldData", "MajorDimension": "Rows"}]}}
class RSDAssetFile {
public:
  // The asset with its descriptors and lookup name, no data yet. Null, logged, when the index
  // lacks the asset or describes it badly. `dataPath` receives the data resource's path.
  static std::unique_ptr<RSDAsset> Describe(std::string_view indexPath, std::string_view name,
                                            std::string* dataPath = nullptr);
  // Described, its data read and parsed (Init). Null, logged, on any failure.
  static std::unique_ptr<RSDAsset> Load(std::string_view indexPath, std::string_view name);
};

} // namespace framework
