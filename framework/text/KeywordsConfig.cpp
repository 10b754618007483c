/*
 * Loads two keyword catalogues from JSON resources and keeps each in its own process-wide slot.
 * Config goes through Cached, which loads only while the slot is empty, and FromJson checks the
 * shape and builds the result. One malformed category rejects the whole catalogue.
 */
#include "framework/text/KeywordsConfig.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace framework {
namespace {
using nlohmann::json;

[[nodiscard]] bool ReadCategory(const json& entry, KeywordCategory& out) {
  if (!entry.is_object()) return false;
  // A missing member keeps its default, but one of the wrong type fails the entry: {} is accepted,
  // {"name": 5} is not.
  if (auto it = entry.find("name"); it != entry.end()) {
    if (!it->is_string()) return false;
    out.name = it->get<std::string>();
  }
  if (auto it = entry.find("expanded"); it != entry.end()) {
    if (!it->is_boolean()) return false;
    out.expanded = it->get<bool>();
  }
  if (auto it = entry.find("keywords"); it != entry.end()) {
    if (!it->is_array()) return false;
    for (const json& keyword : *it) {
      if (!keyword.is_string()) return false;
      out.keywords.push_back(keyword.get<std::string>());
    }
  }
  return true;
}

std::shared_ptr<const KeywordsConfig> Load(std::string_view path) {
  std::optional<json> root = engine::Resources::LoadJson(path);
  if (!root) {
    engine::Log::Error("Keyword catalogue not found: " + std::string(path));
    return nullptr;
  }
  return KeywordsConfig::FromJson(*root, path);
}

// Kept once loaded; a miss is not kept, so a later call looks again.
std::shared_ptr<const KeywordsConfig>& Slot(std::string_view path) {
  static std::shared_ptr<const KeywordsConfig> keywords;
  static std::shared_ptr<const KeywordsConfig> localizationKeys;
  // Every path but the one of Keywords shares the second slot, so a further catalogue would need a
  // slot of its own here.
  return path == Keywords::ConfigPath ? keywords : localizationKeys;
}

std::shared_ptr<const KeywordsConfig> Cached(std::string_view path) {
  std::shared_ptr<const KeywordsConfig>& slot = Slot(path);
  if (!slot) slot = Load(path);
  return slot;
}
} // namespace

std::shared_ptr<const KeywordsConfig> KeywordsConfig::FromJson(const json& root, std::string_view source) {
  auto config = std::make_shared<KeywordsConfig>();
  bool ok = root.is_object();
  auto categories = ok ? root.find("keyWordCategories") : root.end();
  // The order of these tests matters, as the end iterator must not be dereferenced.
  ok = ok && categories != root.end() && categories->is_array();
  for (std::size_t i = 0; ok && i < categories->size(); ++i) {
    KeywordCategory category;
    ok = ReadCategory((*categories)[i], category);
    // A failed entry is added as well, but the loop then stops and the partial catalogue is
    // dropped below.
    config->keyWordCategories.push_back(std::move(category));
  }
  if (!ok) {
    engine::Log::Error("Not a keyword catalogue: " + std::string(source));
    return nullptr;
  }
  return config;
}

std::shared_ptr<const KeywordsConfig> Keywords::Config() { return Cached(ConfigPath); }
// Callers that still hold the catalogue keep it alive; the next Config call loads a new one.
void Keywords::ResetForTests() { Slot(ConfigPath).reset(); }

std::shared_ptr<const KeywordsConfig> LocalizationKeys::Config() { return Cached(ConfigPath); }
void LocalizationKeys::ResetForTests() { Slot(ConfigPath).reset(); }

} // namespace framework
