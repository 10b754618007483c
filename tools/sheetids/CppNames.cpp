/*
 * Prepares text for use inside C++ source, either as an identifier or as the value of a string
 * literal. The three functions keep no state and do not call one another: the name check does not
 * strip blanks itself, so "Red Cat" passes only if the caller hands it the result of RemoveBlanks.
 * Letters and digits are tested by ASCII range, so the answers do not depend on the locale.
 */
#include "sheetids/CppNames.h"

#include <algorithm>
#include <iterator>

namespace tools::sheetids {
namespace {
// clang-format off
constexpr std::string_view kKeywords[] = {
    "alignas",      "alignof",     "and",           "and_eq",     "asm",          "auto",
    "bitand",       "bitor",       "bool",          "break",      "case",         "catch",
    "char",         "char8_t",     "char16_t",      "char32_t",   "class",        "compl",
    "concept",      "const",       "consteval",     "constexpr",  "constinit",    "const_cast",
    "continue",     "co_await",    "co_return",     "co_yield",   "decltype",     "default",
    "delete",       "do",          "double",        "dynamic_cast", "else",       "enum",
    "explicit",     "export",      "extern",        "false",      "float",        "for",
    "friend",       "goto",        "if",            "inline",     "int",          "long",
    "mutable",      "namespace",   "new",           "noexcept",   "not",          "not_eq",
    "nullptr",      "operator",    "or",            "or_eq",      "private",      "protected",
    "public",       "register",    "reinterpret_cast", "requires", "return",      "short",
    "signed",       "sizeof",      "static",        "static_assert", "static_cast", "struct",
    "switch",       "template",    "this",          "thread_local", "throw",      "true",
    "try",          "typedef",     "typeid",        "typename",   "union",        "unsigned",
    "using",        "virtual",     "void",          "volatile",   "wchar_t",      "while",
    "xor",          "xor_eq",
    // Macros of the standard headers that a generated file or its user may pull in.
    "NULL",         "EOF",         "errno",         "assert",     "offsetof",     "stdin",
    "stdout",       "stderr",
};
// clang-format on

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

// Ids that differ only in blanks come out equal: "Red Cat" and "RedCat" both give "RedCat". Bytes
// are compared one at a time, so a non-ASCII space stays in.
std::string RemoveBlanks(std::string_view id) {
  std::string out;
  out.reserve(id.size());
  for (char c : id) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') out += c;
  }
  return out;
}

// Reports only the first problem found, worded to follow the name in a message. The empty test has
// to come first because the next one reads name[0].
std::optional<std::string> CppNameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  if (!IsAsciiLetter(name[0]) && name[0] != '_') return "does not start with a letter or an underscore";
  for (char c : name) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_')
      return "holds characters other than letters, digits and underscores";
  }
  if (std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords))
    return "is a C++ keyword or standard macro";
  // "_Tmp" and "a__b" are refused here, while "_tmp" and a lone "_" pass; the size test keeps
  // name[1] from being read past the end.
  if ((name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z') ||
      name.find("__") != std::string_view::npos) {
    return "is a name C++ reserves";
  }
  return std::nullopt;
}

std::string CppStringLiteral(std::string_view text) {
  static constexpr char kOctal[] = "01234567";
  std::string out = "\"";
  for (char c : text) {
    // Plain char may be signed; as unsigned, bytes from 0x80 up stay positive for the range test
    // and the shifts.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '?': out += "\\?"; break; // no trigraph can form
    default:
      if (byte >= 0x20 && byte < 0x7F) {
        out += c;
      } else {
        // Three octal digits always, so a following digit cannot join the escape.
        out += '\\';
        // Byte 0xE9 (233) gives the digits 3, 5 and 1, written as \351.
        out += kOctal[(byte >> 6) & 7];
        out += kOctal[(byte >> 3) & 7];
        out += kOctal[byte & 7];
      }
    }
  }
  out += '"';
  return out;
}

} // namespace tools::sheetids
