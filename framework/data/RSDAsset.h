#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/data/RSDSerializer.h"
#include "framework/data/RSDSheetDesc.h"
#include "framework/data/RSDTypeRegistry.h"

namespace framework {

// A sheet asset: the JSON of all its sheets and the descriptors that say which record type
// each sheet fills. Init parses the JSON once; the game then reads rows by sheet and id.
// Lists handed out share the records, which every reader treats as read-only. Lookups never
// fail: they log and answer an empty list or null.
class RSDAsset {
public:
  template <class T> using Row = std::shared_ptr<const T>;
  template <class T> using Rows = std::vector<Row<T>>;

  RSDAsset() = default;
  RSDAsset(const RSDAsset&) = delete;
  RSDAsset& operator=(const RSDAsset&) = delete;

  // Authoring data.
  const std::string& ServerURL() const { return _serverURL; }
  void SetServerURL(std::string url) { _serverURL = std::move(url); }
  const std::string& SpreadsheetId() const { return _spreadsheetId; }
  void SetSpreadsheetId(std::string id) { _spreadsheetId = std::move(id); }
  const std::string& IdLookupFileName() const { return _idLookupFileName; }
  void SetIdLookupFileName(std::string name) { _idLookupFileName = std::move(name); }
  const std::vector<RSDSheetDesc>& SheetDescriptions() const { return _sheets; }
  void SetSheetDescriptions(std::vector<RSDSheetDesc> sheets) { _sheets = std::move(sheets); }
  const std::string& CachedJsonData() const { return _cachedJsonData; }
  void SetCachedJsonData(std::string json) { _cachedJsonData = std::move(json); }
  // The sheets given as parsed JSON; stored as their text.
  void SetCachedSheets(const nlohmann::ordered_json& sheets) { _cachedJsonData = sheets.dump(); }

  // Keeps the hosting component and the serializer (the default one when none is given, which
  // is logged), then parses CachedJsonData.
  [[nodiscard]] bool Init(engine::Component* parent = nullptr, std::shared_ptr<IRSDSerializer> serializer = nullptr);

  // Replaces the parsed rows with those of `text`. False, with the previous rows kept, when the
  // text is empty, there is no serializer, or the text is not a JSON object of sheets.
  [[nodiscard]] bool DeserializeData(std::string_view text);
  bool HasData() const { return _cachedData.has_value(); }

  // Every row of the sheet whose descriptor first names T, in sheet order.
  template <class T> Rows<T> GetSheet() const {
    return Collect<T>(SheetOfType(std::type_index(typeid(T)), RSDTypeRegistry::NameOf<T>(), true));
  }
  // Every row of the named sheet.
  template <class T> Rows<T> GetSheet(std::string_view sheetName) const {
    return Collect<T>(SheetNamed(sheetName, Lookup::Sheet));
  }
  // The row with that id in the sheet mapped to T, or null.
  template <class T> Row<T> GetFromSheet(std::string_view id) const {
    const RSDSheetRows* sheet = SheetOfType(std::type_index(typeid(T)), RSDTypeRegistry::NameOf<T>(), false);
    return sheet ? Cast<T>(*sheet, FindRow(*sheet, id, RSDTypeRegistry::NameOf<T>())) : nullptr;
  }
  template <class T> Row<T> GetFromSheet(std::string_view sheetName, std::string_view id) const {
    const RSDSheetRows* sheet = SheetNamed(sheetName, Lookup::Row);
    return sheet ? Cast<T>(*sheet, FindRow(*sheet, id, {})) : nullptr;
  }
  // The row at that position of GetSheet<T>(), or null outside [0, count).
  template <class T> Row<T> GetFromSheet(int index) const {
    Rows<T> rows = GetSheet<T>();
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
    return rows[static_cast<std::size_t>(index)];
  }

  // GetSheet<T>(name) for each descriptor in order.
  template <class T> std::vector<Rows<T>> GetAllSheetsList() const {
    std::vector<Rows<T>> all;
    all.reserve(_sheets.size());
    for (const auto& descriptor : _sheets)
      all.push_back(GetSheet<T>(descriptor.SheetName()));
    return all;
  }
  template <class T> std::vector<Rows<T>> GetAllSheets() const { return GetAllSheetsList<T>(); }

  // The field names of the first descriptor whose target type is T; empty when none is.
  template <class T> std::vector<std::string> GetFieldNames() const { return FieldNamesOf(std::type_index(typeid(T))); }

  // Development time: pulling fresh JSON from the sheet web service. The game never pulls;
  // only an authoring tool that installs a fetcher can. Without one a pull logs an error and
  // reports failure. The fetcher must report once; a report after the asset is gone is dropped.
  using PullCallback = std::function<void(bool success)>;
  using FetchReport = std::function<void(bool success, std::string text)>;
  using Fetcher = std::function<void(const std::string& url, FetchReport report)>;
  static void SetFetcher(Fetcher fetcher);

  // "Skin:Rows,Pet:Rows": each descriptor's name and major dimension.
  std::string RequestData() const;
  std::string RequestURL() const;
  // No caching, deserializing.
  void PullData(PullCallback callback);
  void PullData(bool cache, bool deserialize, PullCallback callback);
  // Caching, no deserializing (the authoring tool then saves the asset).
  void PullDataAndCache(PullCallback callback = {});

private:
  enum class Lookup { Sheet, Row };

  const RSDSheetRows* SheetOfType(std::type_index type, const std::string& typeName, bool forSheet) const;
  const RSDSheetRows* SheetNamed(std::string_view sheetName, Lookup lookup) const;
  const RSDRecord* FindRow(const RSDSheetRows& sheet, std::string_view id, const std::string& typeSuffix) const;
  bool Holds(const RSDSheetRows& sheet, std::type_index type, const std::string& typeName) const;
  std::vector<std::string> FieldNamesOf(std::type_index type) const;
  void OnPullReport(bool cache, bool deserialize, const PullCallback& callback, bool success, const std::string& text);

  template <class T> Rows<T> Collect(const RSDSheetRows* sheet) const {
    Rows<T> rows;
    if (!sheet || !Holds(*sheet, std::type_index(typeid(T)), RSDTypeRegistry::NameOf<T>())) return rows;
    rows.reserve(sheet->Rows().size());
    for (const auto& record : sheet->Rows())
      rows.push_back(std::static_pointer_cast<const T>(record.data));
    return rows;
  }
  template <class T> Row<T> Cast(const RSDSheetRows& sheet, const RSDRecord* record) const {
    if (!record || !Holds(sheet, std::type_index(typeid(T)), RSDTypeRegistry::NameOf<T>())) return nullptr;
    return std::static_pointer_cast<const T>(record->data);
  }

  std::string _serverURL;
  std::string _spreadsheetId;
  std::string _idLookupFileName = "SheetIds";
  std::vector<RSDSheetDesc> _sheets;
  std::string _cachedJsonData;
  std::optional<RSDSheetMap> _cachedData;
  std::unordered_map<std::type_index, std::string> _sheetTypeLookup;
  engine::Ref<engine::Component> _parent;
  std::shared_ptr<IRSDSerializer> _serializer;
  // Lets a late pull report find out that the asset is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The first element of a list that satisfies the predicate, or null.
class IListExtensionRSD {
public:
  template <class T, class Predicate> static const T* Find(const std::vector<T>& list, Predicate predicate) {
    for (const auto& item : list) {
      if (predicate(item)) return &item;
    }
    return nullptr;
  }
};

} // namespace framework
