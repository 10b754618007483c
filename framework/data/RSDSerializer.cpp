/*
 * Reads sheet JSON into rows of registered record types. Text goes through a streaming reader and
 * an already parsed tree through FromTree; both fill the same SheetDocument, which keeps only
 * sheets that have a descriptor and a registered type. ReadSheets then converts each cell to its
 * member's type and files each record under its id. A top level of the wrong shape fails the whole
 * read, while a bad sheet, row or cell is logged and left out.
 */
#include "framework/data/RSDSerializer.h"

#include <variant>

#include "engine/core/Log.h"
#include "framework/utils/InvariantNumber.h"

namespace framework {
namespace {

// Accepts id, Id, iD and ID. The whole name must match, so a member called itemId does not give
// the row id.
bool IsIdName(std::string_view name) {
  return name.size() == 2 && (name[0] == 'i' || name[0] == 'I') && (name[1] == 'd' || name[1] == 'D');
}

// The row id is the text form of the converted id value.
std::string ValueText(const RSDValue& value, const RSDMemberType& type) {
  return std::visit(
      [&type](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          // An empty value means the member's default, so it gets the default's text. An empty id
          // cell therefore gives "0" for a number member, but empty text for a text member, which
          // ReadSheets replaces with the row's position.
          switch (type.kind) {
          case RSDTypeKind::Text:
          case RSDTypeKind::List:
          case RSDTypeKind::Other: return "";
          case RSDTypeKind::Bool: return InvariantNumber::ToText(false);
          case RSDTypeKind::Enum: {
            if (const RSDEnumInfo* info = RSDTypeRegistry::FindEnum(type.enumType)) {
              for (const auto& [name, number] : info->members) {
                if (number == 0) return name;
              }
            }
            return "0";
          }
          default: return "0";
          }
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, bool>) {
          return InvariantNumber::ToText(v);
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          if (type.kind == RSDTypeKind::Enum) {
            if (const RSDEnumInfo* info = RSDTypeRegistry::FindEnum(type.enumType)) {
              // The first member with that number gives the name; a number without a member falls
              // through to its digits.
              for (const auto& [name, number] : info->members) {
                if (number == v) return name;
              }
            }
          }
          return InvariantNumber::ToText(v);
        } else if constexpr (std::is_same_v<V, std::uint64_t>) {
          return InvariantNumber::ToText(v);
        } else if constexpr (std::is_same_v<V, double>) {
          // The double was widened from a float. Narrowing it again avoids digits the cell never
          // had: the float nearest 0.1 is about 0.10000000149 as a double.
          if (type.kind == RSDTypeKind::Float) return InvariantNumber::ToText(static_cast<float>(v));
          return InvariantNumber::ToText(v);
        } else {
          std::string out;
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out += ',';
            out += type.element ? ValueText(v[i], *type.element) : std::string();
          }
          return out;
        }
      },
      value.data);
}

const char* KindOf(const nlohmann::ordered_json& value) { return value.type_name(); }

} // namespace

bool RSDSheetRows::Add(RSDRecord record) {
  if (index_.contains(record.id)) return false;
  index_.emplace(record.id, rows_.size());
  rows_.push_back(std::move(record));
  return true;
}

// The pointer leads into rows_, so a later Add may invalidate it.
const RSDRecord* RSDSheetRows::Find(std::string_view id) const {
  auto it = index_.find(std::string(id));
  return it == index_.end() ? nullptr : &rows_[it->second];
}

RSDSerializer::RSDSerializer(std::shared_ptr<IRSDConverter> converter) : converter_(std::move(converter)) {
  if (!converter_) {
    engine::Log::Info("[RSDSerializer] creating the default converter");
    converter_ = std::make_shared<RSDConverterDefault>();
  }
}

// Every scalar passes through text, so the number 5 and the string "5" convert alike. Null becomes
// empty text and so the member's default. No value at all, the answer for arrays and objects,
// tells ReadSheets to leave the member as it was created.
std::optional<std::string> RSDSerializer::CellText(const nlohmann::ordered_json& cell) {
  switch (cell.type()) {
  case nlohmann::ordered_json::value_t::string: return cell.get_ref<const std::string&>();
  case nlohmann::ordered_json::value_t::null: return std::string();
  case nlohmann::ordered_json::value_t::boolean: return InvariantNumber::ToText(cell.get<bool>());
  case nlohmann::ordered_json::value_t::number_integer: return InvariantNumber::ToText(cell.get<std::int64_t>());
  case nlohmann::ordered_json::value_t::number_unsigned: return InvariantNumber::ToText(cell.get<std::uint64_t>());
  // Shortest form, so a whole number written as 3.0 still reads as the integer 3.
  case nlohmann::ordered_json::value_t::number_float: return InvariantNumber::ToText(cell.get<double>());
  default: return std::nullopt;
  }
}

namespace {

// A cell as the row holds it: scalars as they are, arrays and objects by kind only (a cell
// never reads them).
struct SheetCell {
  std::string key;
  nlohmann::ordered_json value;
};

struct SheetRow {
  nlohmann::ordered_json shape; // the row itself when it is not an object, for its kind
  bool isObject = false;
  std::vector<SheetCell> cells; // in first-seen key order

  const nlohmann::ordered_json* Find(std::string_view key) const {
    for (const SheetCell& cell : cells) {
      if (cell.key == key) return &cell.value;
    }
    return nullptr;
  }
};

struct SheetText {
  std::string name;
  // Points into the caller's list, which must not be resized while the document is in use.
  RSDSheetDesc* descriptor = nullptr;
  const RSDRecordInfo* info = nullptr;
  nlohmann::ordered_json shape; // the sheet's value when it is not an array, for its kind
  bool isArray = false;
  std::vector<SheetRow> rows;
};

// The wanted sheets of a document, in the order of their keys. As with a parsed document,
// a repeated key keeps its first place and takes the later value.
struct SheetDocument {
  nlohmann::ordered_json shape; // the top level when it is not an object, for its kind
  bool isObject = false;
  std::vector<SheetText> sheets;
};

// Finds or creates the slot of a sheet key. A repeated key clears its slot, so no rows of the
// earlier value mix with the later ones. Null, when no descriptor has the name or its class is not
// registered, tells the caller to skip the sheet. The pointer holds only until another sheet is
// added, as the list may then move.
SheetText* SheetSlot(SheetDocument& doc, std::vector<RSDSheetDesc>& descriptors, const std::string& name) {
  for (SheetText& sheet : doc.sheets) {
    if (sheet.name == name) {
      sheet.shape = nullptr;
      sheet.isArray = false;
      sheet.rows.clear();
      return &sheet;
    }
  }
  RSDSheetDesc* descriptor = nullptr;
  for (auto& candidate : descriptors) {
    if (candidate.SheetName() == name) {
      descriptor = &candidate;
      break;
    }
  }
  if (!descriptor) return nullptr;
  const RSDRecordInfo* info = RSDTypeRegistry::Find(descriptor->TargetClass());
  if (!info) return nullptr;
  doc.sheets.push_back(SheetText{name, descriptor, info, nullptr, false, {}});
  return &doc.sheets.back();
}

// Reads the document straight into sheets, rows and cells, skipping every sheet no descriptor
// wants, without building the whole tree first.
class SheetReader final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
  SheetReader(SheetDocument& doc, std::vector<RSDSheetDesc>& descriptors) : doc_(doc), descriptors_(descriptors) {}

  bool null() override { return Scalar(nullptr); }
  bool boolean(bool v) override { return Scalar(v); }
  bool number_integer(number_integer_t v) override { return Scalar(v); }
  bool number_unsigned(number_unsigned_t v) override { return Scalar(v); }
  bool number_float(number_float_t v, const string_t&) override { return Scalar(v); }
  bool string(string_t& v) override { return Scalar(std::move(v)); }
  // JSON text has no binary values; the interface requires the method.
  bool binary(binary_t&) override { return Scalar(nullptr); }

  bool start_object(std::size_t) override { return Open(nlohmann::ordered_json::object()); }
  bool start_array(std::size_t) override { return Open(nlohmann::ordered_json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  // Keys count at two depths, as sheet names and as cell names. An unwanted sheet leaves sheet_
  // null, and Open then skips its whole value.
  bool key(string_t& k) override {
    if (skip_ > 0) return true;
    if (depth_ == 1) {
      sheet_ = SheetSlot(doc_, descriptors_, k);
    } else if (depth_ == 3 && row_) {
      cell_ = nullptr;
      // A repeated key finds its old cell, so the later value lands in the earlier place. The push
      // below may move the cells, which is why cell_ is taken again after it.
      for (SheetCell& c : row_->cells) {
        if (c.key == k) cell_ = &c;
      }
      if (!cell_) {
        row_->cells.push_back(SheetCell{std::move(k), nullptr});
        cell_ = &row_->cells.back();
      }
    }
    return true;
  }

  // Returning false stops the parse, and sax_parse then returns false to Deserialize without
  // throwing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
  // Where a value lands: the top level (0), a sheet (1), a row (2) or a cell (3).
  void Place(nlohmann::ordered_json value) {
    switch (depth_) {
    case 0: doc_.shape = std::move(value); break;
    case 1:
      if (sheet_) sheet_->shape = std::move(value);
      break;
    case 2:
      // A row that is no object still takes a slot. Rows are numbered by position, so dropping it
      // here would shift the ids and log messages of the rows after it.
      if (sheet_) sheet_->rows.push_back(SheetRow{std::move(value), false, {}});
      break;
    case 3:
      if (cell_) cell_->value = std::move(value);
      break;
    default: break;
    }
  }

  template <typename T> bool Scalar(T&& v) {
    if (skip_ == 0) Place(nlohmann::ordered_json(std::forward<T>(v)));
    return true;
  }

  // Enters only the top object, a wanted sheet's array and a row object. In {"Skin":[{"a":[1,2]}]}
  // these bring depth_ to 1, 2 and 3; the inner array is then stored empty in cell a, and skip_ is
  // 1 until it closes, so 1 and 2 are passed over.
  bool Open(nlohmann::ordered_json kind) {
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    const bool object = kind.is_object();
    if (depth_ == 0 && object) {
      doc_.isObject = true;
    } else if (depth_ == 1 && sheet_ && !object) {
      sheet_->isArray = true;
    } else if (depth_ == 2 && sheet_ && object) {
      sheet_->rows.push_back(SheetRow{nullptr, true, {}});
      row_ = &sheet_->rows.back();
    } else {
      // Anything deeper, or of a shape a sheet does not take, is known by its kind only.
      Place(std::move(kind));
      // depth_ is not raised for a skipped container, and Close for its part lowers only skip_.
      skip_ = 1;
      return true;
    }
    ++depth_;
    return true;
  }

  bool Close() {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    // The depth after the step tells what was left: 2 means a row has ended, 1 a sheet. Clearing
    // the pointer keeps later values from landing in a finished one.
    --depth_;
    if (depth_ == 2) row_ = nullptr;
    if (depth_ == 1) sheet_ = nullptr;
    return true;
  }

  SheetDocument& doc_;
  std::vector<RSDSheetDesc>& descriptors_;
  // Containers entered so far: 1 inside the top object, 2 inside a sheet's array, 3 inside a row.
  int depth_ = 0;
  // Open containers within a skipped value. While it is above 0, depth_ stands still and keys and
  // scalars are ignored.
  int skip_ = 0;
  // Where the next values go. These three point into growing vectors, so each is set again after
  // an element is added to its list.
  SheetText* sheet_ = nullptr;
  SheetRow* row_ = nullptr;
  SheetCell* cell_ = nullptr;
};

// Gives a parsed tree the same form as the reader gives text, so that ReadSheets has one input.
// Scalars are copied, while arrays and objects in places that do not take them are kept as empty
// values of their kind, enough for the log messages.
SheetDocument FromTree(std::vector<RSDSheetDesc>& descriptors, const nlohmann::ordered_json& sheets) {
  SheetDocument doc;
  if (!sheets.is_object()) {
    doc.shape = sheets.is_structured() ? nlohmann::ordered_json(sheets.type()) : sheets;
    return doc;
  }
  doc.isObject = true;
  for (const auto& [name, rows] : sheets.items()) {
    SheetText* sheet = SheetSlot(doc, descriptors, name);
    if (!sheet) continue;
    if (!rows.is_array()) {
      sheet->shape = rows.is_object() ? nlohmann::ordered_json::object() : rows;
      continue;
    }
    sheet->isArray = true;
    for (const auto& row : rows) {
      if (!row.is_object()) {
        sheet->rows.push_back(SheetRow{row.is_array() ? nlohmann::ordered_json::array() : row, false, {}});
        continue;
      }
      // The reference is used only until the next row is added, which may move the rows.
      SheetRow& kept = sheet->rows.emplace_back(SheetRow{nullptr, true, {}});
      for (const auto& [key, cell] : row.items()) {
        kept.cells.push_back(SheetCell{key, cell.is_structured() ? nlohmann::ordered_json(cell.type()) : cell});
      }
    }
  }
  return doc;
}

// A wanted sheet with an empty array still gets an entry, with no rows. One that is not an array
// gets none, so a lookup reports it as not found.
std::optional<RSDSheetMap> ReadSheets(const SheetDocument& doc, IRSDConverter& converter) {
  if (!doc.isObject) {
    engine::Log::Error(
        std::string("[RSDSerializer] Deserialize : the sheet data must be a JSON object of sheets, not ") +
        KindOf(doc.shape));
    return std::nullopt;
  }
  RSDSheetMap result;
  for (const SheetText& text : doc.sheets) {
    const std::string& sheetName = text.name;
    RSDSheetDesc* descriptor = text.descriptor;
    const RSDRecordInfo* info = text.info;
    if (!text.isArray) {
      engine::Log::Error("[RSDSerializer] Deserialize : sheet '" + sheetName + "' must be an array of rows, not " +
                         KindOf(text.shape) + "; sheet skipped");
      continue;
    }
    // Each sheet name is met once.
    RSDSheetRows& sheet = result.try_emplace(sheetName, info->type).first->second;

    for (std::size_t i = 0; i < text.rows.size(); ++i) {
      const SheetRow& row = text.rows[i];
      if (!row.isObject) {
        engine::Log::Error("[RSDSerializer] Deserialize : row " +
                           InvariantNumber::ToText(static_cast<std::uint64_t>(i)) + " of sheet '" + sheetName +
                           "' must be an object, not " + KindOf(row.shape) + "; row skipped");
        continue;
      }
      std::vector<std::string> fieldNames;
      // Starts at 1 to leave out the first cell, whatever its key: {"id":1,"name":"a","price":5}
      // gives name and price. Each object row replaces the list, so the descriptor ends up with
      // the fields of the last one.
      for (std::size_t c = 1; c < row.cells.size(); ++c)
        fieldNames.push_back(row.cells[c].key);
      descriptor->SetFieldNames(std::move(fieldNames));

      // The record is untyped from here on; the setters below come from the same info that created
      // it, so they write to the type they expect.
      std::shared_ptr<void> record = info->create();
      std::string id;
      // The members lead, not the cells: a key without a member is ignored, and a member without a
      // cell keeps what create() gave it. An empty or null cell is different, as its converted
      // default is set.
      for (const RSDMember& member : info->members) {
        const nlohmann::ordered_json* cell = row.Find(member.name);
        if (!cell) continue;
        std::optional<std::string> cellText = RSDSerializer::CellText(*cell);
        if (!cellText) {
          engine::Log::Error("[RSDSerializer] Deserialize : cell '" + member.name + "' of row " +
                             InvariantNumber::ToText(static_cast<std::uint64_t>(i)) + " in sheet '" + sheetName +
                             "' holds " + KindOf(*cell) + "; a cell is text, a number or a boolean");
          continue;
        }
        RSDValue value = converter.Convert(*cellText, *member.type);
        member.set(record.get(), value);
        // Taken from the converted value, not the raw text: with the default converter, an
        // enumeration id written "red" is filed under the member's own spelling, Red.
        if (IsIdName(member.name)) id = ValueText(value, *member.type);
      }
      // The position counts from 0 and includes skipped rows, so the third entry of the array gets
      // "2".
      if (id.empty()) id = InvariantNumber::ToText(static_cast<std::uint64_t>(i));
      // The id is copied, not moved, because the message below still needs it. On a duplicate the
      // earlier row stays and this record is dropped.
      if (!sheet.Add(RSDRecord{id, std::move(record)})) {
        engine::Log::Error("Duplicated Id. Sheet " + sheetName + " has already contained id " + id);
      }
    }
  }
  return result;
}

} // namespace

std::optional<RSDSheetMap> RSDSerializer::Deserialize(std::vector<RSDSheetDesc>& descriptors, std::string_view json) {
  // Read without exceptions, and with no limit on what the text may claim but its own size.
  SheetDocument doc;
  SheetReader reader(doc, descriptors);
  // Text after the closing brace also counts as invalid. The document may be partly filled by
  // then, but it is discarded before ReadSheets runs, so neither rows nor descriptor field names
  // come from broken text.
  if (!nlohmann::ordered_json::sax_parse(json.begin(), json.end(), &reader)) {
    engine::Log::Error("[RSDSerializer] Deserialize : the sheet data is not valid JSON (" +
                       InvariantNumber::ToText(static_cast<std::uint64_t>(json.size())) + " characters)");
    return std::nullopt;
  }
  return ReadSheets(doc, *converter_);
}

std::optional<RSDSheetMap> RSDSerializer::Deserialize(std::vector<RSDSheetDesc>& descriptors,
                                                      const nlohmann::ordered_json& sheets) {
  // A parsed tree has no syntax left to check, so only a top level that is not an object gives no
  // result.
  return ReadSheets(FromTree(descriptors, sheets), *converter_);
}

} // namespace framework
