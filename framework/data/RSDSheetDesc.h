#pragma once

#include <string>
#include <utility>
#include <vector>

namespace framework {

// How the sheet web service reads a sheet (development time only).
enum class Dimension { Rows, Columns };

// Authored description of one sheet: its name (the sheet's key in the JSON) and the full
// type name of the record each row becomes.
class RSDSheetDesc {
public:
  RSDSheetDesc() = default;
  RSDSheetDesc(std::string sheetName, std::string targetClass, Dimension majorDimension = Dimension::Rows)
      : _sheetName(std::move(sheetName)), _targetClass(std::move(targetClass)), _majorDimension(majorDimension) {}

  const std::string& SheetName() const { return _sheetName; }
  const std::string& TargetClass() const { return _targetClass; }
  Dimension MajorDimension() const { return _majorDimension; }
  // The column keys of the sheet's rows without the first; each parse fills them.
  const std::vector<std::string>& FieldNames() const { return _fieldNames; }
  void SetFieldNames(std::vector<std::string> names) { _fieldNames = std::move(names); }

private:
  std::string _sheetName;
  std::string _targetClass;
  Dimension _majorDimension = Dimension::Rows;
  std::vector<std::string> _fieldNames;
};

} // namespace framework
