/*
 * Reads nested JSON values of a component entry: each reader fetches the raw value under a key,
 * checks its shape and turns a wrong shape into a warning instead of a failure. Records reach the
 * caller's callback through a temporary ComponentFields. A list carries on past a bad entry, so
 * true does not mean that each entry was usable.
 */
#include "actors/core/TemplateRecords.h"

#include <nlohmann/json.hpp>

#include "engine/templates/ComponentFields.h"

namespace actors {
namespace {

void ReadOne(engine::ComponentFields& fields, const nlohmann::json& value, const std::string& where,
             const RecordReader& read) {
  // The position is added to the parent's, so a warning inside the third record of "waves" names
  // "waves[2]".
  engine::ComponentFields record(value, nullptr, fields.Where() + " " + where);
  read(record);
  // Must follow the callback, since only its reads tell which keys were left over.
  for (const std::string& key : record.UnreadKeys())
    record.Warn("unknown field '" + key + "' is skipped");
}

} // namespace

bool ReadRecords(engine::ComponentFields& fields, std::string_view key, const RecordReader& read) {
  const nlohmann::json* list = fields.Raw(key);
  if (!list) return false;
  if (!list->is_array()) {
    fields.Warn("field '" + std::string(key) + "' should be a list of records; it is left unset");
    return false;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& value = (*list)[i];
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    if (!value.is_object()) {
      fields.Warn("'" + where + "' is not a record; it is skipped");
      continue;
    }
    ReadOne(fields, value, where, read);
  }
  return true;
}

bool ReadRecord(engine::ComponentFields& fields, std::string_view key, const RecordReader& read) {
  const nlohmann::json* value = fields.Raw(key);
  if (!value) return false;
  if (!value->is_object()) {
    fields.Warn("field '" + std::string(key) + "' should be a record; it is left unset");
    return false;
  }
  ReadOne(fields, *value, std::string(key), read);
  return true;
}

bool ReadTexts(engine::ComponentFields& fields, std::string_view key, std::vector<std::string>& out) {
  const nlohmann::json* list = fields.Raw(key);
  if (!list) return false;
  if (!list->is_array()) {
    fields.Warn("field '" + std::string(key) + "' should be a list of text; it is left unset");
    return false;
  }
  // Cleared only once the value is known to be a list: on false the caller's texts are kept, while
  // an empty list empties them.
  out.clear();
  for (const auto& value : *list) {
    if (value.is_string()) {
      out.push_back(value.get<std::string>());
    } else {
      fields.Warn("field '" + std::string(key) + "' holds something that is not text; it is skipped");
    }
  }
  return true;
}

} // namespace actors
