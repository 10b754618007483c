/*
 * Splits a key at its last slash: "Stats/Base/Hp" gives the name "Hp" and the category
 * "Stats/Base".
 */
#include "framework/text/Keyword.h"

namespace framework {

std::string Keyword::ToString() const {
  const std::size_t slash = _key.rfind('/');
  return slash == std::string::npos ? _key : _key.substr(slash + 1);
}

std::string Keyword::category() const {
  const std::size_t slash = _key.rfind('/');
  return slash == std::string::npos ? std::string() : _key.substr(0, slash);
}

} // namespace framework
