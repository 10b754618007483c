#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tools::sheetids {

// The id with every blank (space, tab, line break) removed.
std::string RemoveBlanks(std::string_view id);

// Why `name` cannot name a C++ enumerator, member or type; nothing when it can. Accepted:
// [A-Za-z_][A-Za-z0-9_]*, except keywords and alternative tokens, names the language
// reserves (a leading underscore with a capital, a double underscore) and macros that
// standard headers define.
std::optional<std::string> CppNameProblem(std::string_view name);

// `text` as a C++ string literal, quotes included; anything outside printable ASCII, quotes
// and backslashes are escaped.
std::string CppStringLiteral(std::string_view text);

} // namespace tools::sheetids
