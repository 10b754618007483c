#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tools::sheetids {

// One sheet's row ids in sheet order; nothing for a row without an id.
struct SheetIds {
  std::string sheetName;
  std::vector<std::optional<std::string>> ids;
};
// Sheets in the order they are numbered.
using SheetIdMap = std::vector<SheetIds>;

// Writes a C++ header that names the sheets' row ids, with blanks removed, as constants.
// The numbered form is an enumeration (sheet index * 10000 + row position); the constants
// form a struct of text constants whose values are the ids. Ids become source code, so
// the whole header is refused when any id, or the class name, is not a plain C++ name or
// an id repeats (across all sheets, since all land in one type); Errors() then says why.
// The numbered form also refuses a sheet of more than 10000 rows, whose numbers would run
// into the next sheet's, and numbers past the range of int.
class SheetDataIdGenerator {
public:
  static constexpr int SheetStride = 10000;

  SheetDataIdGenerator(std::string className, SheetIdMap sheetIds)
      : className(std::move(className)), sheetIds(std::move(sheetIds)) {}

  std::optional<std::string> TransformText();
  std::optional<std::string> TransformTextStaticClass();

  // The reasons of the last refusal, one line each.
  const std::vector<std::string>& Errors() const { return errors_; }

private:
  enum class Form { Numbered, Constants };
  std::optional<std::string> Transform(Form form);
  bool Check();
  // Appends an error for each sheet whose numbers leave its own range.
  bool CheckNumbers();

  std::string className;
  SheetIdMap sheetIds;
  std::vector<std::string> errors_;
};

} // namespace tools::sheetids
