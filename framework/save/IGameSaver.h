#pragma once

#include <string>

#include "framework/save/ISaveRoot.h"

namespace framework {

// The writer of one save-file version.
class IGameSaver {
public:
  virtual ~IGameSaver() = default;
  virtual int SaveFileVersion() const = 0;
  // Builds a root from the context through the save strategies and writes it.
  [[nodiscard]] virtual bool Save(const std::string& fileName) = 0;
  // Writes the given root as it is.
  [[nodiscard]] virtual bool Save(const ISaveRoot& root, const std::string& fileName) = 0;
};

} // namespace framework
