#pragma once

#include <string>
#include <utility>

namespace framework {

// A picked id with its category path: "Stats/Hp" is the name Hp in the category Stats.
class Keyword {
public:
  Keyword() = default;
  Keyword(std::string key) : _key(std::move(key)) {}
  Keyword(const char* key) : _key(key ? key : "") {}

  // The name: the part after the last slash, or the whole key without one.
  std::string ToString() const;
  // The part before the last slash; empty without one.
  std::string category() const;
  const std::string& fullPath() const { return _key; }

  bool operator==(const Keyword& other) const = default;

private:
  std::string _key;
};

// A keyword naming a localization id.
class LocalizationKey : public Keyword {
public:
  using Keyword::Keyword;
};

} // namespace framework
