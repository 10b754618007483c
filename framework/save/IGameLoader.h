#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "framework/save/ISaveRoot.h"

namespace framework {

// The reader of one save-file version.
class IGameLoader {
public:
  virtual ~IGameLoader() = default;
  virtual int SaveFileVersion() const = 0;
  // Reads the file (a fresh root when there is none) and runs the load strategies on it.
  [[nodiscard]] virtual bool Load(const std::string& fileName) = 0;
  // Reads a root from already decrypted text; runs the strategies when asked.
  [[nodiscard]] virtual bool LoadFromRaw(std::string_view rawText, std::unique_ptr<ISaveRoot>& root,
                                         bool useLoadStrategy) = 0;
  // The file's decrypted text, empty when it cannot be read. Clear text: never log it.
  virtual std::string GetRawFileText(const std::string& fileName) = 0;
  virtual engine::SaveFileSettings SaveGameSettings() const = 0;
  // Whether the file decodes whole into this version's root (integrity tag, JSON, record
  // shape and ranges), without touching the context.
  virtual engine::StorageStatus Verify(const std::string& fileName) = 0;
};

} // namespace framework
