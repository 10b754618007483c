// The shipped game data and localization sheets, read through the real sheet reader and the
// real repositories, against the rules the game's flows rely on.
#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "framework/data/RSDAsset.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/data/RSDSerializer.h"
#include "framework/localization/Language.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/LocalizationService.h"
#include "framework/utils/CompositeFormat.h"
#include "framework/utils/InvariantNumber.h"
#include "game/config/SheetConfig.h"
#include "game/data/SheetRecords.h"
#include "game/mansion/MansionManager.h"
#include "game/mansion/RenterManager.h"
#include "game/repositories/Repositories.h"
#include "support/ProcessState.h"
#include "support/SourceFile.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using framework::InvariantNumber;
using framework::Language;
using framework::LocalizationData;
using framework::LocalizationService;
using framework::RSDAsset;
using framework::RSDSheetDesc;
using framework::RSDTypeRegistry;
using Json = nlohmann::ordered_json;

// Where the two sheet assets are described: their sheet JSON and which record each sheet fills.
constexpr const char* kSheetAssets = "Data/SheetAssets";

// English is listed with the translations, so its own texts are checked for being present as well.
// A language left out of this array is not looked at by the tests below.
constexpr Language kLanguages[] = {Language::English, Language::Vietnamese, Language::French, Language::Spanish,
                                   Language::Portuguese};

// The builders the level scene registers; an actor row naming another can never be built.
const std::set<std::string> kBuilders = {"Spine",  "Raw",          "Sprite", "Scanner", "Dialog",
                                         "Eraser", "OverlayImage", "Chat",   "Camera",  "ConnectPoints",
                                         "Hint",   "Prefab",       "Aim",    "Bridge",  "ABOptions"};

// The puzzle mechanics a level row may name for its hint.
const std::set<std::string> kMechanics = {"Drag",          "Scan",      "DragSnap",   "WaitDragOut", "PivotSnap",
                                          "Touch",         "TouchArea", "WaitReveal", "Slider",      "DrawPattern",
                                          "DrawPhysics",   "Erase",     "Aim",        "RotateGP",    "ConnectDotPair",
                                          "ConnectPoints", "ABOptions", "Chat"};

// The skin claim after this level is free, so the level has to complete a skin.
constexpr int kFirstClaimSkinFree = 4;

// One shipped sheet asset as the game builds it.
struct LoadedAsset {
  // The name passed to RSDAssetFile::Load, and the key that Find looks for.
  std::string name;
  // The raw JSON behind the asset, parsed a second time. The typed records cannot show a misspelt
  // column or a sheet without a descriptor, so the structural tests read this instead.
  Json sheets;
  // Not null for an entry in assets(): a failed load is noted in loadProblems() and never stored.
  std::unique_ptr<RSDAsset> asset;
};

// "{0}", "{1}" ... named by a text; "{{" is a literal brace.
std::set<int> PlaceholdersOf(const std::string& text) {
  // Group 1 takes the start of the text or one character that is not a brace, so the second brace
  // of "{{0}" does not open a placeholder. Group 2 is the index, which must be followed by a
  // comma, a colon or the closing brace. "{0} of {1:N0}" therefore gives the set {0, 1}.
  static const std::regex placeholder(R"((^|[^{])\{(\d+)[,:}])");
  std::set<int> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
    int index = 0;
    // An index that does not parse as an int is left out. The set also drops repeats and order, so
    // a translation may use a slot twice or move it within the sentence and still compare equal to
    // the English text.
    if (InvariantNumber::TryParse((*it)[2].str(), index)) found.insert(index);
  }
  return found;
}

// The assets are loaded once for the suite and shared through the static accessors below. Each
// test builds its own repositories and managers on top of them, so unlocking a room or decorating
// in one test works on that test's own manager.
class SampleDataTest : public ::testing::Test {
protected:
  // The record types are registered before the load, because a sheet descriptor names its record
  // by class and that name is looked up in RSDTypeRegistry. Load failures are only collected here;
  // SetUp turns them into a failure of each test.
  static void SetUpTestSuite() {
    RegisterSheetRecords();
    RegisterSheetConfigRecord();
    Resources::Reset();
    // Captures what the load itself logs. The capture ends with this function, so its lines are
    // copied to loadLog() at the end, where BothSheetAssetsParseWithoutComplaint reads them.
    LogCapture log;
    for (const char* name : {"GameData", "Localization"}) {
      LoadedAsset loaded;
      loaded.name = name;
      loaded.asset = framework::RSDAssetFile::Load(kSheetAssets, name);
      if (!loaded.asset) {
        loadProblems().push_back(std::string(name) + " did not load");
        continue;
      }
      // With exceptions turned off, malformed JSON gives a discarded value instead of throwing. It
      // is still stored, and the is_object() check of the first test then reports it.
      loaded.sheets = Json::parse(loaded.asset->CachedJsonData(), nullptr, false);
      assets().push_back(std::move(loaded));
    }
    loadLog() = log.Lines();
  }

  // The assets sit in a function-local static, which would otherwise keep them alive until the
  // process exits.
  static void TearDownTestSuite() {
    assets().clear();
    Resources::Reset();
  }

  // A fatal failure here makes gtest skip the test body. That is what allows GameData() and
  // Localization() to dereference the result of Find without a check of their own.
  void SetUp() override {
    ASSERT_TRUE(loadProblems().empty()) << loadProblems().front();
    ASSERT_NE(Find("GameData"), nullptr) << "no GameData sheet asset";
    ASSERT_NE(Find("Localization"), nullptr) << "no Localization sheet asset";
    // Seeding before each test gives whatever draws from engine::Random the same sequence on each
    // run, no matter which tests ran before or were filtered out.
    engine::Random::InitState(20240611);
  }

  // The shared state lives in function-local statics, which are created on first use and so need
  // no definition outside the class.
  static std::vector<LoadedAsset>& assets() {
    static std::vector<LoadedAsset> loaded;
    return loaded;
  }
  static std::vector<std::string>& loadProblems() {
    static std::vector<std::string> problems;
    return problems;
  }
  static std::vector<LogCapture::Line>& loadLog() {
    static std::vector<LogCapture::Line> lines;
    return lines;
  }
  // The pointer refers to an element of the vector. It stays valid during a test because the
  // vector changes only in the set-up and tear-down of the suite.
  static const LoadedAsset* Find(const std::string& name) {
    for (const auto& loaded : assets())
      if (loaded.name == name) return &loaded;
    return nullptr;
  }
  // Call this only after SetUp has passed: the result of Find is dereferenced unchecked, here and
  // in Localization().
  static RSDAsset& GameData() { return *Find("GameData")->asset; }
  static RSDAsset& Localization() { return *Find("Localization")->asset; }

  // gtest creates a new fixture object for each test, so this member is constructed before SetUp
  // runs and destroyed once the test is over.
  testsupport::ProcessState state_;

  // Every localization row, sheet by sheet.
  static std::vector<std::shared_ptr<const LocalizationData>> LocalizationRows() {
    std::vector<std::shared_ptr<const LocalizationData>> rows;
    for (const auto& sheet : Localization().GetAllSheets<LocalizationData>())
      rows.insert(rows.end(), sheet.begin(), sheet.end());
    return rows;
  }
  // The set folds an id that occurs twice into one entry, so it can answer only whether a text
  // exists. Repeated ids are caught by EveryRowFillsExactlyTheColumnsOfItsRecord within a sheet
  // and by the service's warnings across sheets.
  static std::set<std::string> LocalizationIds() {
    std::set<std::string> ids;
    for (const auto& row : LocalizationRows())
      ids.insert(row->Id());
    return ids;
  }

  // Builds a repository for a single lookup. The number is returned by value, so nothing refers to
  // the temporary afterwards. Use it for keys whose rule is Kind::Int in
  // EveryConfigurationKeyHasAWellFormedValue.
  static int IntConfig(const char* key) { return GoogleSheetConfigRepository(GameData()).GetValue(key)->Int(); }
};

// Compares descriptors and JSON in both directions: each descriptor must find its record type and
// its sheet, and each sheet must have a descriptor. The log lines come from the suite's set-up,
// because the parsing was finished before the first test began.
TEST_F(SampleDataTest, BothSheetAssetsParseWithoutComplaint) {
  for (const auto& line : loadLog()) {
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_NE(line.level, LogLevel::Warning) << line.text;
  }
  for (const auto& loaded : assets()) {
    SCOPED_TRACE(loaded.name);
    // The loops below read the top level as pairs of sheet name and rows, which only makes sense
    // for an object. JSON that failed to parse stops here too.
    ASSERT_TRUE(loaded.sheets.is_object());
    std::set<std::string> described;
    for (const auto& descriptor : loaded.asset->SheetDescriptions()) {
      EXPECT_TRUE(described.insert(descriptor.SheetName()).second)
          << "sheet described twice: " << descriptor.SheetName();
      EXPECT_NE(RSDTypeRegistry::Find(descriptor.TargetClass()), nullptr) << descriptor.TargetClass();
      EXPECT_TRUE(loaded.sheets.contains(descriptor.SheetName()))
          << "described sheet missing: " << descriptor.SheetName();
    }
    // The reader skips a sheet nobody describes without a word, so its rows would be lost.
    for (const auto& [sheetName, rows] : loaded.sheets.items())
      EXPECT_TRUE(described.contains(sheetName)) << "sheet without a descriptor: " << sheetName;
  }
}

// Works on the raw JSON, with the registered members of the record as the expected columns. Adding
// a member to a record therefore means adding that column to each row of its sheet, even where the
// default would do.
TEST_F(SampleDataTest, EveryRowFillsExactlyTheColumnsOfItsRecord) {
  for (const auto& loaded : assets()) {
    for (const auto& descriptor : loaded.asset->SheetDescriptions()) {
      SCOPED_TRACE(loaded.name + "/" + descriptor.SheetName());
      const framework::RSDRecordInfo* info = RSDTypeRegistry::Find(descriptor.TargetClass());
      ASSERT_NE(info, nullptr);
      std::set<std::string> columns;
      for (const auto& member : info->members)
        columns.insert(member.name);
      // at() throws when the sheet is absent, which gtest reports as a failure of this test.
      const Json& rows = loaded.sheets.at(descriptor.SheetName());
      ASSERT_TRUE(rows.is_array());
      EXPECT_FALSE(rows.empty());
      // Declared inside the loop over the sheets, so an id must be unique within its own sheet
      // while two sheets may use the same one.
      std::set<std::string> ids;
      for (const auto& row : rows) {
        ASSERT_TRUE(row.is_object()) << row.dump();
        // The two sets are compared as a whole. A row with "Nmae" in place of "Name" differs
        // twice: it has a key the record lacks, and it lacks a column the record has.
        std::set<std::string> keys;
        for (const auto& [key, cell] : row.items()) {
          keys.insert(key);
          EXPECT_TRUE(framework::RSDSerializer::CellText(cell).has_value()) << key << " in " << row.dump();
        }
        // A misspelt column is ignored by the reader and its member keeps its default.
        EXPECT_EQ(keys, columns) << row.dump();
        // A row without an Id yields the empty string and fails on the next line. An Id written as
        // a JSON number instead of a string makes value() throw a type error, so ids have to be
        // quoted in the sheets.
        const std::string id = row.value("Id", std::string());
        EXPECT_FALSE(id.empty()) << row.dump();
        EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
      }
    }
  }
}

// The game ships the mansion intro and thirty levels, each with its own world, layout and
// script; nothing unreleased waits in the sheet.
constexpr std::size_t kSampleLevels = 30;

// Ids, script names, world ids and layout paths are all tied to the position of the row. Inserting
// a level in the middle means renumbering the rows after it together with their scripts and
// layouts.
TEST_F(SampleDataTest, LevelsRunFromTheMansionIntroThroughTheSampleLevels) {
  // Opened before the repository is built, so errors logged while it reads the rows are counted at
  // the end of the test.
  LogCapture log;
  WorldRepository worlds(GameData().GetSheet<WorldData>());
  const auto rows = GameData().GetSheet<WorldData>();
  // Thirty levels and the intro make 31 rows, with ids "0" to "30".
  ASSERT_EQ(rows.size(), kSampleLevels + 1);
  EXPECT_EQ(worlds.Count(), static_cast<int>(rows.size())) << "every row is released";

  std::set<std::string> worldIds, layouts, scripts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE("level " + row->Id());
    EXPECT_EQ(row->Id(), InvariantNumber::ToText(static_cast<std::int64_t>(i))) << "levels are numbered in order";
    EXPECT_TRUE(row->Release());
    EXPECT_FALSE(row->TemplatePath().empty());
    EXPECT_TRUE(layouts.insert(row->TemplatePath()).second) << "layout shared: " << row->TemplatePath();
    EXPECT_TRUE(scripts.insert(row->LuaFile()).second) << "script shared: " << row->LuaFile();
    // Fatal, because the lookup by world id below could return another row if two of them shared
    // the id.
    ASSERT_TRUE(worldIds.insert(row->WorldId()).second) << "world id shared: " << row->WorldId();
    ASSERT_NE(worlds.GetByWorldId(row->WorldId()), nullptr);
    EXPECT_EQ(worlds.GetByWorldId(row->WorldId())->Id(), row->Id());
    // The intro is held to the uniqueness checks above but not to the naming pattern, the coin
    // reward or the mechanic, which apply from level 1 on.
    if (i == 0) {
      EXPECT_FALSE(row->LuaFile().empty()) << "the mansion intro names its script";
      EXPECT_FALSE(row->HasSkinReward());
      continue;
    }
    // For the row with id "7" this expects the script "Level7", the world "World7" and the layout
    // "Layouts/Level7". The script is then looked up as "Levels/Level7", without a file extension.
    EXPECT_EQ(row->LuaFile(), "Level" + row->Id());
    EXPECT_EQ(row->WorldId(), "World" + row->Id()) << "the script loads its world by this id";
    EXPECT_EQ(row->TemplatePath(), "Layouts/Level" + row->Id());
    EXPECT_TRUE(Resources::Exists("Levels/" + row->LuaFile())) << "no script for the level";
    EXPECT_TRUE(Resources::Exists(row->TemplatePath())) << "no layout for the level";
    EXPECT_GT(row->RewardCoin(), 0);
    EXPECT_TRUE(kMechanics.contains(row->Mechanic())) << "unknown mechanic '" << row->Mechanic() << "'";
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "every row carries [step, steps]";
}

// Walks the levels in order as a small state machine. A skin earned over three levels has to
// appear as [1, 3], [2, 3], [3, 3] in consecutive rows that name the same skin; only the third one
// has the reward, and the next level starts again at step 1 with a new skin.
TEST_F(SampleDataTest, SkinProgressCountsStepByStepUpToEachRewardSkin) {
  WorldRepository worlds(GameData().GetSheet<WorldData>());
  SkinRepository skins(GameData().GetSheet<SkinData>());
  LogCapture log;
  std::set<std::string> rewarded;
  // The step the next level must show. A value of 1 also means that no skin is in progress, which
  // both the branch in the loop and the check after it rely on.
  float expectedStep = 1;
  float steps = 0;
  std::string skin;
  for (const auto& row : worlds.Worlds()) {
    if (row->Id() == "0") continue;
    SCOPED_TRACE("level " + row->Id());
    // Fatal, because the lines below index elements 0 and 1 directly.
    ASSERT_EQ(row->SkinProgress().size(), 2u);
    // The first level of a skin sets the skin and the step count that its following levels are
    // compared with. This is also the only place where the skin itself is checked, so each one is
    // looked up once.
    if (expectedStep == 1) {
      skin = row->RewardSkin();
      steps = row->SkinProgress()[1];
      ASSERT_NE(skins.GetSkinRuntime(skin), nullptr) << "reward skin " << skin;
      EXPECT_FALSE(skins.GetSkinRuntime(skin)->Free()) << "a free skin needs no earning";
      EXPECT_TRUE(rewarded.insert(skin).second) << "skin " << skin << " earned twice";
    }
    // The bar runs from (step - 1) / steps to step / steps.
    EXPECT_EQ(row->RewardSkin(), skin);
    // Comparing floats for equality is sound here, since small whole numbers are represented
    // exactly.
    EXPECT_EQ(row->SkinProgress()[0], expectedStep);
    EXPECT_EQ(row->SkinProgress()[1], steps);
    EXPECT_EQ(row->HasSkinReward(), expectedStep == steps);
    // The reward of the row decides the restart, not the expected count, so a single wrong row
    // does not throw the checks of later skins out of step.
    expectedStep = row->HasSkinReward() ? 1 : expectedStep + 1;
  }
  EXPECT_EQ(expectedStep, 1) << "the last level leaves a skin half earned";
  EXPECT_GE(rewarded.size(), 2u);
  // Level 4 has to be the last step of its skin, so changing the step counts of the early levels
  // must keep a skin ending there.
  ASSERT_NE(worlds.Get(InvariantNumber::ToText(std::int64_t{kFirstClaimSkinFree})), nullptr);
  EXPECT_TRUE(worlds.Get(InvariantNumber::ToText(std::int64_t{kFirstClaimSkinFree}))->HasSkinReward());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SampleDataTest, ActorSheetHoldsTheRowsTheGameBuildsByName) {
  LogCapture log;
  // The rows looked up by literal id come first, each with the builder it must use, followed by
  // rules that hold for the whole sheet.
  SheetRepository<ActorData> actors(GameData().GetSheet<ActorData>());
  struct Case {
    const char* id;
    const char* builder;
  };
  // The hero, the mechanic hint, the hand hint and the dialog bubble.
  for (const Case& c : {Case{"Hero", "Spine"}, Case{"Hint", "Hint"}, Case{"Tutorial", "Spine"},
                        Case{"Dialog", "Dialog"}, Case{"Camera", "Camera"}}) {
    auto row = actors.Get(c.id);
    // Fatal for the null case, which also covers the unchecked dereferences of the "Hero" row
    // after the loop.
    ASSERT_NE(row, nullptr) << c.id;
    EXPECT_EQ(row->BuilderType(), c.builder) << c.id;
  }
  EXPECT_EQ(actors.Get("Hero")->ResourcePath(), "Skeletons/Hero");
  EXPECT_FALSE(actors.Get("Hero")->IconPath().empty()) << "the hero speaks in chats";
  int props = 0;
  for (const auto& row : actors.Records()) {
    SCOPED_TRACE(row->Id());
    EXPECT_TRUE(kBuilders.contains(row->BuilderType())) << "no builder '" << row->BuilderType() << "'";
    // Checked in both directions: a Camera or Raw row must leave its resource path empty, and a
    // row of another builder must fill it in.
    const bool needsResource = row->BuilderType() != "Camera" && row->BuilderType() != "Raw";
    EXPECT_EQ(!row->ResourcePath().empty(), needsResource);
    for (const auto& tag : row->Tags())
      EXPECT_FALSE(tag.empty()) << "empty tag";
    if (std::find(row->Tags().begin(), row->Tags().end(), "prop") != row->Tags().end()) ++props;
  }
  EXPECT_GE(props, 12) << "props for the sample levels";
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SampleDataTest, SkinsWearTheHeroSkeletonSkinsAndOnlyTheFirstIsFree) {
  SkinRepository skins(GameData().GetSheet<SkinData>());
  // Compared by position with the first six rows, so the order of the sheet matters. More skins
  // may follow them, and their skeleton names are not checked here.
  const std::vector<std::string> skeletonSkins = {"Classic", "Ninja", "Pirate", "Robot", "Astronaut", "Chef"};
  ASSERT_GE(skins.Skins().size(), skeletonSkins.size());
  std::set<std::string> previews;
  for (std::size_t i = 0; i < skins.Skins().size(); ++i) {
    const auto& skin = *skins.Skins()[i];
    SCOPED_TRACE("skin " + skin.Id());
    if (i < skeletonSkins.size()) {
      EXPECT_EQ(skin.SkinName(), skeletonSkins[i]);
    }
    // Fails both when skin "0" has to be paid for and when a second skin is marked free.
    EXPECT_EQ(skin.Free(), skin.Id() == "0");
    EXPECT_FALSE(skin.Name().empty());
    EXPECT_TRUE(previews.insert(skin.PreviewImage()).second) << "preview shared: " << skin.PreviewImage();
  }
  ASSERT_NE(skins.Skins().front(), nullptr);
  EXPECT_EQ(skins.Skins().front()->Id(), "0");
  // Zero and negative prices both pass; what matters is that the free skin asks for neither coins
  // nor videos.
  EXPECT_LE(skins.Skins().front()->RequireCoin(), 0);
  EXPECT_LE(skins.Skins().front()->skinData().Ads(), 0);
  // The default remote "free_skin" given at the early free claim.
  LogCapture log;
  EXPECT_NE(skins.GetSkinRuntime("1"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SampleDataTest, MansionRoomsSpanTwoFloorsWithRentAndDecorRoomsOnEach) {
  RoomRepository rooms(GameData().GetSheet<RoomData>());
  // The count includes the intro, which is level 0, so 31 rows give 30 as the highest level
  // number. The tests further down compute it in the same way.
  const int lastLevel = WorldRepository(GameData().GetSheet<WorldData>()).Count() - 1;
  std::map<int, std::set<RoomType>> kindsByFloor;
  std::map<int, std::set<std::string>> namesByFloor;
  for (const auto& room : rooms.Records()) {
    SCOPED_TRACE("room " + room->Id());
    // A floor gets its entry from the first room that names it, so the size of this map after the
    // loop is the number of distinct floors in the sheet.
    kindsByFloor[room->Floor()].insert(room->RoomType());
    // The screen finds a room's object by floor and name.
    EXPECT_TRUE(namesByFloor[room->Floor()].insert(room->Name()).second) << "name shared on a floor: " << room->Name();
    EXPECT_GE(room->LevelUnlock(), 1);
    EXPECT_LE(room->LevelUnlock(), lastLevel) << "a room no level unlocks";
    // Capacity and type must agree: a rent room holds at least one renter and a decor room exactly
    // none.
    if (room->RoomType() == RoomType::Rent) {
      EXPECT_GT(room->RenterCapacity(), 0);
    } else {
      EXPECT_EQ(room->RenterCapacity(), 0);
    }
  }
  ASSERT_EQ(kindsByFloor.size(), 2u);
  for (const auto& [floor, kinds] : kindsByFloor)
    EXPECT_EQ(kinds, (std::set<RoomType>{RoomType::Rent, RoomType::Decor})) << "floor " << floor;
  // TheFreeDecorLiesInRoomOneAndIsTheLastOfTheIntroOffers fetches this same room as a DecorRoom,
  // so it cannot become a rent room.
  ASSERT_NE(rooms.Get("1"), nullptr);
  EXPECT_EQ(rooms.Get("1")->RoomType(), RoomType::Decor);
}

// The free decor is named by a configuration value, and its place among the offers follows from
// the other rows. Reordering the decor sheet, changing the size of the offer or changing the free
// id can each break this test, so the three have to be changed together.
TEST_F(SampleDataTest, TheFreeDecorLiesInRoomOneAndIsTheLastOfTheIntroOffers) {
  LogCapture log;
  const auto decorRows = GameData().GetSheet<DecorData>();
  // The configuration holds a number while decor ids are text, so the key is converted before it
  // is compared with ids. This is why EveryDecorAndEveryPetLivesInADecorRoom wants decor ids that
  // read as numbers.
  const std::string freeId = InvariantNumber::ToText(static_cast<std::int64_t>(IntConfig(ConfigKey::DecorFisrtFree)));
  MansionManager mansion(GameData().GetSheet<RoomData>(), decorRows, freeId);
  DecorRoom* roomOne = mansion.GetRoom("1");
  ASSERT_NE(roomOne, nullptr);
  Decor* free = roomOne->GetDecor(freeId);
  ASSERT_NE(free, nullptr) << "decor " << freeId;
  EXPECT_TRUE(free->Ads()) << "only a video decor is offered as the free claim";

  // The intro leaves one offer of its first fill visible: the last one must be the free decor.
  const int offerMax = IntConfig(ConfigKey::DecorOfferMax);
  // Together with the exact size check below, this guarantees that back() is not called on an
  // empty vector.
  ASSERT_GE(offerMax, 1);
  // Nothing is excluded and no room has been unlocked yet, which is the state this test takes for
  // the first fill.
  std::vector<Decor*> firstFill = mansion.GetNextDecorsExclude(offerMax, {});
  ASSERT_EQ(static_cast<int>(firstFill.size()), offerMax);
  // Compares pointers: the last offer has to be the very Decor object that the room returned, not
  // merely one with equal values.
  EXPECT_EQ(firstFill.back(), free);

  // The boot check and the intro find it once the first level has opened its room.
  mansion.UnlockRooms(1);
  EXPECT_TRUE(roomOne->IsUnlocked());
  // Asked once with the room open and once after decorating, which shows that the answer changes
  // through Decorate and not through the unlocking.
  EXPECT_FALSE(mansion.CheckDecoratedFree());
  free->Decorate();
  EXPECT_TRUE(mansion.CheckDecoratedFree());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(SampleDataTest, EveryDecorAndEveryPetLivesInADecorRoom) {
  LogCapture log;
  const auto decorRows = GameData().GetSheet<DecorData>();
  MansionManager mansion(GameData().GetSheet<RoomData>(), decorRows, "");
  // Counts the decors that ended up in a room. A row whose room is missing or is a rent room is
  // not among them, so the total falls short of the sheet's row count.
  std::size_t placed = 0;
  std::set<std::string> decorIds;
  for (const auto& room : mansion.DecorRooms()) {
    EXPECT_FALSE(room.Decors().empty()) << "room " << room.Id() << " has nothing to offer";
    // Attachment points are compared within one room, while decorIds spans the rooms because ids
    // are global.
    std::set<std::string> points;
    for (const auto& decor : room.Decors()) {
      ++placed;
      EXPECT_TRUE(points.insert(decor.ParentName()).second) << "point shared in room " << room.Id();
      int number = 0;
      EXPECT_TRUE(InvariantNumber::TryParse(decor.Id(), number)) << "the free decor key is read as a number";
      EXPECT_TRUE(decorIds.insert(decor.Id()).second);
      EXPECT_FALSE(decor.SpritePath().empty());
      EXPECT_FALSE(decor.IconPath().empty());
      // A decor must be paid for in some way: with a video, or with a coin price above zero.
      EXPECT_EQ(decor.Ads() || decor.Coin() > 0, true) << "decor " << decor.Id() << " costs nothing";
    }
  }
  EXPECT_EQ(placed, decorRows.size()) << "a decor row names no decor room";
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  PetRepository pets(GameData().GetSheet<PetData>());
  EXPECT_EQ(pets.Pets().size(), 3u);
  std::map<std::string, std::set<std::string>> pathsByRoom;
  for (const auto& pet : pets.Pets()) {
    SCOPED_TRACE("pet " + pet->Id());
    EXPECT_NE(mansion.GetRoom(pet->RoomId()), nullptr) << "the mansion puts pets in decor rooms";
    // Keyed by room, so pets in different rooms may use the same path name but two pets in one
    // room may not.
    EXPECT_TRUE(pathsByRoom[pet->RoomId()].insert(pet->PathName()).second) << "path shared: " << pet->PathName();
    EXPECT_FALSE(pet->PrefabPath().empty());
    EXPECT_FALSE(pet->Free());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SampleDataTest, EveryRenterOfferHasTwoRentersToChooseFrom) {
  LogCapture log;
  RenterRepository renters(GameData().GetSheet<RenterData>());
  RenterManager manager(GameData().GetSheet<RoomData>(), renters.Count());
  EXPECT_EQ(renters.Count(), 8);
  // With 8 renters the rooms may hold 7 at most. When the last place is offered, 6 renters are
  // housed and 2 are left to choose from. Raising a room's capacity beyond that total needs
  // another renter row.
  int capacity = 0;
  for (const auto& room : manager.Rooms())
    capacity += room.Capacity();
  // An offer comes while a room has space, so at most capacity - 1 are housed then: one
  // renter more than the rooms hold leaves two to choose from at every offer.
  EXPECT_GE(renters.Count(), capacity + 1);
  // Needs at least one rent room that opens at level 1.
  manager.UnlockRooms(1);
  EXPECT_TRUE(manager.HasAvailableRoom()) << "a renter can move in from the first level";
  for (const auto& renter : renters.Renters()) {
    SCOPED_TRACE("renter " + renter->Id());
    EXPECT_FALSE(renter->Name().empty());
    EXPECT_FALSE(renter->PrefabPath().empty());
    EXPECT_FALSE(renter->ResourcePath().empty());
    EXPECT_FALSE(renter->DialogId().empty());
    EXPECT_FALSE(renter->Coin().empty());
    for (int coin : renter->Coin())
      EXPECT_GT(coin, 0);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The keys that the configuration header declares, read from its source so that a new key
// without a shipped value fails here.
std::vector<std::string> DeclaredConfigKeys() {
  const std::string header = testsupport::ReadSourceFile("game/config/SheetConfig.h");
  // The block is cut out by its literal opening and closing lines. If either is reworded in the
  // header, the function returns no keys, and the size check in the test below reports that.
  const std::size_t begin = header.find("namespace ConfigKey {");
  const std::size_t end = header.find("} // namespace ConfigKey");
  std::vector<std::string> keys;
  if (begin == std::string::npos || end == std::string::npos || end < begin) return keys;
  const std::string block = header.substr(begin, end - begin);
  // Captures the quoted value of a declaration, not the name of the constant, because the sheet
  // and the rules are keyed by that value. Whitespace is matched loosely, so a declaration may run
  // over two lines. Other ways of declaring a key are not matched, so new keys should keep this
  // form.
  static const std::regex key(R"re(inline\s+constexpr\s+const\s+char\s*\*\s*\w+\s*=\s*"([^"]+)")re");
  for (auto it = std::sregex_iterator(block.begin(), block.end(), key); it != std::sregex_iterator(); ++it)
    keys.push_back((*it)[1].str());
  return keys;
}

TEST_F(SampleDataTest, EveryConfigurationKeyHasAWellFormedValue) {
  enum class Kind { Int, Float };
  struct Rule {
    Kind kind;
    double minimum;
  };
  // One entry per configuration key: the type the game reads it as and the lowest value allowed,
  // inclusive. There is no upper bound here; the skip level alone is compared with the last level
  // at the end.
  const std::map<std::string, Rule> rules = {
      {ConfigKey::UnlockSkipLevel, {Kind::Int, 1}},
      {ConfigKey::DecorFisrtFree, {Kind::Int, 1}},
      {ConfigKey::DecorOfferMax, {Kind::Int, 1}},
      {ConfigKey::RenterDue, {Kind::Int, 1}},
      {ConfigKey::CoinAdMul, {Kind::Int, 2}},
      {ConfigKey::CoinLuckyGift, {Kind::Int, 1}},
      {ConfigKey::ChanceDailyRewardsSkin, {Kind::Float, 0}},
      {ConfigKey::ChanceDailyRewardsCoin, {Kind::Float, 1}},
      {ConfigKey::TimeFirstClaimDailyRewards, {Kind::Float, 0}},
      {ConfigKey::DailyLoginElapsedTime, {Kind::Float, 1}},
  };
  const std::vector<std::string> keys = DeclaredConfigKeys();
  // Guards against a loop that passes because it had nothing to check.
  ASSERT_GE(keys.size(), rules.size()) << "could not read the keys of game/config/SheetConfig.h";
  GoogleSheetConfigRepository config(GameData());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    auto rule = rules.find(key);
    ASSERT_NE(rule, rules.end()) << "new configuration key: give it a rule here and a value in the sheet";
    // Opened for each key and before the lookup, so a warning is counted against the key that
    // caused it.
    LogCapture log;
    auto value = config.GetValue(key);
    // The conversion has to match the type of the rule, since it is the conversion that is
    // expected to warn about a badly written value. The number alone would not do: a minimum of 0
    // cannot tell a real 0 from a value that was not understood.
    double number = rule->second.kind == Kind::Int ? value->Int() : value->Float();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "'" << value->String() << "' does not read as its type";
    EXPECT_GE(number, rule->second.minimum);
  }
  const int lastLevel = WorldRepository(GameData().GetSheet<WorldData>()).Count() - 1;
  EXPECT_LE(IntConfig(ConfigKey::UnlockSkipLevel), lastLevel) << "the hint and skip overlay is never reached";
}

TEST_F(SampleDataTest, DailyRewardsAndLuckyGiftsDrawRealItems) {
  LogCapture log;
  GoogleSheetConfigRepository config(GameData());
  SkinRepository skins(GameData().GetSheet<SkinData>());
  const auto dailyRows = GameData().GetSheet<DailyRewardsData>();
  DailyRewardsRepository daily(dailyRows, skins.Skins(), skins, config);
  // The first visit lays out one skin and three coin boxes.
  EXPECT_GE(daily.Coins().size(), 3u);
  ASSERT_GE(daily.Skins().size(), 1u);
  // Holds the skin ids that the rewards name, taken from Value and not from the rows' own Id,
  // because a skin reward is claimed by the id of its skin.
  std::set<std::string> skinRewards;
  std::size_t skinRows = 0;
  for (const auto& row : dailyRows) {
    if (row->Type() != DailyRewardsDataType::SKIN) continue;
    ++skinRows;
    skinRewards.insert(row->Value());
  }
  // Rewards are claimed by id, coins first: a coin row with a skin's id would hide the skin.
  for (const auto& row : dailyRows) {
    if (row->Type() == DailyRewardsDataType::COIN) {
      EXPECT_FALSE(skinRewards.contains(row->Id())) << row->Id();
    }
  }
  // Compares the skins the repository offers with the skin rows of the sheet, so a row that was
  // dropped shows up as a difference in the counts.
  EXPECT_EQ(daily.Skins().size(), skinRows) << "a skin reward names no skin";
  for (const auto& coin : daily.Coins()) {
    int amount = 0;
    EXPECT_TRUE(InvariantNumber::TryParse(coin.Data, amount)) << coin.Id;
    EXPECT_GT(amount, 0) << coin.Id;
  }
  // The other half of the clash check above: looking a skin up by its id must come back as a skin
  // and not as a coin entry.
  for (const auto& skin : daily.Skins()) {
    ASSERT_TRUE(daily.GetValueById(skin.Id).has_value());
    EXPECT_EQ(daily.GetValueById(skin.Id)->Type, DailyRewardsDataType::SKIN) << "skin " << skin.Id;
  }
  // A sample of twenty draws, looking only for one that comes back empty; the chances themselves
  // are not measured.
  for (int draw = 0; draw < 20; ++draw)
    EXPECT_TRUE(daily.GetRandomValue().has_value());

  LuckyGiftRepository gifts(GameData().GetSheet<LuckyGiftData>());
  const int lastLevel = WorldRepository(GameData().GetSheet<WorldData>()).Count() - 1;
  EXPECT_GE(gifts.Count(), 1);
  std::set<int> levels;
  for (const auto& gift : gifts.Records()) {
    SCOPED_TRACE("gift " + gift->Id());
    EXPECT_TRUE(levels.insert(gift->Level()).second) << "only the first row of a level is used";
    EXPECT_GE(gift->Level(), 1);
    EXPECT_LE(gift->Level(), lastLevel);
    EXPECT_GE(gift->PetChance(), 0.0f);
    EXPECT_GE(gift->SkinChance(), 0);
    EXPECT_GE(gift->DecorChance(), 0);
    EXPECT_GT(gift->CoinChance(), 0) << "coins are the gift left once everything is owned";
    // The lookup by level has to return this same row. That fits the uniqueness check above, since
    // a second row for a level would never be the one found.
    LuckyGiftRepository::Row found;
    EXPECT_TRUE(gifts.TryGetGift(gift->Level(), found));
    EXPECT_EQ(found, gift);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SampleDataTest, SoundImageAndAnimationRowsNameShippedContent) {
  std::optional<Json> catalogue = Resources::LoadOrderedJson("Sounds/Sounds");
  ASSERT_TRUE(catalogue && catalogue->contains("sounds"));
  // A reference into the catalogue, which has to stay in scope for as long as the loop below uses
  // it.
  const Json& sounds = catalogue->at("sounds");
  const auto audio = GameData().GetSheet<AudioData>();
  EXPECT_FALSE(audio.empty());
  for (const auto& row : audio) {
    SCOPED_TRACE(row->Id());
    ASSERT_TRUE(sounds.contains(row->Id())) << "no sound of that id";
    // The path is stored in two places, the sheet and the sound catalogue, so moving a sound file
    // means changing both.
    EXPECT_EQ(row->ResourcePath(), sounds.at(row->Id()).value("path", std::string()));
  }
  for (const auto& row : GameData().GetSheet<ImageData>())
    EXPECT_FALSE(row->ResourcePath().empty()) << row->Id();
  for (const auto& row : GameData().GetSheet<AnimData>()) {
    EXPECT_FALSE(row->AnimName().empty()) << row->Id();
    EXPECT_GE(row->Time(), 0.0f) << row->Id();
  }
}

TEST_F(SampleDataTest, EveryTextIsWrittenInAllFiveLanguages) {
  LogCapture log;
  LocalizationService service(Localization());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "an id in two sheets, or a row without an id";
  for (Language language : kLanguages)
    EXPECT_TRUE(service.SupportLanguage(language)) << framework::LanguageName(language);

  const auto rows = LocalizationRows();
  ASSERT_FALSE(rows.empty());
  // Counts, per language, the texts that are identical to the English one. The limit after the
  // loop is a fifth of the rows: out of 200 rows, 40 copies pass and 41 fail, because 41 * 5 is
  // 205. A language without copies reads as 0.
  std::map<Language, std::size_t> copiesOfEnglish;
  // Four arguments fill the slots {0} to {3}; a text that needs a higher slot needs a longer list
  // here.
  const std::vector<framework::FormatArg> arguments = {"A", "B", "C", "D"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row->Id());
    const std::set<int> englishPlaceholders = PlaceholdersOf(row->English());
    for (Language language : kLanguages) {
      const std::string& text = row->Text(language);
      SCOPED_TRACE(framework::LanguageName(language));
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find("Missing"), std::string::npos) << "the game reads \"Missing\" as an absent text";
      // Every language fills the same slots, and none is malformed.
      EXPECT_EQ(PlaceholdersOf(text), englishPlaceholders) << text;
      // Complements the comparison above, because PlaceholdersOf does not see an unclosed "{0",
      // while the formatter has to read the whole text.
      EXPECT_TRUE(framework::CompositeFormat::TryFormat(text, arguments).has_value()) << text;
      if (language != Language::English && text == row->English()) ++copiesOfEnglish[language];
    }
  }
  // Names of the languages themselves and a few words are the same everywhere; a column that
  // repeats the English one is not a translation.
  for (Language language : kLanguages)
    EXPECT_LE(copiesOfEnglish[language] * 5, rows.size()) << framework::LanguageName(language);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SampleDataTest, TextsTheGameAndTheRowsAskForAreThere) {
  LocalizationService service(Localization());
  const std::set<std::string> ids = LocalizationIds();
  // Ids that are written here as literals have to match the sheet character for character,
  // including the space in "Select Level". The loops below add those that come from the data.
  std::vector<std::string> wanted = {
      "NotiTitle",      "NotiContent",  "Level",     "AdNotAvailable",    "NotEnoughCoin",        "LevelNotUnlock",
      "SkinPercentage", "KeepSkinFree", "KeepSkin",  "KeepSkinThankFree", "KeepSkinThank",        "Setting",
      "Sound",          "Music",        "Vibration", "Confirm",           "Label_SelectLanguage", "Select Level",
      "L_Mansion_D2"};
  // The name of a language doubles as the id of its own text.
  for (Language language : kLanguages)
    wanted.push_back(framework::LanguageName(language));

  // A mechanic "Drag" asks for the text "Hint_Drag". Rows without a mechanic ask for nothing,
  // which leaves room for the intro.
  for (const auto& row : GameData().GetSheet<WorldData>())
    if (!row->Mechanic().empty()) wanted.push_back("Hint_" + row->Mechanic());
  for (const auto& row : GameData().GetSheet<RenterData>())
    wanted.push_back(row->DialogId());
  for (const auto& row : GameData().GetSheet<SkinData>())
    wanted.push_back(row->Name());
  for (const auto& row : GameData().GetSheet<PetData>())
    wanted.push_back(row->Name());
  for (const auto& row : GameData().GetSheet<RoomData>())
    wanted.push_back(row->Name());
  for (const auto& row : GameData().GetSheet<DecorData>())
    wanted.push_back(row->Name());

  for (const std::string& id : wanted) {
    EXPECT_TRUE(ids.contains(id)) << "no text for " << id;
    for (Language language : kLanguages) {
      // The lookup by id alone answers in the current language, so the language has to be set
      // before each round.
      service.SetLanguage(language);
      EXPECT_EQ(service.GetLocalizedString(id).find("Missing"), std::string::npos)
          << id << " in " << framework::LanguageName(language);
    }
  }

  // The two texts that take a number.
  for (Language language : kLanguages) {
    service.SetLanguage(language);
    for (const char* id : {"LevelNotUnlock", "SkinPercentage"}) {
      // A translation that lost its placeholder would still be found, but without the number, so
      // the result is searched for "17".
      const std::string text = service.GetLocalizedString(id, {framework::FormatArg(17)});
      EXPECT_NE(text.find("17"), std::string::npos)
          << id << " in " << framework::LanguageName(language) << ": " << text;
    }
  }
}

// The cut-scenes' speech bubbles: every text a level script has the hero say is there, and
// the hero speaks in levels early and late in the game.
TEST_F(SampleDataTest, EveryBubbleALevelShowsHasItsText) {
  const std::set<std::string> ids = LocalizationIds();
  // Straight through the factory, through the level kit's Say, or as the text of a kit's
  // level template.
  static const std::regex bubble(
      R"re((?:(?:ShowDialog\(|kit\.Say\(\s*f\s*,)\s*"[^"]*"\s*,\s*|textId\s*=\s*)"([^"]+)")re");
  // A set of level numbers, so a level with several bubbles counts once towards the minimum below.
  std::set<int> speaking;
  const auto rows = GameData().GetSheet<WorldData>();
  for (const auto& row : rows) {
    if (row->Id() == "0") continue;
    const std::optional<std::string> script = Resources::LoadText("Levels/" + row->LuaFile());
    ASSERT_TRUE(script.has_value()) << row->LuaFile();
    // In kit.Say(f, "a", "b") the first quoted argument is passed over and group 1 captures b;
    // ShowDialog("a", "b") works the same way, and textId = "b" gives b directly. Ids that a
    // script holds in a variable are not matched, so this check covers literal ones.
    for (std::sregex_iterator it(script->begin(), script->end(), bubble), end; it != end; ++it) {
      EXPECT_TRUE(ids.contains((*it)[1].str())) << row->LuaFile() << " says " << (*it)[1].str();
      // std::stoi throws on an id that is not a number;
      // LevelsRunFromTheMansionIntroThroughTheSampleLevels holds the ids to plain numbers.
      speaking.insert(std::stoi(row->Id()));
    }
  }
  EXPECT_GE(speaking.size(), 6u);
  EXPECT_GE(std::count_if(speaking.begin(), speaking.end(), [](int level) { return level <= 18; }), 2)
      << "only the later levels speak";
}

TEST_F(SampleDataTest, ChatConversationsAreCompleteAndNameTheirSpeakers) {
  SheetRepository<ActorData> actors(GameData().GetSheet<ActorData>());
  const std::set<std::string> ids = LocalizationIds();
  // Matched against the whole id. The first group is greedy, so the number is what follows the
  // last underscore: "PartnerRequest_Chat_Hero_Cat_2" is message 2 of the conversation
  // "Chat_Hero_Cat".
  static const std::regex partner(R"(PartnerRequest_(.+)_(\d+))");
  std::map<std::string, std::set<int>> conversations;
  for (const std::string& id : ids) {
    std::smatch match;
    if (!std::regex_match(id, match, partner)) continue;
    int index = 0;
    ASSERT_TRUE(InvariantNumber::TryParse(match[2].str(), index)) << id;
    conversations[match[1].str()].insert(index);
  }
  ASSERT_FALSE(conversations.empty()) << "a chat level needs its conversation";
  for (const auto& [conversation, messages] : conversations) {
    SCOPED_TRACE(conversation);
    // "Chat_<player row>_<partner row>": the rows give the two icons.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at each underscore, so "Chat_Hero_Cat" becomes Chat, Hero and Cat. The last piece is
    // added before the loop ends. Since parts 1 and 2 are used as actor ids, an actor that takes
    // part in a chat cannot have an underscore in its id.
    while (true) {
      const std::size_t cut = conversation.find('_', start);
      parts.push_back(conversation.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
      if (cut == std::string::npos) break;
      start = cut + 1;
    }
    // Fatal, because parts 1 and 2 are indexed below.
    ASSERT_GE(parts.size(), 3u);
    for (std::size_t speaker : {std::size_t{1}, std::size_t{2}}) {
      auto row = actors.Get(parts[speaker]);
      ASSERT_NE(row, nullptr) << parts[speaker];
      EXPECT_FALSE(row->IconPath().empty()) << parts[speaker];
    }
    // The set is sorted and holds no negatives, so its largest index plus one equals its size only
    // when no number is missing. Messages 0, 1, 2 give 3 and 3; messages 0 and 2 give 3 and 2.
    EXPECT_EQ(*messages.rbegin() + 1, static_cast<int>(messages.size())) << "messages numbered from 0 without gaps";
    for (int exchange : messages) {
      // Each partner message needs two replies. The option is appended to the message number
      // without a separator, so message 2 of "Chat_Hero_Cat" asks for
      // "YouResponse_Chat_Hero_Cat_20" and "YouResponse_Chat_Hero_Cat_21".
      for (const char* option : {"0", "1"}) {
        const std::string reply =
            "YouResponse_" + conversation + "_" + InvariantNumber::ToText(std::int64_t{exchange}) + option;
        EXPECT_TRUE(ids.contains(reply)) << reply;
      }
    }
  }

  // The chat sheet of the game data mirrors those texts.
  LocalizationService service(Localization());
  for (const auto& row : GameData().GetSheet<ChatData>()) {
    SCOPED_TRACE(row->Id());
    ASSERT_TRUE(ids.contains(row->Id()));
    // Passes the language explicitly, so the comparison does not depend on the current language of
    // the service. An edit to a chat text has to be made in both sheets.
    EXPECT_EQ(service.GetLocalizedString(row->Id(), Language::English, {}), row->English());
    EXPECT_EQ(service.GetLocalizedString(row->Id(), Language::Vietnamese, {}), row->Vietnamese());
  }
}

} // namespace
} // namespace game
