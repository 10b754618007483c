#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace framework {

// A scene named by its engine name, path and build index; -1 is not in the build.
struct SceneReference {
  std::string m_Name;
  std::string m_Path;
  std::int32_t m_BuildIndex = -1;

  const std::string& name() const { return m_Name; }
  void name(std::string value) { m_Name = std::move(value); }
  const std::string& path() const { return m_Path; }
  void path(std::string value) { m_Path = std::move(value); }
  std::int32_t buildIndex() const { return m_BuildIndex; }
  void buildIndex(std::int32_t value) { m_BuildIndex = value; }
  bool isInBuild() const { return m_BuildIndex >= 0; }
};

} // namespace framework
