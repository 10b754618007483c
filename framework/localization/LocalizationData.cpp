/*
 * Gives one localization row its lookup by language, its text form and the description the sheet
 * reader fills it from. A new language column needs both a case in Text and a property in
 * RecordType.
 */
#include "framework/localization/LocalizationData.h"

namespace framework {

std::string LocalizationData::ToString() const {
  return "Id: " + id_ + ", English: " + english_ + ", Vietnamese: " + vietnamese_ + ", Spanish: " + spanish_;
}

const std::string& LocalizationData::Text(Language language) const {
  static const std::string kNone;
  switch (language) {
  case Language::English: return english_;
  case Language::Vietnamese: return vietnamese_;
  case Language::French: return french_;
  case Language::Spanish: return spanish_;
  case Language::Portuguese: return portuguese_;
  // The result is a reference, so the empty text must be a static that outlives the call.
  default: return kNone;
  }
}

RSDRecordType<LocalizationData> LocalizationData::RecordType() {
  RSDRecordType<LocalizationData> type(kTypeName);
  // LocalizationService turns these names into languages with LanguageFromName, so they must be
  // spelled as there.
  type.Property("Id", &LocalizationData::id_)
      .Property("English", &LocalizationData::english_)
      .Property("Vietnamese", &LocalizationData::vietnamese_)
      .Property("French", &LocalizationData::french_)
      .Property("Spanish", &LocalizationData::spanish_)
      .Property("Portuguese", &LocalizationData::portuguese_);
  return type;
}

} // namespace framework
