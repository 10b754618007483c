#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/RSDConverter.h"
#include "framework/data/RSDSheetDesc.h"

namespace framework {

// One parsed row: its id and its record, shared with every list handed out.
struct RSDRecord {
  std::string id;
  std::shared_ptr<const void> data;
};

// The rows of one sheet in sheet order, with an index by id. Every row has the sheet's type.
class RSDSheetRows {
public:
  explicit RSDSheetRows(std::type_index type = typeid(void)) : type_(type) {}

  std::type_index Type() const { return type_; }
  // False (and nothing added) when the id is already there.
  bool Add(RSDRecord record);
  const RSDRecord* Find(std::string_view id) const;
  const std::vector<RSDRecord>& Rows() const { return rows_; }

private:
  std::type_index type_;
  std::vector<RSDRecord> rows_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Sheet name to its rows.
using RSDSheetMap = std::unordered_map<std::string, RSDSheetRows>;

class IRSDSerializer {
public:
  virtual ~IRSDSerializer() = default;
  // Nothing when the text is not a JSON object of sheets; the error is logged.
  virtual std::optional<RSDSheetMap> Deserialize(std::vector<RSDSheetDesc>& descriptors, std::string_view json) = 0;
};

// Reads sheet JSON ({"Sheet": [{"id": ..., "Column": ...}, ...], ...}) into records of the
// types the descriptors name. Malformed parts are logged and skipped: a sheet that is not an
// array, a row that is not an object, a cell that is an array or object.
class RSDSerializer : public IRSDSerializer {
public:
  // Without a converter the default one is made (and that is logged).
  explicit RSDSerializer(std::shared_ptr<IRSDConverter> converter = nullptr);

  std::optional<RSDSheetMap> Deserialize(std::vector<RSDSheetDesc>& descriptors, std::string_view json) override;
  std::optional<RSDSheetMap> Deserialize(std::vector<RSDSheetDesc>& descriptors, const nlohmann::ordered_json& sheets);

  // The text a cell is read as: strings unchanged, numbers in invariant shortest form,
  // booleans "True"/"False", null empty. Nothing for arrays and objects.
  static std::optional<std::string> CellText(const nlohmann::ordered_json& cell);

private:
  std::shared_ptr<IRSDConverter> converter_;
};

} // namespace framework
