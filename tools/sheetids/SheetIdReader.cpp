/*
 * Reads a JSON object of sheets, each an array of row objects, into the row ids of each sheet. The
 * ordered JSON type keeps the sheets in text order, which matters because they are numbered by
 * position. Problems are appended to the caller's error list, and one bad sheet makes the whole
 * result empty.
 */
#include "sheetids/SheetIdReader.h"

#include <nlohmann/json.hpp>

namespace tools::sheetids {
namespace {
using Json = nlohmann::ordered_json;

bool IsIdKey(const std::string& key) {
  return key.size() == 2 && (key[0] == 'i' || key[0] == 'I') && (key[1] == 'd' || key[1] == 'D');
}

// The first key spelled "id" in either case decides, even if its cell is unusable. The integer 7
// becomes "7"; 7.5, null or a boolean gives no id.
std::optional<std::string> RowId(const Json& row) {
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (!IsIdKey(it.key())) continue;
    const Json& cell = it.value();
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_number_integer()) return cell.dump();
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<SheetIds> ReadSheet(const std::string& name, const Json& rows, std::vector<std::string>& errors) {
  if (!rows.is_array()) {
    errors.push_back("sheet: " + name + " is not a list of rows");
    return std::nullopt;
  }
  SheetIds sheet{name, {}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].is_object()) {
      errors.push_back("sheet: " + name + " row " + std::to_string(i) + " is not an object");
      return std::nullopt;
    }
    // A row without an id still takes a place, so later rows keep their positions.
    sheet.ids.push_back(RowId(rows[i]));
  }
  return sheet;
}
} // namespace

std::optional<SheetIdMap> ReadSheetIds(std::string_view text, const std::vector<std::string>& onlySheets,
                                       std::vector<std::string>& errors) {
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    errors.push_back("the sheet text is not a JSON object of sheets");
    return std::nullopt;
  }
  SheetIdMap out;
  // Reading goes on after a bad sheet, so one run reports the problems of several sheets.
  bool ok = true;
  auto add = [&](const std::string& name, const Json& rows) {
    if (auto sheet = ReadSheet(name, rows, errors))
      out.push_back(std::move(*sheet));
    else
      ok = false;
  };
  if (onlySheets.empty()) {
    for (auto it = root.begin(); it != root.end(); ++it)
      add(it.key(), it.value());
  } else {
    // The result follows the order of this list, not that of the text.
    for (const std::string& name : onlySheets) {
      auto it = root.find(name);
      if (it == root.end()) {
        errors.push_back("sheet: " + name + " is not in the sheet text");
        ok = false;
      } else {
        add(name, *it);
      }
    }
  }
  if (!ok) return std::nullopt;
  return out;
}

} // namespace tools::sheetids
