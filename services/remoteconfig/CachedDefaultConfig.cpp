/*
 * Stores defaults in the engine preferences and remembers their keys by type, so that Export can
 * read each with the matching getter. The id lists hold no values: Export returns what the
 * preferences hold at that moment, including values FirebaseConfigProvider has written back since.
 */
#include "services/remoteconfig/CachedDefaultConfig.h"

#include "engine/storage/Preferences.h"

namespace services {

using engine::Preferences;

CachedDefaultConfig& CachedDefaultConfig::SetInt(std::string_view id, int value) {
  // Not checked for duplicates: setting a key twice lists it twice.
  intIds_.emplace_back(id);
  Preferences::SetInt(id, value);
  return *this;
}

CachedDefaultConfig& CachedDefaultConfig::SetFloat(std::string_view id, float value) {
  floatIds_.emplace_back(id);
  Preferences::SetFloat(id, value);
  return *this;
}

CachedDefaultConfig& CachedDefaultConfig::SetString(std::string_view id, std::string_view value) {
  stringIds_.emplace_back(id);
  Preferences::SetString(id, value);
  return *this;
}

CachedDefaultConfig& CachedDefaultConfig::SetBool(std::string_view id, bool value) {
  boolIds_.emplace_back(id);
  Preferences::SetInt(id, value ? 1 : 0);
  return *this;
}

std::map<std::string, DefaultValue> CachedDefaultConfig::Export() const {
  // Keyed by id, so repeats collapse; a key listed under two types keeps the later loop's value,
  // such as bool over int.
  std::map<std::string, DefaultValue> values;
  for (const auto& id : intIds_)
    values[id] = Preferences::GetInt(id, 0);
  for (const auto& id : floatIds_)
    values[id] = Preferences::GetFloat(id, 0.0f);
  for (const auto& id : stringIds_)
    values[id] = Preferences::GetString(id, "");
  // Any int other than 1 reads as false.
  for (const auto& id : boolIds_)
    values[id] = Preferences::GetInt(id, 0) == 1;
  return values;
}

} // namespace services
