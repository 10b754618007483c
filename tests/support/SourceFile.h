#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace testsupport {

// A path in the source tree (tests run with KELVRA_SOURCE_DIR set; else the working folder
// is the tree's root).
inline std::filesystem::path SourcePath(const std::string& relative) {
  const char* dir = std::getenv("KELVRA_SOURCE_DIR");
  return (dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path()) / relative;
}

// The text of a file of the source tree; empty when the file is missing.
inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(SourcePath(relative), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every byte of a file; empty when it is missing.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game tests' small game-data sheet, as JSON text.
inline std::string ReadGameData() { return ReadSourceFile("tests/game/fixtures/GameData.json"); }

} // namespace testsupport
