/*
 * Reads game settings from rows of a sheet asset and converts their text to numbers or booleans
 * when asked. The repository looks a key up in the asset and wraps the text in a value object
 * holding its own copy of key and text, so that object stays usable apart from the row. Conversion
 * failures end in a logged warning and a default, while a failed pull reaches the caller through
 * the returned task.
 */
#include "game/config/SheetConfig.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "framework/data/RSDAsset.h"
#include "framework/utils/InvariantNumber.h"

namespace game {

using framework::InvariantNumber;

framework::RSDRecordType<GoogleSheetConfigData> GoogleSheetConfigData::RecordType() {
  framework::RSDRecordType<GoogleSheetConfigData> type(kTypeName);
  // Binds the sheet's column names to private fields, which is why this is a member function. A
  // renamed column must be changed here too.
  type.Property("Id", &GoogleSheetConfigData::id_).Property("Value", &GoogleSheetConfigData::value_);
  return type;
}

void RegisterSheetConfigRecord() { framework::RSDTypeRegistry::Register(GoogleSheetConfigData::RecordType()); }

GoogleSheetConfigValue::GoogleSheetConfigValue(std::string paramKey, std::string paramValue)
    : paramKey_(std::move(paramKey)), paramValue_(std::move(paramValue)) {}

template <class T> T GoogleSheetConfigValue::Number(const char* typeName) const {
  T value{};
  if (!InvariantNumber::TryParse(paramValue_, value)) {
    engine::Log::Warning("[GoogleSheetConfigValue] '" + paramKey_ + "' = '" + paramValue_ + "' is not a " + typeName);
    // Returns a fresh zero, so nothing a failed parse may have left in `value` gets out. Each
    // further read of the same bad text warns again.
    return T{};
  }
  return value;
}

float GoogleSheetConfigValue::Float() const { return Number<float>("float"); }
double GoogleSheetConfigValue::Double() const { return Number<double>("double"); }
int GoogleSheetConfigValue::Int() const { return Number<int>("int"); }
std::int64_t GoogleSheetConfigValue::Long() const { return Number<std::int64_t>("long"); }

bool GoogleSheetConfigValue::Boolean() const {
  bool value = false;
  if (!InvariantNumber::TryParseBool(paramValue_, value)) {
    engine::Log::Warning("[GoogleSheetConfigValue] '" + paramKey_ + "' = '" + paramValue_ + "' is not a bool");
    return false;
  }
  return value;
}

GoogleSheetConfigRepository::GoogleSheetConfigRepository(framework::RSDAsset& sheetData) : sheetData_(&sheetData) {}

// The result is never null, even for a missing row, so callers can chain a conversion directly.
std::shared_ptr<const IConfigValue> GoogleSheetConfigRepository::GetValue(const std::string& paramKey) const {
  // A missing row is logged by the asset.
  auto row = sheetData_->GetFromSheet<GoogleSheetConfigData>(paramKey);
  return std::make_shared<GoogleSheetConfigValue>(paramKey, row ? row->Value() : std::string());
}

engine::Task<> GoogleSheetConfigRepository::Fetch() {
  // Completes from the pull's own report rather than polling a flag, so a failed or silent
  // pull can never leave the task waiting for ever, and a failure is passed on.
  engine::TaskCompletionSource<> done;
  // The lambda holds its own copy of `done` because the report may arrive after this function has
  // returned. It does not capture `this`, so it never touches the repository.
  sheetData_->PullData([done](bool success) mutable {
    if (success) {
      done.TrySetResult();
    } else {
      done.TrySetException(std::make_exception_ptr(std::runtime_error("[GoogleSheetConfigRepository] Fetch failed")));
    }
  });
  return done.GetTask();
}

} // namespace game
