#pragma once

// The shipped game-data sheet cut off part way through, as a file truncated on disk would be,
// read in place of the real one while this lives.

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "support/SourceFile.h"

namespace testsupport {

class CutGameData {
public:
  static constexpr const char* Path = "Data/GameData.json";

  explicit CutGameData(std::size_t keep = 700) {
    const std::string whole = ReadSourceFile(std::string("assets/") + Path);
    EXPECT_GT(whole.size(), keep) << "the shipped sheet is longer than the cut";
    EXPECT_TRUE(engine::Resources::Mount(Path, whole.substr(0, keep)));
  }
  ~CutGameData() { engine::Resources::Unmount(Path); }
  CutGameData(const CutGameData&) = delete;
  CutGameData& operator=(const CutGameData&) = delete;
};

} // namespace testsupport
