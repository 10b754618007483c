#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace framework {

struct KeywordCategory {
  std::string name;
  // Whether the authoring tool shows it unfolded.
  bool expanded = false;
  std::vector<std::string> keywords;
};

// A catalogue of the ids the authoring tools offer for picking, by category. As JSON:
//   {"keyWordCategories": [{"name": "Stats", "expanded": false, "keywords": ["Hp", "Atk"]}]}
// A category may leave out any of its members.
struct KeywordsConfig {
  std::vector<KeywordCategory> keyWordCategories;

  // Null, logged with `source`, when the JSON is not such a catalogue.
  static std::shared_ptr<const KeywordsConfig> FromJson(const nlohmann::json& json, std::string_view source);
};

// The shipped catalogues, loaded on first use and kept. A missing or broken resource gives
// null, and the next call tries again.
class Keywords {
public:
  static constexpr std::string_view ConfigPath = "Config/KeywordsConfig";
  static std::shared_ptr<const KeywordsConfig> Config();
  static void ResetForTests();
};

class LocalizationKeys {
public:
  static constexpr std::string_view ConfigPath = "Config/LocalizationKeysConfig";
  static std::shared_ptr<const KeywordsConfig> Config();
  static void ResetForTests();
};

} // namespace framework
