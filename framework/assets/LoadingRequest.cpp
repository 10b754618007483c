/*
 * Builds a preloading request, moving its strings into place, and formats it as text with
 * bold-tagged labels and the short name of the asset type.
 */
#include "framework/assets/LoadingRequest.h"

#include <utility>

#include "framework/state/TypeNames.h"

namespace framework {

LoadingRequest::LoadingRequest(std::string id, std::string path, std::type_index assetType)
    : Id(std::move(id)), Path(std::move(path)), AssetType(assetType) {}

std::string LoadingRequest::ToString() const {
  return "<b>--- Asset preloading request ---</b>\n"
         "<b>Asset Id:</b> " +
         Id + "\n<b>Asset Type:</b> " + ShortTypeName(AssetType) + "\n<b>Asset Path:</b> " + Path + "\n";
}

} // namespace framework
