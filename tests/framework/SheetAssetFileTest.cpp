/*
 * Mounts JSON text under resource paths and checks how RSDAssetFile turns an entry of an index
 * into a sheet asset. Describe reads the entry and passes back the path of its data, while Load
 * also needs that data to be present. A bad entry gives null and an error in the log that names
 * the cause. Mounts are static, so they have to be removed after a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "framework/data/RSDAssetFile.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using framework::RSDAssetFile;

class SheetAssetFileTest : public ::testing::Test {
protected:
  void TearDown() override { Resources::UnmountAll(); }
};

TEST_F(SheetAssetFileTest, DescribedAssetsLoadAndBadDescriptionsAreLogged) {
  ASSERT_TRUE(Resources::Mount("Mem/Index.json", R"({
    "Good": {"data": "Mem/Good", "idLookupFileName": "GoodIds",
             "sheets": [{"SheetName": "Rows", "TargetClass": "framework::LocalizationData", "MajorDimension": "Columns"}]},
    "NoData": {"data": "Mem/Absent", "sheets": []},
    "BadDimension": {"data": "Mem/Good", "sheets": [{"SheetName": "Rows", "MajorDimension": "Diagonal"}]},
    "NoSheets": {"data": "Mem/Good"}})"));
  // Mounted with the .json ending but named without it, both in the index entries and in the calls
  // below.
  ASSERT_TRUE(Resources::Mount("Mem/Good.json", R"({"Rows": []})"));

  std::string dataPath;
  auto described = RSDAssetFile::Describe("Mem/Index", "Good", &dataPath);
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(dataPath, "Mem/Good");
  EXPECT_EQ(described->IdLookupFileName(), "GoodIds");
  ASSERT_EQ(described->SheetDescriptions().size(), 1u);
  EXPECT_EQ(described->SheetDescriptions()[0].MajorDimension(), framework::Dimension::Columns);
  EXPECT_NE(RSDAssetFile::Load("Mem/Index", "Good"), nullptr);

  struct Case {
    const char* index;
    const char* name;
    const char* expected;
  };
  // The entries fail for one cause apiece. NoData has a valid, empty sheet list and lacks the
  // data, while BadDimension and NoSheets point at data that exists and have a faulty description.
  const Case cases[] = {{"Mem/Index", "Missing", "not described"},
                        {"Mem/Index", "NoData", "no sheet data at Mem/Absent"},
                        {"Mem/Index", "BadDimension", "unknown MajorDimension Diagonal"},
                        {"Mem/Index", "NoSheets", "\"sheets\" is not a list"},
                        {"Mem/Nowhere", "Good", "the index is missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(RSDAssetFile::Load(c.index, c.name), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected));
  }
}

} // namespace
