#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

// A text setting of an SDK: the environment variable when it is set and not empty, else the
// key of the settings file in the data folder (Storage::SettingsFileName) when it holds a
// non-empty text, else nothing. The value is never logged: some settings are keys.
std::optional<std::string> ReadSdkSetting(std::string_view variable, std::string_view setting);

} // namespace engine::sdk
