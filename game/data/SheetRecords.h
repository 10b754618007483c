/*
 * Declares the row types of the game-data sheet and the call that registers them with the sheet
 * reader. Each type keeps its values in private fields, answers Id() for the IRowData interface
 * and hands the rest out through const getters. Its static RecordType() describes those fields to
 * the reader, which is the way in for sheet values. The mansion and renter managers hold room,
 * decor and renter rows as shared pointers to const, so state that changes during play, such as
 * locked or decorated, lives in their own classes and not in the rows.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/data/IRowData.h"
#include "framework/data/RSDTypeRegistry.h"

namespace game {

// Records of the game-data sheet. Each is filled only by the sheet reader through the member
// tables of RecordType() (members in declaration order) and read-only for everyone else.

enum class RoomType { Rent = 0, Decor = 1 };

// `Null` stands for the sheet name "NULL", which C++ reserves as a macro.
enum class DailyRewardsDataType { COIN = 0, SKIN = 1, Null = 2 };

// One level; row "0" is the mansion intro.
class WorldData : public framework::IRowData {
public:
  // The class name with its namespace, held as plain text. Renaming the class does not change it,
  // so the two have to be kept in step by hand.
  static constexpr const char* kTypeName = "game::WorldData";

  // The string getters return references into the row, so a result is valid only while the row is
  // alive.
  const std::string& Id() const override { return id_; }
  const std::string& WorldId() const { return worldId_; }
  const std::string& SpinePath() const { return spinePath_; }
  const std::string& LuaFile() const { return luaFile_; }
  int RewardCoin() const { return rewardCoin_; }
  // [step, steps] of the skin being earned.
  const std::vector<float>& SkinProgress() const { return skinProgress_; }
  const std::string& RewardSkin() const { return rewardSkin_; }
  const std::string& Mechanic() const { return mechanic_; }
  bool Release() const { return release_; }
  const std::string& TemplatePath() const { return templatePath_; }

  // This level completes the skin: step equals steps exactly. False with fewer than two values.
  bool HasSkinReward() const;
  // Id as a decimal integer; 0 when it is not one.
  int IdInt() const;

  // A static member, so its table can name the private fields without public setters. A field
  // added to the class needs its entry there as well, at the same position, or the reader leaves
  // it at its default.
  static framework::RSDRecordType<WorldData> RecordType();

private:
  std::string id_;
  std::string worldId_;
  std::string spinePath_;
  std::string luaFile_;
  // Numbers, flags and enums carry initializers in these records because a default-constructed row
  // would otherwise hold indeterminate values wherever the reader sets nothing.
  int rewardCoin_ = 0;
  // Empty by default, so check the size before indexing. By the rule of HasSkinReward, [3, 3]
  // completes the skin, while [2, 3] and a lone [3] do not.
  std::vector<float> skinProgress_;
  std::string rewardSkin_;
  std::string mechanic_;
  bool release_ = false;
  std::string templatePath_;
};

// One actor template of the level scripts.
class ActorData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::ActorData";

  // Declared explicitly because the constructor below suppresses the implicit one, and an empty
  // row could then no longer be created and filled afterwards.
  ActorData() = default;
  // Rows built in code by interactive commands; no icon.
  ActorData(std::string id, std::string builderType, std::string resourcePath, std::vector<std::string> tags);

  const std::string& Id() const override { return id_; }
  const std::string& BuilderType() const { return builderType_; }
  const std::string& ResourcePath() const { return resourcePath_; }
  const std::string& IconPath() const { return iconPath_; }
  const std::vector<std::string>& Tags() const { return tags_; }

  static framework::RSDRecordType<ActorData> RecordType();

private:
  std::string id_;
  std::string builderType_;
  std::string resourcePath_;
  std::string iconPath_;
  std::vector<std::string> tags_;
};

// One skin of the player character; "0" is the default skin.
class SkinData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::SkinData";

  const std::string& Id() const override { return id_; }
  const std::string& Name() const { return name_; }
  // 0 or less: not sold for coins.
  int Coin() const { return coin_; }
  // Above 0: unlocked by a rewarded video.
  int Ads() const { return ads_; }
  const std::string& PreviewImage() const { return previewImage_; }
  const std::string& SkinName() const { return skinName_; }

  static framework::RSDRecordType<SkinData> RecordType();

private:
  std::string id_;
  std::string name_;
  // The zero defaults of coin_ and ads_ fall under both rules stated at the getters: such a skin
  // is neither sold for coins nor unlocked by a video.
  int coin_ = 0;
  int ads_ = 0;
  std::string previewImage_;
  std::string skinName_;
};

// One pet. It repeats the name, price and preview fields of SkinData and adds a prefab, a room id
// and a path name. Ads is a number here, as in SkinData, whereas RenterData and DecorData keep it
// as a flag.
class PetData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::PetData";

  const std::string& Id() const override { return id_; }
  const std::string& Name() const { return name_; }
  int Coin() const { return coin_; }
  int Ads() const { return ads_; }
  const std::string& PreviewImage() const { return previewImage_; }
  const std::string& PrefabPath() const { return prefabPath_; }
  const std::string& RoomId() const { return roomId_; }
  const std::string& PathName() const { return pathName_; }

  static framework::RSDRecordType<PetData> RecordType();

private:
  std::string id_;
  std::string name_;
  int coin_ = 0;
  int ads_ = 0;
  std::string previewImage_;
  std::string prefabPath_;
  std::string roomId_;
  std::string pathName_;
};

// One renter who can be housed in a rent room. The row does not say where the renter lives:
// RentRoom holds that by keeping a Renter that points to this row.
class RenterData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::RenterData";

  const std::string& Id() const override { return id_; }
  const std::string& Name() const { return name_; }
  const std::string& PrefabPath() const { return prefabPath_; }
  const std::string& ResourcePath() const { return resourcePath_; }
  // A list, unlike the single amount in the other records, and empty by default, so a caller has
  // to check its size before taking an element.
  const std::vector<int>& Coin() const { return coin_; }
  bool Ads() const { return ads_; }
  const std::string& DialogId() const { return dialogId_; }

  static framework::RSDRecordType<RenterData> RecordType();

private:
  std::string id_;
  std::string name_;
  std::string prefabPath_;
  std::string resourcePath_;
  std::vector<int> coin_;
  bool ads_ = false;
  std::string dialogId_;
};

// One mansion room; "1" is the room of the free decor.
class RoomData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::RoomData";

  const std::string& Id() const override { return id_; }
  const std::string& Name() const { return name_; }
  // The method has the same name as the enum and hides it inside this class, so the return type
  // and the field below need the game:: qualifier.
  game::RoomType RoomType() const { return roomType_; }
  // Inclusive: both managers unlock the room once the current level is at least this value. With
  // 5, level 4 leaves it locked and level 5 opens it.
  int LevelUnlock() const { return levelUnlock_; }
  int Floor() const { return floor_; }
  int RenterCapacity() const { return renterCapacity_; }

  static framework::RSDRecordType<RoomData> RecordType();

private:
  std::string id_;
  std::string name_;
  // A row whose type is not filled in counts as a rent room, so RenterManager takes it and
  // MansionManager passes it over.
  game::RoomType roomType_ = game::RoomType::Rent;
  int levelUnlock_ = 0;
  int floor_ = 0;
  // RentRoom::Full() compares the renter count with this value using >=, so a capacity of 0 makes
  // the room full from the start and it is not offered to a renter.
  int renterCapacity_ = 0;
};

// One decor item. RoomId must match the Id of a room of type Decor: MansionManager searches only
// those, so decor that points to a rent room is dropped just like decor with an unknown room.
class DecorData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::DecorData";

  const std::string& Id() const override { return id_; }
  const std::string& RoomId() const { return roomId_; }
  // Not just display text: Decor::ParentName() returns the same string as the name of the point in
  // the room, so changing it also changes where the item is attached.
  const std::string& Name() const { return name_; }
  const std::string& ResourcePath() const { return resourcePath_; }
  const std::string& IconPath() const { return iconPath_; }
  int Coin() const { return coin_; }
  bool Ads() const { return ads_; }

  static framework::RSDRecordType<DecorData> RecordType();

private:
  std::string id_;
  std::string roomId_;
  std::string name_;
  std::string resourcePath_;
  std::string iconPath_;
  int coin_ = 0;
  bool ads_ = false;
};

// One daily reward. Read Type() before Value(), because the same text means different things: "3"
// is three coins under COIN but the skin with id 3 under SKIN.
class DailyRewardsData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::DailyRewardsData";

  const std::string& Id() const override { return id_; }
  DailyRewardsDataType Type() const { return type_; }
  // Coin amount as decimal text for COIN, skin id for SKIN.
  const std::string& Value() const { return value_; }

  static framework::RSDRecordType<DailyRewardsData> RecordType();

private:
  std::string id_;
  // A row left at its defaults reads as COIN with an empty value, so code that turns the value
  // into a number has to cope with empty text.
  DailyRewardsDataType type_ = DailyRewardsDataType::COIN;
  std::string value_;
};

// Lucky-gift weights of one level.
class LuckyGiftData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::LuckyGiftData";

  const std::string& Id() const override { return id_; }
  int Level() const { return level_; }
  // The only one of the four weights held as a float. Adding it to the others gives a float, and
  // storing it in an int would cut off a fraction.
  float PetChance() const { return petChance_; }
  int SkinChance() const { return skinChance_; }
  int DecorChance() const { return decorChance_; }
  int CoinChance() const { return coinChance_; }

  static framework::RSDRecordType<LuckyGiftData> RecordType();

private:
  std::string id_;
  int level_ = 0;
  float petChance_ = 0;
  int skinChance_ = 0;
  int decorChance_ = 0;
  int coinChance_ = 0;
};

// Ties an id to an image path, so code can refer to the id while the path is changed in the sheet
// alone.
class ImageData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::ImageData";

  const std::string& Id() const override { return id_; }
  const std::string& ResourcePath() const { return resourcePath_; }

  static framework::RSDRecordType<ImageData> RecordType();

private:
  std::string id_;
  std::string resourcePath_;
};

// Not read by the game; kept so the shipped sheet parses whole.
class AnimData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::AnimData";

  const std::string& Id() const override { return id_; }
  const std::string& PointName() const { return pointName_; }
  const std::string& AnimName() const { return animName_; }
  float Time() const { return time_; }
  bool Loop() const { return loop_; }

  static framework::RSDRecordType<AnimData> RecordType();

private:
  std::string id_;
  std::string pointName_;
  std::string animName_;
  float time_ = 0;
  bool loop_ = false;
};

// The same shape as ImageData but a separate type with its own type name, so sound rows and image
// rows cannot be passed for one another.
class AudioData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::AudioData";

  const std::string& Id() const override { return id_; }
  const std::string& ResourcePath() const { return resourcePath_; }

  static framework::RSDRecordType<AudioData> RecordType();

private:
  std::string id_;
  std::string resourcePath_;
};

// One chat text in two languages under a single id. The caller picks the language through the
// getter, and neither getter falls back to the other: a missing translation comes back as an empty
// string.
class ChatData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::ChatData";

  ChatData() = default;
  ChatData(std::string id, std::string english, std::string vietnamese);

  const std::string& Id() const override { return id_; }
  const std::string& English() const { return english_; }
  const std::string& Vietnamese() const { return vietnamese_; }

  static framework::RSDRecordType<ChatData> RecordType();

private:
  std::string id_;
  std::string english_;
  std::string vietnamese_;
};

// Registers every record above and its enumerations with the sheet reader. Idempotent.
void RegisterSheetRecords();

} // namespace game
