/*
 * Takes sheet JSON through the whole path from text to typed records and back out through lookups.
 * Row types are first entered in the static RSDTypeRegistry, then sheet descriptions tie sheet
 * names to those types, and Init parses the cached text with a serializer whose converter turns
 * cells into member values. Lookups before Init find nothing. Later tests cover malformed text,
 * the two converters, and pulling new text through a static fetcher that the tests replace.
 */
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/data/IRowData.h"
#include "framework/data/RSDAsset.h"
#include "framework/data/RSDConverter.h"
#include "framework/data/RSDFetchRequest.h"
#include "framework/data/RSDSerializer.h"
#include "framework/data/RSDTypeRegistry.h"
#include "support/SourceFile.h"

namespace framework {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// NONE is the zero value, so it is also what a cell with an unknown name turns into.
enum class Cost { NONE = 0, COIN = 1, GEM = 2 };

class SkinRow : public IRowData {
public:
  const std::string& Id() const override { return id; }
  std::string id;
  // The starting values here and below differ from the types' own defaults, so the tests can tell
  // a missing key, which leaves "unnamed" or 10, from an empty cell, which gives "" or 0.
  std::string Name = "unnamed";
  int Price = 10;
  float Scale = 1;
  // Filled from the column "Cost": the key comes from the registration below, not from the
  // member's name.
  Cost Kind = Cost::NONE;
  std::vector<std::string> Tags;
  std::vector<int> Levels;
  bool Locked = false;
};

class PetRow : public IRowData {
public:
  const std::string& Id() const override { return id; }
  std::string id;
  std::string Name;
  double Speed = 1;
};

// Registered and described, but without a sheet in the fixture's JSON. It also has no id and does
// not derive from IRowData, which registration accepts.
struct GhostRow {
  std::string Name;
};

// Declares its field before its property; the reader still visits the property first.
struct OrderRow {
  std::string fieldId;
  std::string propertyId;
};

// Neither registered nor named by a description, for lookups by a type the asset has never heard
// of.
struct Unlisted {};

// Runs again for each test while the registry is static, so registering a name a second time has
// to be accepted.
void RegisterFixtureTypes() {
  RSDTypeRegistry::RegisterEnum<Cost>("test::Cost", {{"NONE", Cost::NONE}, {"COIN", Cost::COIN}, {"GEM", Cost::GEM}});
  RSDTypeRegistry::Register(RSDRecordType<SkinRow>("test::SkinRow")
                                .Property("Id", &SkinRow::id)
                                .Property("Name", &SkinRow::Name)
                                .Field("Price", &SkinRow::Price)
                                .Field("Scale", &SkinRow::Scale)
                                .Field("Cost", &SkinRow::Kind)
                                .Field("Tags", &SkinRow::Tags)
                                .Field("Levels", &SkinRow::Levels)
                                .Field("Locked", &SkinRow::Locked));
  RSDTypeRegistry::Register(RSDRecordType<PetRow>("test::PetRow")
                                .Property("ID", &PetRow::id)
                                .Field("Name", &PetRow::Name)
                                .Field("Speed", &PetRow::Speed));
  RSDTypeRegistry::Register(RSDRecordType<GhostRow>("test::GhostRow").Field("Name", &GhostRow::Name));
  RSDTypeRegistry::Register(
      RSDRecordType<OrderRow>("test::OrderRow").Field("Id", &OrderRow::fieldId).Property("ID", &OrderRow::propertyId));
}

std::string ReadFixture(const std::string& name) {
  return testsupport::ReadSourceFile("tests/framework/fixtures/" + name);
}

std::vector<std::string> IdsOf(const RSDAsset::Rows<SkinRow>& rows) {
  // Reads the ids held by the records, which can differ from the keys they are filed under: a row
  // without an id shows up here as an empty string.
  std::vector<std::string> ids;
  for (const auto& row : rows)
    ids.push_back(row->Id());
  return ids;
}

class SheetTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterFixtureTypes();
    // The first two are in order, with Pet read by columns and the others by the default, rows.
    // Ghost has a known type but no JSON, Bad names an unregistered type, and SkinCopy uses Skin's
    // type a second time.
    asset.SetSheetDescriptions({{"Skin", "test::SkinRow"},
                                {"Pet", "test::PetRow", Dimension::Columns},
                                {"Ghost", "test::GhostRow"},
                                {"Bad", "test::Nowhere"},
                                {"SkinCopy", "test::SkinRow"}});
    asset.SetCachedJsonData(ReadFixture("SheetFixture.json"));
    // Empty text would make Init fail without an error in the log, so a fixture that cannot be
    // read is reported here, before the test body runs.
    ASSERT_FALSE(asset.CachedJsonData().empty()) << "fixture sheet not found";
  }

  RSDAsset asset;
};

// ---- Parsing the fixture sheet ----

TEST_F(SheetTest, InitParsesTheStoredJsonAndReportsWhatItMet) {
  LogCapture log;
  // Called without a serializer, so the asset makes the default one and says so at Info level. The
  // unknown type and the duplicated id are logged as errors but do not make Init fail.
  ASSERT_TRUE(asset.Init());
  EXPECT_TRUE(asset.HasData());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "default serializer"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error    Bad test::Nowhere"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplicated Id. Sheet Skin has already contained id 5"));
}

TEST_F(SheetTest, RowsComeInSheetOrderAndTheFirstOfADuplicatedIdStays) {
  ASSERT_TRUE(asset.Init());
  auto skins = asset.GetSheet<SkinRow>();
  // The row without an id is the fourth one kept, yet its key below is "4" and not "3". Positions
  // are counted in the JSON array, where dropped rows still take up a place.
  EXPECT_THAT(IdsOf(skins), ElementsAre("red", "blue", "5", "", "odd"));
  EXPECT_EQ(asset.GetFromSheet<SkinRow>("5")->Name, "first five");
  // A row with an empty id is filed under its position in the array; the record keeps its id.
  EXPECT_EQ(asset.GetFromSheet<SkinRow>("4")->Name, "no id");
}

TEST_F(SheetTest, CellsConvertToTheirMembers) {
  ASSERT_TRUE(asset.Init());
  auto red = asset.GetFromSheet<SkinRow>("red");
  auto blue = asset.GetFromSheet<SkinRow>("blue");
  auto five = asset.GetFromSheet<SkinRow>("5");
  auto noId = asset.GetFromSheet<SkinRow>("4");
  auto odd = asset.GetFromSheet<SkinRow>("odd");
  // The checks below dereference all five, so a failed lookup has to end the test here.
  ASSERT_TRUE(red && blue && five && noId && odd);

  // Lists lose their blanks and split at commas; an empty item is the element's default.
  EXPECT_THAT(red->Tags, ElementsAre("a", "b", "c"));
  EXPECT_THAT(red->Levels, ElementsAre(1, 0, 3));
  EXPECT_EQ(red->Price, 120);
  EXPECT_EQ(red->Scale, 1.5f);
  EXPECT_TRUE(red->Locked);

  // Enumerations by member name in any letter case; unknown names give the zero value.
  EXPECT_EQ(red->Kind, Cost::COIN);
  EXPECT_EQ(blue->Kind, Cost::GEM);
  // Two rows hold the same member, since differences in letter case lead to the same value.
  EXPECT_EQ(five->Kind, Cost::GEM);
  EXPECT_EQ(noId->Kind, Cost::NONE);

  // An empty cell gives the type's default; a missing key keeps the constructor's value.
  EXPECT_EQ(blue->Name, "");
  EXPECT_EQ(blue->Price, 0);
  EXPECT_THAT(blue->Tags, IsEmpty());
  // The same 1.0 the member starts with, so this row's scale was left as constructed, whereas an
  // empty cell would have set it to 0.
  EXPECT_EQ(five->Scale, 1.0f);
  EXPECT_FALSE(five->Locked);

  // JSON numbers and booleans are read through their text.
  EXPECT_EQ(blue->Scale, 0.1f);
  EXPECT_TRUE(blue->Locked);
  EXPECT_EQ(five->Price, 3);
  EXPECT_THAT(five->Levels, ElementsAre(7));

  // Numbers must fill the cell; "." is the only decimal point; booleans are true or false.
  EXPECT_EQ(noId->Price, 42);
  EXPECT_EQ(noId->Scale, 0.0f);
  EXPECT_FALSE(noId->Locked);
  EXPECT_EQ(odd->Price, 0);
  EXPECT_EQ(odd->Scale, 0.0f);
  EXPECT_THAT(odd->Levels, ElementsAre(0, 2));
}

TEST_F(SheetTest, TheIdMemberIsFoundIgnoringCaseButItsKeyMustMatchExactly) {
  ASSERT_TRUE(asset.Init());
  auto pets = asset.GetSheet<PetRow>();
  ASSERT_EQ(pets.size(), 3u);
  // Member "ID" reads key "ID" only: key "id" fills nothing, so the row takes its position.
  EXPECT_EQ(pets[0]->Id(), "dog");
  // The record keeps its empty id even though the asset files it under "1", its position, as the
  // next line shows.
  EXPECT_EQ(pets[1]->Id(), "");
  EXPECT_EQ(asset.GetFromSheet<PetRow>("1")->Name, "Cat");
  EXPECT_EQ(asset.GetFromSheet<PetRow>("2")->Name, "Bird");
  EXPECT_EQ(pets[0]->Speed, 2.25);
  EXPECT_EQ(pets[1]->Speed, 1.0);
  EXPECT_EQ(pets[2]->Speed, -1.0);
}

// Both "ID" and "Id" match the row id when case is ignored, so both members supply it and the
// later one wins. The property sets "from-property" first, then the field replaces it with
// "from-field", and the row is filed under that. Each member still keeps its own cell.
TEST_F(SheetTest, PropertiesAreReadBeforeFieldsSoTheFieldSetsTheRowIdLast) {
  RSDAsset order;
  order.SetSheetDescriptions({{"Order", "test::OrderRow"}});
  order.SetCachedJsonData(std::string(R"({"Order": [{"ID": "from-property", "Id": "from-field"}]})"));
  ASSERT_TRUE(order.Init());
  auto row = order.GetFromSheet<OrderRow>("from-field");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->propertyId, "from-property");
}

TEST_F(SheetTest, FieldNamesAreTheLastRowsKeysWithoutTheFirst) {
  ASSERT_TRUE(asset.Init());
  // The other rows have no say: "red" fills Tags, Cost and Locked, but the last row lacks those
  // keys and so they are missing here.
  EXPECT_THAT(asset.GetFieldNames<SkinRow>(), ElementsAre("Name", "Price", "Scale", "Levels"));
  EXPECT_THAT(asset.GetFieldNames<PetRow>(), ElementsAre("Speed"));
  EXPECT_THAT(asset.GetFieldNames<Unlisted>(), IsEmpty());
}

TEST_F(SheetTest, RecordsAreSharedNotCopied) {
  ASSERT_TRUE(asset.Init());
  auto first = asset.GetSheet<SkinRow>();
  // Asking by type and asking by sheet name lead to the same stored rows, so the addresses must
  // match. A change made through one result is therefore visible through the other.
  auto second = asset.GetSheet<SkinRow>("Skin");
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i].get(), second[i].get());
}

// ---- Lookups ----

TEST_F(SheetTest, SheetLookupsLogAndAnswerEmpty) {
  ASSERT_TRUE(asset.Init());
  struct Case {
    const char* name;
    // Kept as a function so the lookup runs inside the loop, while that case's LogCapture is
    // listening.
    std::function<std::size_t()> rows;
    LogLevel level;
    const char* log;
  };
  const Case cases[] = {
      {"descriptor without a JSON sheet", [&] { return asset.GetSheet<GhostRow>().size(); }, LogLevel::Error,
       "[RSDAsset] GetSheet : Cannot to find 'Ghost' in cached data ..."},
      {"type no descriptor names", [&] { return asset.GetSheet<Unlisted>().size(); }, LogLevel::Error,
       "[RSDAsset] GetSheet : no type '"},
      {"JSON sheet without a descriptor", [&] { return asset.GetSheet<SkinRow>("NoDescriptor").size(); },
       LogLevel::Error, "[RSDAsset] GetSheet : Cannot to find 'NoDescriptor' in cached data ..."},
      {"rows of another type", [&] { return asset.GetSheet<SkinRow>("Pet").size(); }, LogLevel::Error,
       "are 'test::PetRow', not 'test::SkinRow'"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(c.rows(), 0u) << c.name;
    EXPECT_TRUE(log.Contains(c.level, c.log)) << c.name;
  }
}

TEST_F(SheetTest, RowLookupsLogAndAnswerNull) {
  ASSERT_TRUE(asset.Init());
  struct Case {
    const char* name;
    std::function<bool()> found;
    const char* log; // nullptr: nothing logged
  };
  // With two arguments the first is the sheet and the second the id. With one argument the sheet
  // follows from the row type, and the message then ends in that type's registered name.
  const Case cases[] = {
      {"missing id", [&] { return bool(asset.GetFromSheet<SkinRow>("zzz")); },
       "[RSDAsset] GetFromSheet : Cannot to find 'zzz' in 'sheet' ...test::SkinRow"},
      {"missing sheet of the type", [&] { return bool(asset.GetFromSheet<GhostRow>("x")); },
       "[RSDAsset] GetFromSheet : Cannot to find 'Ghost' in cached data ...test::GhostRow"},
      {"named sheet missing", [&] { return bool(asset.GetFromSheet<SkinRow>("Nope", "red")); },
       "[RSDAsset] GetFromSheet : Cannot to find 'Nope' in cached data ..."},
      {"named sheet, missing id", [&] { return bool(asset.GetFromSheet<PetRow>("Pet", "zzz")); },
       "[RSDAsset] GetFromSheet : Cannot to find 'zzz' in 'sheet' ..."},
      {"named sheet of another type", [&] { return bool(asset.GetFromSheet<SkinRow>("Pet", "dog")); },
       "not 'test::SkinRow'"},
      {"type no descriptor names", [&] { return bool(asset.GetFromSheet<Unlisted>("x")); }, nullptr},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(c.found()) << c.name;
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log)) << c.name;
    } else {
      // For a type no description names, this lookup stays silent, while GetSheet logs an error
      // for the same type.
      EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
  }
  EXPECT_EQ(asset.GetFromSheet<PetRow>("Pet", "dog")->Name, "Dog");
  EXPECT_EQ(asset.GetFromSheet<SkinRow>("SkinCopy", "copy")->Name, "Copy");
}

TEST_F(SheetTest, RowByIndexIsInsideTheSheetOnly) {
  ASSERT_TRUE(asset.Init());
  // An index counts the rows that were kept, so the number 4 is the fifth row, "odd". The text "4"
  // is an id and finds the row filed under that position instead. Indexes just outside, -1 and 5,
  // give null.
  const struct {
    int index;
    const char* id;
  } cases[] = {{-1, nullptr}, {0, "red"}, {4, "odd"}, {5, nullptr}};
  for (const auto& c : cases) {
    auto row = asset.GetFromSheet<SkinRow>(c.index);
    if (c.id) {
      ASSERT_TRUE(row) << c.index;
      EXPECT_EQ(row->Id(), c.id);
    } else {
      EXPECT_FALSE(row) << c.index;
    }
  }
}

TEST_F(SheetTest, TwoDescriptorsOfOneTypeTheFirstServesTheTypeTheSecondItsName) {
  ASSERT_TRUE(asset.Init());
  // The type alone leads to the first description that names it, so the single row of SkinCopy can
  // be reached by sheet name only.
  EXPECT_EQ(asset.GetSheet<SkinRow>().size(), 5u);
  EXPECT_EQ(asset.GetSheet<SkinRow>("SkinCopy").size(), 1u);
  LogCapture log;
  // The result has one slot per description, in their order. Sheets that cannot be served leave an
  // empty slot, so a slot's index still matches its description.
  auto all = asset.GetAllSheets<SkinRow>();
  std::vector<std::size_t> sizes;
  for (const auto& sheet : all)
    sizes.push_back(sheet.size());
  // Skin, Pet (other type), Ghost (no JSON), Bad (no JSON), SkinCopy.
  EXPECT_THAT(sizes, ElementsAre(5u, 0u, 0u, 0u, 1u));
}

TEST_F(SheetTest, BeforeAnyParseLookupsAreQuietlyEmpty) {
  LogCapture log;
  // The JSON text is already stored by SetUp, but nothing has been parsed yet. Lookups in that
  // state answer empty without logging, unlike a missing sheet after Init.
  EXPECT_THAT(asset.GetSheet<SkinRow>(), IsEmpty());
  EXPECT_FALSE(asset.GetFromSheet<SkinRow>("red"));
  EXPECT_FALSE(asset.GetFromSheet<SkinRow>("Skin", "red"));
  EXPECT_TRUE(log.Lines().empty());
  // Without Init there is no serializer to parse with.
  EXPECT_FALSE(asset.DeserializeData(asset.CachedJsonData()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[RSDAsset] DeserializeData : _serialized is null"));
}

// ---- Malformed input ----

TEST(SheetMalformedTest, BadShapesAreLoggedAndNeverCrash) {
  RegisterFixtureTypes();
  struct Case {
    const char* name;
    const char* json;
    // Expected both as the result of Init and from HasData. It stays true when the text is a valid
    // object with faulty parts.
    bool parsed;
    const char* error; // nullptr: no error expected
    // Ids or positions the surviving rows must be found under, with no others left over. The
    // numeric ids 7 and 7.0 both read as "7", so three rows give the two keys "7" and "8".
    std::vector<std::string> keys;
  };
  // How much is lost depends on where the fault lies. Broken text or a wrong top level fails the
  // whole parse, a wrong sheet gives no rows, a row that is no object is skipped, and a cell
  // holding a list or object costs that cell while its row stays.
  const Case cases[] = {
      {"empty text", "", false, nullptr, {}},
      {"not JSON", R"({"Skin": [)", false, "is not valid JSON", {}},
      {"top level array", "[1, 2]", false, "must be a JSON object of sheets, not array", {}},
      {"top level text", R"("Skin")", false, "must be a JSON object of sheets, not string", {}},
      {"sheet not an array", R"({"Skin": {"Id": "a"}})", true, "sheet 'Skin' must be an array of rows, not object", {}},
      {"row not an object",
       R"({"Skin": [1, {"Id": "a"}, "b"]})",
       true,
       "row 0 of sheet 'Skin' must be an object",
       {"a"}},
      {"cell holding an array",
       R"({"Skin": [{"Id": "a", "Tags": ["x"]}]})",
       true,
       "cell 'Tags' of row 0 in sheet 'Skin' holds array",
       {"a"}},
      {"cell holding an object", R"({"Skin": [{"Id": {"v": 1}}]})", true, "cell 'Id' of row 0", {"0"}},
      {"null id", R"({"Skin": [{"Id": null, "Name": "n"}]})", true, nullptr, {"0"}},
      {"numeric ids", R"({"Skin": [{"Id": 7}, {"Id": 7.0}, {"Id": 8}]})", true, "already contained id 7", {"7", "8"}},
      // A repeated key takes the later value, as a parsed document does.
      {"repeated sheet", R"({"Skin": [{"Id": "a"}], "Skin": [{"Id": "b"}, {"Id": "c"}]})", true, nullptr, {"b", "c"}},
      {"repeated sheet, the later one bad", R"({"Skin": [{"Id": "a"}], "Skin": 3})", true, "not number", {}},
      {"repeated cell", R"({"Skin": [{"Id": "a", "Name": "n", "Id": "b"}]})", true, nullptr, {"b"}},
      {"unknown sheets of any shape are passed over",
       R"({"Other": [[1, {"x": [2]}], 3], "More": {"Skin": [{"Id": "z"}]}, "Skin": [{"Id": "a"}]})",
       true,
       nullptr,
       {"a"}},
      {"deep cell",
       R"({"Skin": [{"Id": "a", "Tags": [[{"Id": "x"}], {"y": []}]}, {"Id": "b"}]})",
       true,
       "cell 'Tags' of row 0 in sheet 'Skin' holds array",
       {"a", "b"}},
      {"bad text after good sheets", R"({"Skin": [{"Id": "a"}]} x)", false, "is not valid JSON", {}},
  };
  for (const auto& c : cases) {
    RSDAsset asset;
    asset.SetSheetDescriptions({{"Skin", "test::SkinRow"}});
    asset.SetCachedJsonData(std::string(c.json));
    LogCapture log;
    EXPECT_EQ(asset.Init(), c.parsed) << c.name;
    // Text that breaks off after a good sheet must leave no data at all, so rows read before the
    // error may not show up in the asset.
    EXPECT_EQ(asset.HasData(), c.parsed) << c.name;
    if (c.error) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    } else {
      // Entries at other levels are allowed here, since Init writes an Info line about the default
      // serializer.
      EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.name;
    }
    if (!asset.HasData()) continue;
    // Comparing the count as well catches rows that were kept under a key the case does not list.
    EXPECT_EQ(asset.GetSheet<SkinRow>().size(), c.keys.size()) << c.name;
    for (const auto& key : c.keys)
      EXPECT_TRUE(asset.GetFromSheet<SkinRow>(key)) << c.name << " " << key;
  }
}

TEST(SheetMalformedTest, TextThatDoesNotParseKeepsTheRowsOfTheLastGoodParse) {
  RegisterFixtureTypes();
  RSDAsset asset;
  asset.SetSheetDescriptions({{"Skin", "test::SkinRow"}});
  asset.SetCachedJsonData(std::string(R"({"Skin": [{"Id": "a"}]})"));
  // Needed before the direct DeserializeData calls below, as Init supplies the serializer they
  // parse with.
  ASSERT_TRUE(asset.Init());
  LogCapture log;
  // The failed parse may not touch the stored rows, so "a" is still there afterwards.
  EXPECT_FALSE(asset.DeserializeData("<html>502</html>"));
  EXPECT_THAT(IdsOf(asset.GetSheet<SkinRow>()), ElementsAre("a"));
  // A good parse replaces the rows instead of adding to them: "b" remains and "a" is gone.
  EXPECT_TRUE(asset.DeserializeData(R"({"Skin": [{"Id": "b"}]})"));
  EXPECT_THAT(IdsOf(asset.GetSheet<SkinRow>()), ElementsAre("b"));
}

// ---- Converters ----

struct Opaque {};
// Never given to RegisterEnum, so the converters have no member names to look up.
enum class Unregistered { A };

TEST(SheetConverterTest, DefaultAndAotConvertersAgreeOnEverythingButTheirExtras) {
  RegisterFixtureTypes();
  RSDConverterDefault standard;
  RSDConverterAOT aot;
  using detail::RSDTypeOf;
  struct Case {
    const char* name;
    std::shared_ptr<const RSDMemberType> type;
    const char* text;
    // An empty RSDValue means the text gave no value. Otherwise signed integers are held as int64,
    // unsigned ones as uint64 and both float types as double, whatever the size of the member.
    RSDValue standard;
    RSDValue aot;
  };
  // Integers are checked against the range of the member's own type: "40000" is too large for a
  // signed 16-bit number, whose limit is 32767, but fits an unsigned one. In a list, a bad item
  // becomes an empty value and keeps its place, as "1.5, x" shows.
  const std::vector<Case> cases = {
      {"text keeps blanks", RSDTypeOf<std::string>::Get(), " a b ", {std::string(" a b ")}, {std::string(" a b ")}},
      {"empty int", RSDTypeOf<int>::Get(), "", {}, {}},
      {"int", RSDTypeOf<int>::Get(), "-12", {std::int64_t{-12}}, {std::int64_t{-12}}},
      {"int with trailing text", RSDTypeOf<int>::Get(), "12abc", {}, {}},
      {"short out of range", RSDTypeOf<std::int16_t>::Get(), "40000", {}, {}},
      {"ushort", RSDTypeOf<std::uint16_t>::Get(), "40000", {std::uint64_t{40000}}, {std::uint64_t{40000}}},
      {"uint negative", RSDTypeOf<std::uint32_t>::Get(), "-1", {}, {}},
      {"long max",
       RSDTypeOf<std::int64_t>::Get(),
       "9223372036854775807",
       {std::int64_t{INT64_MAX}},
       {std::int64_t{INT64_MAX}}},
      {"byte only by default", RSDTypeOf<std::uint8_t>::Get(), "200", {std::uint64_t{200}}, {}},
      {"float", RSDTypeOf<float>::Get(), "0.25", {0.25}, {0.25}},
      {"double exponent", RSDTypeOf<double>::Get(), "1e3", {1000.0}, {1000.0}},
      {"bool any case", RSDTypeOf<bool>::Get(), "FaLsE", {false}, {false}},
      {"bool other text", RSDTypeOf<bool>::Get(), "1", {false}, {false}},
      {"enum any case", RSDTypeOf<Cost>::Get(), " gem ", {std::int64_t{2}}, {std::int64_t{2}}},
      {"list of float",
       RSDTypeOf<std::vector<float>>::Get(),
       "1.5, x",
       {RSDValue::List{{1.5}, {}}},
       {RSDValue::List{{1.5}, {}}}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(standard.Convert(c.text, *c.type).data, c.standard.data) << c.name;
    EXPECT_EQ(aot.Convert(c.text, *c.type).data, c.aot.data) << c.name;
    // Text that cannot be converted is no reason to log, even where the result is empty. Warnings
    // are kept for types without a converter.
    EXPECT_TRUE(log.Lines().empty()) << c.name;
  }
}

TEST(SheetConverterTest, OnlyTheDefaultConverterWarnsAboutTypesItCannotConvert) {
  RSDConverterDefault standard;
  RSDConverterAOT aot;
  for (const auto& type : {detail::RSDTypeOf<Opaque>::Get(), detail::RSDTypeOf<Unregistered>::Get()}) {
    LogCapture log;
    // The AOT converter goes first because both write to the same capture: after the default one
    // has warned, the log could no longer be shown to be empty.
    EXPECT_TRUE(aot.Convert("A", *type).IsNone());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(standard.Convert("A", *type).IsNone());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[RSDConverter] ConvertValue : Failed to find converter for '" + type->name + "'"));
  }
}

TEST(SheetConverterTest, AnAotSerializerFillsRecordsLikeTheDefaultOne) {
  RegisterFixtureTypes();
  RSDAsset asset;
  asset.SetSheetDescriptions({{"Skin", "test::SkinRow"}});
  asset.SetCachedJsonData(std::string(R"({"Skin": [{"Id": "a", "Cost": "coin", "Levels": "1,,3", "Price": ""}]})"));
  // The serializer passed here takes the place of the default one, and the cached text set above
  // is still what gets parsed.
  ASSERT_TRUE(asset.Init(nullptr, std::make_shared<RSDSerializer>(std::make_shared<RSDConverterAOT>())));
  auto row = asset.GetFromSheet<SkinRow>("a");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Kind, Cost::COIN);
  EXPECT_THAT(row->Levels, ElementsAre(1, 0, 3));
  // The empty cell overwrites the starting price of 10 with 0, so with this converter too it
  // differs from a missing key.
  EXPECT_EQ(row->Price, 0);
}

// ---- Development-time pull ----

class SheetPullTest : public SheetTest {
protected:
  // The fetcher is static and the one set by Reply holds a pointer to this fixture, so it must be
  // gone before the fixture is destroyed.
  void TearDown() override { RSDAsset::SetFetcher({}); }

  // Answers every fetch at once with the given reply.
  void Reply(bool success, std::string text) {
    // The reply is captured by value because the fetcher runs after Reply has returned.
    RSDAsset::SetFetcher([this, success, text](const std::string& url, RSDAsset::FetchReport report) {
      urls.push_back(url);
      report(success, text);
    });
  }

  std::vector<std::string> urls;
};

TEST_F(SheetPullTest, RequestAddressEscapesEveryParameter) {
  asset.SetServerURL("https://sheets.example/exec");
  // Holds characters with a meaning in a query. Left as they are, "&x=1" would read as a second
  // parameter, so they are sent as %26 and %3D.
  asset.SetSpreadsheetId("abc&x=1");
  EXPECT_EQ(asset.RequestData(), "Skin:Rows,Pet:Columns,Ghost:Rows,Bad:Rows,SkinCopy:Rows");
  EXPECT_EQ(asset.RequestURL(), "https://sheets.example/exec/getSheets?spreadsheetId=abc%26x%3D1&requestData="
                                "Skin%3ARows%2CPet%3AColumns%2CGhost%3ARows%2CBad%3ARows%2CSkinCopy%3ARows");
  // A base address that already ends in a slash gets no second one, while the one above, without
  // it, has one added.
  EXPECT_EQ(RSDFetchRequest::Sheet("https://sheets.example/", "id", "My Sheet").URL(),
            "https://sheets.example/getData?spreadsheetId=id&sheetName=My%20Sheet");
}

TEST_F(SheetPullTest, WithoutAFetcherAPullFailsAndSaysSo) {
  ASSERT_TRUE(asset.Init());
  LogCapture log;
  std::vector<bool> results;
  // With a callback alone, the new text is to be parsed and not cached, which the Info line
  // confirms. The callback still runs once, with false, before PullData returns, so a caller
  // waiting for it is not left hanging.
  asset.PullData([&](bool ok) { results.push_back(ok); });
  EXPECT_THAT(results, ElementsAre(false));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[RSDAsset] PullData : Do not cache, Deserialize"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no sheet fetcher"));
}

TEST_F(SheetPullTest, TheReplyIsCachedOrParsedAsAskedAndOnlyWhenItIsSheetJson) {
  const std::string fresh = R"({"Skin": [{"Id": "fresh"}]})";
  struct Case {
    const char* name;
    bool cache;
    bool deserialize;
    bool fetched;
    // What the fetcher hands back, together with fetched. The two flags before them are what the
    // caller asks for, and the three after them are the expected outcome.
    std::string reply;
    bool reported;
    bool cached;
    bool parsed;
  };
  // Caching and parsing are independent of each other. The failed fetch carries "{}", which would
  // be acceptable text, so the success flag decides there. The last two arrive as successful
  // fetches and are refused for their content, before anything is cached or parsed.
  const Case cases[] = {
      {"pull", false, true, true, fresh, true, false, true},
      {"pull and cache", true, false, true, fresh, true, true, false},
      {"both", true, true, true, fresh, true, true, true},
      {"fetch failed", true, true, false, "{}", false, false, false},
      {"error page", true, true, true, "<html>502</html>", false, false, false},
      {"JSON but no sheets", true, true, true, "[1]", false, false, false},
  };
  for (const auto& c : cases) {
    RSDAsset target;
    target.SetSheetDescriptions({{"Skin", "test::SkinRow"}});
    // Gives the asset old text and old rows, so it shows whether a pull replaced either of them.
    target.SetCachedJsonData(std::string(R"({"Skin": [{"Id": "shipped"}]})"));
    ASSERT_TRUE(target.Init());
    Reply(c.fetched, c.reply);
    std::vector<bool> results;
    target.PullData(c.cache, c.deserialize, [&](bool ok) { results.push_back(ok); });
    EXPECT_THAT(results, ElementsAre(c.reported)) << c.name;
    // After "pull and cache" the stored text is new while the rows are still the shipped ones,
    // because caching alone starts no parse.
    EXPECT_EQ(target.CachedJsonData() == c.reply, c.cached) << c.name;
    EXPECT_EQ(IdsOf(target.GetSheet<SkinRow>()), std::vector<std::string>{c.parsed ? "fresh" : "shipped"}) << c.name;
  }
}

TEST_F(SheetPullTest, LateOrRepeatedReportsAreDropped) {
  RSDAsset::FetchReport pending;
  // Keeps the report instead of calling it, so the test decides when the reply arrives and how
  // often.
  RSDAsset::SetFetcher([&](const std::string&, RSDAsset::FetchReport report) { pending = report; });
  int calls = 0;
  {
    RSDAsset shortLived;
    shortLived.PullDataAndCache([&](bool) { ++calls; });
  }
  // The asset that asked is gone by now. Its report has to notice that and do nothing, without
  // reaching into the destroyed object or calling the callback.
  pending(true, "{}");
  EXPECT_EQ(calls, 0);

  ASSERT_TRUE(asset.Init());
  asset.PullDataAndCache([&](bool) { ++calls; });
  pending(true, "{}");
  // The first report used up the request, so this second one neither runs the callback again nor
  // replaces the cached "{}", though its text is valid sheet JSON.
  pending(true, R"({"Skin": []})");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asset.CachedJsonData(), "{}");
}

} // namespace
} // namespace framework
