/*
 * Looks a setting up in the environment first and in the JSON settings file second, reading the
 * file anew on each lookup that gets that far.
 */
#include "engine/sdk/ads/SdkSetting.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {

std::optional<std::string> ReadSdkSetting(std::string_view variable, std::string_view setting) {
  if (!variable.empty()) {
    // getenv needs a terminated string, which a string_view does not promise. A variable that is
    // set but empty counts as unset and falls through to the file.
    if (const char* env = std::getenv(std::string(variable).c_str()); env && *env) return std::string(env);
  }
  if (setting.empty()) return std::nullopt;
  const auto path = Storage::DataDir() / Storage::SettingsFileName;
  if (!FileIO::Exists(path)) return std::nullopt;
  std::string text;
  if (!FileIO::ReadAll(path, text).Ok()) return std::nullopt;
  // No exceptions: a parse error's text would quote the file.
  auto settings = nlohmann::json::parse(text, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    Log::Warning("The settings file " + path.string() + " is not a JSON object; its settings are ignored");
    return std::nullopt;
  }
  auto it = settings.find(setting);
  if (it == settings.end()) return std::nullopt;
  // The message names the setting but not its value.
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    Log::Warning("The setting " + std::string(setting) + " must be a non-empty text; it is ignored");
    return std::nullopt;
  }
  return it->get<std::string>();
}

} // namespace engine::sdk
