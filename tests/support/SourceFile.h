#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// The text of a file of the source tree (tests run with KELVRA_SOURCE_DIR set; else the
// working folder is the tree's root). Empty when the file is missing.
inline std::string ReadSourceFile(const std::string& relative) {
  const char* dir = std::getenv("KELVRA_SOURCE_DIR");
  std::ifstream in(std::string(dir && *dir ? dir : ".") + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game tests' small game-data sheet, as JSON text.
inline std::string ReadGameData() { return ReadSourceFile("tests/game/fixtures/GameData.json"); }

} // namespace testsupport
