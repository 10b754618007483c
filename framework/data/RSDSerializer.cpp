#include "framework/data/RSDSerializer.h"

#include <variant>

#include "engine/core/Log.h"
#include "framework/utils/InvariantNumber.h"

namespace framework {
namespace {

bool IsIdName(std::string_view name) {
  return name.size() == 2 && (name[0] == 'i' || name[0] == 'I') && (name[1] == 'd' || name[1] == 'D');
}

// The row id is the text form of the converted id value.
std::string ValueText(const RSDValue& value, const RSDMemberType& type) {
  return std::visit(
      [&type](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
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
              for (const auto& [name, number] : info->members) {
                if (number == v) return name;
              }
            }
          }
          return InvariantNumber::ToText(v);
        } else if constexpr (std::is_same_v<V, std::uint64_t>) {
          return InvariantNumber::ToText(v);
        } else if constexpr (std::is_same_v<V, double>) {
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

std::optional<RSDSheetMap> RSDSerializer::Deserialize(std::vector<RSDSheetDesc>& descriptors, std::string_view json) {
  // Parsed without exceptions, and with no limit on what the text may claim but its own size.
  nlohmann::ordered_json sheets = nlohmann::ordered_json::parse(json, nullptr, false);
  if (sheets.is_discarded()) {
    engine::Log::Error("[RSDSerializer] Deserialize : the sheet data is not valid JSON (" +
                       InvariantNumber::ToText(static_cast<std::uint64_t>(json.size())) + " characters)");
    return std::nullopt;
  }
  return Deserialize(descriptors, sheets);
}

std::optional<RSDSheetMap> RSDSerializer::Deserialize(std::vector<RSDSheetDesc>& descriptors,
                                                      const nlohmann::ordered_json& sheets) {
  if (!sheets.is_object()) {
    engine::Log::Error(
        std::string("[RSDSerializer] Deserialize : the sheet data must be a JSON object of sheets, not ") +
        KindOf(sheets));
    return std::nullopt;
  }
  RSDSheetMap result;
  for (const auto& [sheetName, rows] : sheets.items()) {
    RSDSheetDesc* descriptor = nullptr;
    for (auto& candidate : descriptors) {
      if (candidate.SheetName() == sheetName) {
        descriptor = &candidate;
        break;
      }
    }
    if (!descriptor) continue;
    const RSDRecordInfo* info = RSDTypeRegistry::Find(descriptor->TargetClass());
    if (!info) continue;
    if (!rows.is_array()) {
      engine::Log::Error("[RSDSerializer] Deserialize : sheet '" + sheetName + "' must be an array of rows, not " +
                         KindOf(rows) + "; sheet skipped");
      continue;
    }
    // JSON object keys are unique, so each sheet is met once.
    RSDSheetRows& sheet = result.try_emplace(sheetName, info->type).first->second;

    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      if (!row.is_object()) {
        engine::Log::Error("[RSDSerializer] Deserialize : row " +
                           InvariantNumber::ToText(static_cast<std::uint64_t>(i)) + " of sheet '" + sheetName +
                           "' must be an object, not " + KindOf(row) + "; row skipped");
        continue;
      }
      std::vector<std::string> fieldNames;
      bool first = true;
      for (const auto& [key, cell] : row.items()) {
        if (!first) fieldNames.push_back(key);
        first = false;
      }
      descriptor->SetFieldNames(std::move(fieldNames));

      std::shared_ptr<void> record = info->create();
      std::string id;
      for (const RSDMember& member : info->members) {
        auto cell = row.find(member.name);
        if (cell == row.end()) continue;
        std::optional<std::string> text = CellText(*cell);
        if (!text) {
          engine::Log::Error("[RSDSerializer] Deserialize : cell '" + member.name + "' of row " +
                             InvariantNumber::ToText(static_cast<std::uint64_t>(i)) + " in sheet '" + sheetName +
                             "' holds " + KindOf(*cell) + "; a cell is text, a number or a boolean");
          continue;
        }
        RSDValue value = converter_->Convert(*text, *member.type);
        member.set(record.get(), value);
        if (IsIdName(member.name)) id = ValueText(value, *member.type);
      }
      if (id.empty()) id = InvariantNumber::ToText(static_cast<std::uint64_t>(i));
      if (!sheet.Add(RSDRecord{id, std::move(record)})) {
        engine::Log::Error("Duplicated Id. Sheet " + sheetName + " has already contained id " + id);
      }
    }
  }
  return result;
}

} // namespace framework
