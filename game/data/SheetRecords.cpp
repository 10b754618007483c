/*
 * Describes how rows of the game-data sheet map onto the typed records. Each RecordType() builds a
 * description that pairs property names with member pointers, and RegisterSheetRecords hands these
 * descriptions, together with the texts of two enums, to the type registry.
 * GameModels::RegisterRecords calls it along with the registration of the configuration record. A
 * field that is not listed in its RecordType() has no mapping here, so a new column needs both a
 * member and a Property entry.
 */
#include "game/data/SheetRecords.h"

#include <utility>

#include "framework/utils/InvariantNumber.h"

namespace game {

using framework::RSDRecordType;
using framework::RSDTypeRegistry;

// Compares the first two SkinProgress entries: {3, 3} earns the skin, {2, 3} does not. The size
// test comes first so that an empty or one-entry row is never indexed out of range; entries after
// the second are ignored.
bool WorldData::HasSkinReward() const {
  // The repository reports short rows; here they simply earn nothing.
  return skinProgress_.size() >= 2 && skinProgress_[0] == skinProgress_[1];
}

// Gives the text id as a number, so "12" becomes 12. A caller cannot tell an unreadable id from a
// real "0".
int WorldData::IdInt() const {
  int value = 0;
  (void)framework::InvariantNumber::TryParse(id_, value); // an id that is no number reads as 0
  return value;
}

RSDRecordType<WorldData> WorldData::RecordType() {
  // kTypeName is the name this record is registered under, and each string below names a property.
  // Renaming a member leaves the mapping intact, but changing a string changes the name the
  // registry receives, so the strings have to stay in step with the data.
  RSDRecordType<WorldData> type(kTypeName);
  type.Property("Id", &WorldData::id_)
      .Property("WorldId", &WorldData::worldId_)
      .Property("SpinePath", &WorldData::spinePath_)
      .Property("LuaFile", &WorldData::luaFile_)
      .Property("RewardCoin", &WorldData::rewardCoin_)
      .Property("SkinProgress", &WorldData::skinProgress_)
      .Property("RewardSkin", &WorldData::rewardSkin_)
      .Property("Mechanic", &WorldData::mechanic_)
      .Property("Release", &WorldData::release_)
      .Property("TemplatePath", &WorldData::templatePath_);
  return type;
}

// Makes an actor record in code instead of from a row. IconPath is not among the parameters and
// keeps its default.
ActorData::ActorData(std::string id, std::string builderType, std::string resourcePath, std::vector<std::string> tags)
    : id_(std::move(id)), builderType_(std::move(builderType)), resourcePath_(std::move(resourcePath)),
      tags_(std::move(tags)) {}

RSDRecordType<ActorData> ActorData::RecordType() {
  RSDRecordType<ActorData> type(kTypeName);
  // All five fields are mapped, including IconPath, which the constructor above does not set.
  type.Property("Id", &ActorData::id_)
      .Property("BuilderType", &ActorData::builderType_)
      .Property("ResourcePath", &ActorData::resourcePath_)
      .Property("IconPath", &ActorData::iconPath_)
      .Property("Tags", &ActorData::tags_);
  return type;
}

RSDRecordType<SkinData> SkinData::RecordType() {
  RSDRecordType<SkinData> type(kTypeName);
  // Name and SkinName are separate properties bound to separate members, so neither stands in for
  // the other.
  type.Property("Id", &SkinData::id_)
      .Property("Name", &SkinData::name_)
      .Property("Coin", &SkinData::coin_)
      .Property("Ads", &SkinData::ads_)
      .Property("PreviewImage", &SkinData::previewImage_)
      .Property("SkinName", &SkinData::skinName_);
  return type;
}

RSDRecordType<PetData> PetData::RecordType() {
  RSDRecordType<PetData> type(kTypeName);
  // RoomId holds a room reference in the pet's own row; nothing here checks that such a room
  // exists.
  type.Property("Id", &PetData::id_)
      .Property("Name", &PetData::name_)
      .Property("Coin", &PetData::coin_)
      .Property("Ads", &PetData::ads_)
      .Property("PreviewImage", &PetData::previewImage_)
      .Property("PrefabPath", &PetData::prefabPath_)
      .Property("RoomId", &PetData::roomId_)
      .Property("PathName", &PetData::pathName_);
  return type;
}

RSDRecordType<RenterData> RenterData::RecordType() {
  RSDRecordType<RenterData> type(kTypeName);
  // PrefabPath and ResourcePath are mapped independently, so filling one does not fill the other.
  type.Property("Id", &RenterData::id_)
      .Property("Name", &RenterData::name_)
      .Property("PrefabPath", &RenterData::prefabPath_)
      .Property("ResourcePath", &RenterData::resourcePath_)
      .Property("Coin", &RenterData::coin_)
      .Property("Ads", &RenterData::ads_)
      .Property("DialogId", &RenterData::dialogId_);
  return type;
}

// GameModels passes these records to both the renter manager and the mansion manager, so a change
// to a room property can affect both.
RSDRecordType<RoomData> RoomData::RecordType() {
  RSDRecordType<RoomData> type(kTypeName);
  type.Property("Id", &RoomData::id_)
      .Property("Name", &RoomData::name_)
      .Property("RoomType", &RoomData::roomType_)
      .Property("LevelUnlock", &RoomData::levelUnlock_)
      .Property("Floor", &RoomData::floor_)
      .Property("RenterCapacity", &RoomData::renterCapacity_);
  return type;
}

RSDRecordType<DecorData> DecorData::RecordType() {
  RSDRecordType<DecorData> type(kTypeName);
  // Id is compared as text elsewhere: GameModels turns the configured number of the free decor
  // into decimal text before passing it on with these records.
  type.Property("Id", &DecorData::id_)
      .Property("RoomId", &DecorData::roomId_)
      .Property("Name", &DecorData::name_)
      .Property("ResourcePath", &DecorData::resourcePath_)
      .Property("IconPath", &DecorData::iconPath_)
      .Property("Coin", &DecorData::coin_)
      .Property("Ads", &DecorData::ads_);
  return type;
}

// GameModels gives these rows to the daily rewards repository together with the skins, so that
// repository is built after the skin one.
RSDRecordType<DailyRewardsData> DailyRewardsData::RecordType() {
  RSDRecordType<DailyRewardsData> type(kTypeName);
  type.Property("Id", &DailyRewardsData::id_)
      .Property("Type", &DailyRewardsData::type_)
      .Property("Value", &DailyRewardsData::value_);
  return type;
}

RSDRecordType<LuckyGiftData> LuckyGiftData::RecordType() {
  RSDRecordType<LuckyGiftData> type(kTypeName);
  // The four chances are read as separate values; nothing here makes them add up to a fixed total.
  type.Property("Id", &LuckyGiftData::id_)
      .Property("Level", &LuckyGiftData::level_)
      .Property("PetChance", &LuckyGiftData::petChance_)
      .Property("SkinChance", &LuckyGiftData::skinChance_)
      .Property("DecorChance", &LuckyGiftData::decorChance_)
      .Property("CoinChance", &LuckyGiftData::coinChance_);
  return type;
}

RSDRecordType<ImageData> ImageData::RecordType() {
  RSDRecordType<ImageData> type(kTypeName);
  type.Property("Id", &ImageData::id_).Property("ResourcePath", &ImageData::resourcePath_);
  return type;
}

RSDRecordType<AnimData> AnimData::RecordType() {
  RSDRecordType<AnimData> type(kTypeName);
  // PointName and AnimName are separate properties, and Time and Loop are mapped per row, so two
  // rows can use the same animation with different settings.
  type.Property("Id", &AnimData::id_)
      .Property("PointName", &AnimData::pointName_)
      .Property("AnimName", &AnimData::animName_)
      .Property("Time", &AnimData::time_)
      .Property("Loop", &AnimData::loop_);
  return type;
}

RSDRecordType<AudioData> AudioData::RecordType() {
  RSDRecordType<AudioData> type(kTypeName);
  type.Property("Id", &AudioData::id_).Property("ResourcePath", &AudioData::resourcePath_);
  return type;
}

// Sets all three mapped fields, so a record made in code is as complete as one read from a row.
ChatData::ChatData(std::string id, std::string english, std::string vietnamese)
    : id_(std::move(id)), english_(std::move(english)), vietnamese_(std::move(vietnamese)) {}

RSDRecordType<ChatData> ChatData::RecordType() {
  RSDRecordType<ChatData> type(kTypeName);
  type.Property("Id", &ChatData::id_)
      .Property("English", &ChatData::english_)
      .Property("Vietnamese", &ChatData::vietnamese_);
  return type;
}

// Registers two enums and thirteen record types. A new record type needs its own line here as well
// as a RecordType(), because defining the description does not register it.
void RegisterSheetRecords() {
  RSDTypeRegistry::RegisterEnum<RoomType>("game::RoomType", {{"Rent", RoomType::Rent}, {"Decor", RoomType::Decor}});
  // The texts are the spellings used in the data and need not match the enumerators: "NULL" in
  // capitals maps to Null.
  RSDTypeRegistry::RegisterEnum<DailyRewardsDataType>("game::DailyRewardsDataType",
                                                      {{"COIN", DailyRewardsDataType::COIN},
                                                       {"SKIN", DailyRewardsDataType::SKIN},
                                                       {"NULL", DailyRewardsDataType::Null}});
  RSDTypeRegistry::Register(WorldData::RecordType());
  RSDTypeRegistry::Register(ActorData::RecordType());
  RSDTypeRegistry::Register(SkinData::RecordType());
  RSDTypeRegistry::Register(PetData::RecordType());
  RSDTypeRegistry::Register(RenterData::RecordType());
  RSDTypeRegistry::Register(RoomData::RecordType());
  RSDTypeRegistry::Register(DecorData::RecordType());
  RSDTypeRegistry::Register(DailyRewardsData::RecordType());
  RSDTypeRegistry::Register(LuckyGiftData::RecordType());
  RSDTypeRegistry::Register(ImageData::RecordType());
  // GameModels requests no sheet for this type or the two after it; registering them makes their
  // descriptions available to other readers.
  RSDTypeRegistry::Register(AnimData::RecordType());
  RSDTypeRegistry::Register(AudioData::RecordType());
  RSDTypeRegistry::Register(ChatData::RecordType());
}

} // namespace game
