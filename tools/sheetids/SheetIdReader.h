#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheetids/SheetDataIdGenerator.h"

namespace tools::sheetids {

// The row ids of a sheet JSON text (sheet name -> list of row objects). A row's id is the
// member whose key is "id" in any letter case, as the sheet asset reads it; text is taken
// as it is and whole numbers as their decimal text. Sheets come in file order, or in the
// order of `onlySheets` when it names any. Nothing, with the reasons in `errors`, when the
// text is not such a sheet or a named sheet is missing.
std::optional<SheetIdMap> ReadSheetIds(std::string_view json, const std::vector<std::string>& onlySheets,
                                       std::vector<std::string>& errors);

} // namespace tools::sheetids
