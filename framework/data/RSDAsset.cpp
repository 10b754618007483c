/*
 * Parses the cached sheet JSON into rows and answers lookups by record type or sheet name. A parse
 * fills two tables together, from record type to sheet name and from sheet name to rows. A typed
 * lookup goes through both, a named one through the second only, and the row type is checked
 * before a row is cast. A pull builds an address from the descriptors, hands it to the installed
 * fetcher and feeds the reply into the cached text, the same parse, or both.
 */
#include "framework/data/RSDAsset.h"

#include "engine/core/Log.h"
#include "framework/data/RSDFetchRequest.h"

namespace framework {
namespace {

// One fetcher serves every asset. As a function-local static it is built on first use, so static
// initialization order does not matter.
RSDAsset::Fetcher& InstalledFetcher() {
  static RSDAsset::Fetcher fetcher;
  return fetcher;
}

std::string TypeNameOf(std::type_index type) {
  if (const RSDRecordInfo* info = RSDTypeRegistry::Find(type)) return info->fullName;
  return engine::Demangle(type.name());
}

} // namespace

// The serializer has to be in place before the last line, because DeserializeData refuses to run
// without one. The result is that of the parse: with empty cached text it is false, though parent
// and serializer are kept.
bool RSDAsset::Init(engine::Component* parent, std::shared_ptr<IRSDSerializer> serializer) {
  _parent = parent;
  _serializer = std::move(serializer);
  if (!_serializer) {
    engine::Log::Info("[RSDAsset] Init : no serializer given, creating the default serializer");
    _serializer = std::make_shared<RSDSerializer>();
  }
  return DeserializeData(_cachedJsonData);
}

bool RSDAsset::DeserializeData(std::string_view text) {
  if (text.empty()) return false;
  if (!_serializer) {
    engine::Log::Warning("[RSDAsset] DeserializeData : _serialized is null");
    return false;
  }
  // Built aside and installed together with the rows, so a failed parse leaves the two old tables
  // in step with each other.
  std::unordered_map<std::type_index, std::string> lookup;
  for (const auto& descriptor : _sheets) {
    const RSDRecordInfo* info = RSDTypeRegistry::Find(descriptor.TargetClass());
    if (!info) {
      engine::Log::Error("Error    " + descriptor.SheetName() + " " + descriptor.TargetClass());
      continue;
    }
    // try_emplace keeps the first sheet of a type. If Skin and then OldSkin name the same record
    // type, the typed lookup reads Skin and OldSkin is reached by name only.
    lookup.try_emplace(info->type, descriptor.SheetName());
  }
  std::optional<RSDSheetMap> parsed = _serializer->Deserialize(_sheets, text);
  // Text that does not parse keeps what an earlier parse gave.
  if (!parsed) return false;
  _sheetTypeLookup = std::move(lookup);
  _cachedData = std::move(parsed);
  return true;
}

// Null without a log until a parse has succeeded.
const RSDSheetRows* RSDAsset::SheetOfType(std::type_index type, const std::string& typeName, bool forSheet) const {
  if (!_cachedData) return nullptr;
  auto mapped = _sheetTypeLookup.find(type);
  if (mapped == _sheetTypeLookup.end()) {
    if (forSheet) engine::Log::Error("[RSDAsset] GetSheet : no type '" + typeName + "' in cached data ...");
    return nullptr;
  }
  auto sheet = _cachedData->find(mapped->second);
  // A mapped type can still have no rows: the mapping comes from the descriptors, the rows from
  // the JSON, which may lack that sheet or hold something other than an array there.
  if (sheet == _cachedData->end()) {
    if (forSheet) {
      engine::Log::Error("[RSDAsset] GetSheet : Cannot to find '" + mapped->second + "' in cached data ...");
    } else {
      engine::Log::Warning("[RSDAsset] GetFromSheet : Cannot to find '" + mapped->second + "' in cached data ..." +
                           typeName);
    }
    return nullptr;
  }
  return &sheet->second;
}

const RSDSheetRows* RSDAsset::SheetNamed(std::string_view sheetName, Lookup lookup) const {
  if (!_cachedData) return nullptr;
  auto sheet = _cachedData->find(std::string(sheetName));
  if (sheet == _cachedData->end()) {
    if (lookup == Lookup::Sheet) {
      engine::Log::Error("[RSDAsset] GetSheet : Cannot to find '" + std::string(sheetName) + "' in cached data ...");
    } else {
      engine::Log::Warning("[RSDAsset] GetFromSheet : Cannot to find '" + std::string(sheetName) +
                           "' in cached data ...");
    }
    return nullptr;
  }
  return &sheet->second;
}

// The pointer leads into the sheet's own rows, so it holds only until the next successful parse.
// Cast takes a shared pointer from it at once.
const RSDRecord* RSDAsset::FindRow(const RSDSheetRows& sheet, std::string_view id,
                                   const std::string& typeSuffix) const {
  const RSDRecord* record = sheet.Find(id);
  if (!record) {
    engine::Log::Warning("[RSDAsset] GetFromSheet : Cannot to find '" + std::string(id) + "' in 'sheet' ..." +
                         typeSuffix);
  }
  return record;
}

// The casts in Collect and Cast are unchecked, so this comparison is what stops a lookup by name
// from reading rows as another type.
bool RSDAsset::Holds(const RSDSheetRows& sheet, std::type_index type, const std::string& typeName) const {
  if (sheet.Type() == type) return true;
  // Rows are handed out only as the type they were built as.
  engine::Log::Error("[RSDAsset] the rows of this sheet are '" + TypeNameOf(sheet.Type()) + "', not '" + typeName +
                     "'");
  return false;
}

std::vector<std::string> RSDAsset::FieldNamesOf(std::type_index type) const {
  for (const auto& descriptor : _sheets) {
    const RSDRecordInfo* info = RSDTypeRegistry::Find(descriptor.TargetClass());
    if (info && info->type == type) return descriptor.FieldNames();
  }
  return {};
}

void RSDAsset::SetFetcher(Fetcher fetcher) { InstalledFetcher() = std::move(fetcher); }

std::string RSDAsset::RequestData() const {
  std::string data;
  for (const auto& descriptor : _sheets) {
    if (!data.empty()) data += ',';
    data += descriptor.SheetName();
    data += descriptor.MajorDimension() == Dimension::Rows ? ":Rows" : ":Columns";
  }
  return data;
}

std::string RSDAsset::RequestURL() const {
  return RSDFetchRequest::Sheets(_serverURL, _spreadsheetId, RequestData()).URL();
}

void RSDAsset::PullData(PullCallback callback) { PullData(false, true, std::move(callback)); }

void RSDAsset::PullDataAndCache(PullCallback callback) { PullData(true, false, std::move(callback)); }

void RSDAsset::PullData(bool cache, bool deserialize, PullCallback callback) {
  engine::Log::Info(std::string("[RSDAsset] PullData : ") + (cache ? "Cache" : "Do not cache") + ", " +
                    (deserialize ? "Deserialize" : "Do not deserialize"));
  const Fetcher& fetcher = InstalledFetcher();
  if (!fetcher) {
    engine::Log::Error("[RSDAsset] PullData : no sheet fetcher is installed; pulling sheets is an authoring tool");
    if (callback) callback(false);
    return;
  }
  // Shared by every copy of the report function, so a second report through any copy is dropped.
  auto reported = std::make_shared<bool>(false);
  // Held weakly, so a pending pull does not keep the flag alive: it expires with the asset, and
  // the report tests it before touching any member.
  std::weak_ptr<bool> alive = alive_;
  fetcher(RequestURL(), [this, alive, reported, cache, deserialize, callback](bool success, std::string text) {
    if (*reported || alive.expired()) return;
    *reported = true;
    OnPullReport(cache, deserialize, callback, success, text);
  });
}

// With deserialize set, the reported success includes the parse, which needs a serializer from an
// earlier Init.
void RSDAsset::OnPullReport(bool cache, bool deserialize, const PullCallback& callback, bool success,
                            const std::string& text) {
  if (success) {
    // Only sheet JSON is kept: a proxy's error page must not replace the shipped data.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    // With exceptions off, broken text gives a discarded value. A bare array or string does parse,
    // and is refused here as well.
    if (parsed.is_discarded() || !parsed.is_object()) {
      engine::Log::Error("[RSDAsset] PullData : the reply is not a JSON object of sheets; nothing is kept");
      success = false;
    }
  }
  if (success) {
    if (cache) _cachedJsonData = text;
    if (deserialize) success = DeserializeData(text);
  }
  if (callback) callback(success);
}

} // namespace framework
