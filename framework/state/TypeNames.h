#pragma once

#include <string>
#include <typeindex>

namespace framework {

// Readable names for log and error texts. The full name keeps the namespaces
// ("game::WalkState"); the short one drops them ("WalkState"), template arguments kept.
std::string FullTypeName(std::type_index type);
std::string ShortTypeName(std::type_index type);

} // namespace framework
