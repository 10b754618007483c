#pragma once

#include <string>

#include "framework/data/IRowData.h"
#include "framework/data/RSDTypeRegistry.h"
#include "framework/localization/Language.h"

namespace framework {

// One row of the localization sheet: a text id and its text in each language. Filled only by
// the sheet reader; read-only for everyone else.
class LocalizationData : public IRowData {
public:
  // The full type name that localization sheet descriptors give as their target class.
  static constexpr const char* kTypeName = "framework::LocalizationData";

  const std::string& Id() const override { return id_; }
  const std::string& English() const { return english_; }
  const std::string& Vietnamese() const { return vietnamese_; }
  const std::string& French() const { return french_; }
  const std::string& Spanish() const { return spanish_; }
  const std::string& Portuguese() const { return portuguese_; }

  // The text of a language column; empty for a language the sheet has no column for.
  const std::string& Text(Language language) const;

  // "Id: ..., English: ..., Vietnamese: ..., Spanish: ...".
  std::string ToString() const;

  // The language columns in declaration order, then the record description for the reader.
  static RSDRecordType<LocalizationData> RecordType();

private:
  std::string id_;
  std::string english_;
  std::string vietnamese_;
  std::string french_;
  std::string spanish_;
  std::string portuguese_;
};

} // namespace framework
