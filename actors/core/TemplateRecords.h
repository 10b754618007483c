#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// Readers for the nested values of a component entry. A record is an object read with
// fields of its own (numbers, flags and texts; object paths only resolve at the top level),
// and keys a record leaves unread are warned about like those of the entry.
using RecordReader = std::function<void(engine::ComponentFields& record)>;

// A list of records; an entry that is not an object is warned about and skipped. True when
// the key was there and a list.
bool ReadRecords(engine::ComponentFields& fields, std::string_view key, const RecordReader& read);
// One record. True when the key was there and an object.
bool ReadRecord(engine::ComponentFields& fields, std::string_view key, const RecordReader& read);
// A list of texts; other entries are warned about and skipped.
bool ReadTexts(engine::ComponentFields& fields, std::string_view key, std::vector<std::string>& out);

} // namespace actors
