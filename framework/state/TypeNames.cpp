/*
 * Turns runtime type information into readable names, demangling first and then cutting the
 * qualifier.
 */
#include "framework/state/TypeNames.h"

#include "engine/core/TypeName.h"

namespace framework {

std::string FullTypeName(std::type_index type) { return engine::Demangle(type.name()); }

std::string ShortTypeName(std::type_index type) {
  const std::string full = FullTypeName(type);
  // The last "::" outside template arguments and "(anonymous namespace)" ends the qualifier.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(')
      ++depth;
    else if (c == '>' || c == ')')
      --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      // For "game::Box<ui::Text>" start becomes 6, and the inner "::" at depth 1 is passed over,
      // which leaves "Box<ui::Text>".
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

} // namespace framework
