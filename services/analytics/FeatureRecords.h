/*
 * Defines the typed events the game can report and the enumerations that limit some of their
 * parameters. A caller fills a record, by constructor or field by field, and the tracker reads it
 * through Fields, which turns enumeration members into text with AnalyticsText. Records hold only
 * their own values and do no sending themselves. The enumerators' order matters, because their
 * numeric values index the text tables in the source file.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsRecord.h"

namespace services {

// Value sets of the event records. Each value is sent by its text (AnalyticsText), which
// keeps the leading underscore: LevelStatusAction::finish goes out as "_finish".
enum class LevelStatusAction { NONE, start, finish };
// Not interchangeable with bool: yes is 1 and no is 2, so casting true gives yes but casting false
// gives NONE. Convert with an explicit condition.
enum class YesNo { NONE, yes, no };
// NONE must stay first here and in the other sets: it has value 0, the index of the "NONE" text,
// and is the default of the record fields.
enum class CoinSourceTrigger { NONE, level_complete, ads_level_complete, lucky_gift, renter_due, new_renter };
enum class CoinSinkTrigger { NONE, decor, skin, pet };
enum class UnlockItemType { NONE, decorations, skins, pets };
enum class UnlockType { NONE, normal, watch_ads };
// Names the kind of ad: the tracked adapters use banner for banners, ads_reward for rewarded
// videos and force_ads for interstitials.
enum class AdStatusAction { NONE, banner, ads_reward, force_ads };
enum class AdStatusResult { NONE, fail, succeed };
enum class UnlockSkinTrigger { NONE, menu, luck_gift, level_complete };
enum class UnlockPetTrigger { NONE, menu, luck_gift };
// Add new values at the end, together with a text at the same position in the table; inserting one
// earlier shifts the meaning of all that follow.
enum class UnlockDecorTrigger { NONE, menu, new_renter, renter_due, unlock_mansion, lucky_gift };
enum class UnlockRenterTrigger { NONE, menu, new_renter };

// One overload per enumeration, so the argument's type picks the table. A value outside the
// enumeration yields "NONE" instead of failing.
std::string_view AnalyticsText(LevelStatusAction value);
std::string_view AnalyticsText(YesNo value);
std::string_view AnalyticsText(CoinSourceTrigger value);
std::string_view AnalyticsText(CoinSinkTrigger value);
std::string_view AnalyticsText(UnlockItemType value);
std::string_view AnalyticsText(UnlockType value);
std::string_view AnalyticsText(AdStatusAction value);
std::string_view AnalyticsText(AdStatusResult value);
std::string_view AnalyticsText(UnlockSkinTrigger value);
std::string_view AnalyticsText(UnlockPetTrigger value);
std::string_view AnalyticsText(UnlockDecorTrigger value);
std::string_view AnalyticsText(UnlockRenterTrigger value);

// Event records. Fields are public and keep the names the service receives; unset
// enumeration fields go out as "NONE", empty text fields are left out.

struct Feature_LEVEL_STATUS final : IEventData {
  // Static, so it belongs to the type and takes no constructor argument; Fields adds it in front
  // of the instance's values.
  static constexpr std::string_view eventName = "level_status";
  LevelStatusAction action_name = LevelStatusAction::NONE;
  YesNo use_help = YesNo::NONE;
  // Numbers travel as text, so the caller chooses their formatting.
  std::string level;
  std::string duration;

  Feature_LEVEL_STATUS() = default;
  // The parameters share the fields' names: inside each pair of parentheses the name means the
  // parameter. Duration may be omitted, as for a level that has only started, and is then empty.
  Feature_LEVEL_STATUS(LevelStatusAction action_name, YesNo use_help, std::string level, std::string duration = {})
      : action_name(action_name), use_help(use_help), level(std::move(level)), duration(std::move(duration)) {}
  std::vector<RecordField> Fields() const override;
};

// Amounts are text and are not checked here; neither the sign nor the relation between current and
// amount is enforced.
struct Feature_COIN_SOURCE final : IEventData {
  static constexpr std::string_view eventName = "coin_source";
  std::string current;
  std::string amount;
  CoinSourceTrigger trigger = CoinSourceTrigger::NONE;

  Feature_COIN_SOURCE() = default;
  Feature_COIN_SOURCE(std::string current, std::string amount, CoinSourceTrigger trigger)
      : current(std::move(current)), amount(std::move(amount)), trigger(trigger) {}
  std::vector<RecordField> Fields() const override;
};

// Separate from the coin source record so that a source trigger cannot be passed for a sink: the
// scoped enumerations do not convert into each other.
struct Feature_COIN_SINK final : IEventData {
  static constexpr std::string_view eventName = "coin_sink";
  std::string current;
  std::string amount;
  CoinSinkTrigger trigger = CoinSinkTrigger::NONE;

  Feature_COIN_SINK() = default;
  Feature_COIN_SINK(std::string current, std::string amount, CoinSinkTrigger trigger)
      : current(std::move(current)), amount(std::move(amount)), trigger(trigger) {}
  std::vector<RecordField> Fields() const override;
};

// Mixes closed and open values: the item type and unlock type come from enumerations, while
// item_name and from accept arbitrary text.
struct Feature_UNLOCK_ITEMS final : IEventData {
  static constexpr std::string_view eventName = "unlock_items";
  UnlockItemType item_type = UnlockItemType::NONE;
  std::string item_name;
  UnlockType unlock_type = UnlockType::NONE;
  std::string from;

  Feature_UNLOCK_ITEMS() = default;
  Feature_UNLOCK_ITEMS(UnlockItemType item_type, std::string item_name, UnlockType unlock_type, std::string from)
      : item_type(item_type), item_name(std::move(item_name)), unlock_type(unlock_type), from(std::move(from)) {}
  std::vector<RecordField> Fields() const override;
};

// Both constructor arguments are strings, so swapping star and level compiles without complaint;
// keep the order.
struct Feature_RATE final : IEventData {
  static constexpr std::string_view eventName = "rate";
  std::string star;
  std::string level;

  Feature_RATE() = default;
  Feature_RATE(std::string star, std::string level) : star(std::move(star)), level(std::move(level)) {}
  std::vector<RecordField> Fields() const override;
};

// One record serves the different ad kinds and both outcomes: action_name tells the kind and
// status_result the outcome. A failed banner, for instance, combines "_banner" with "_fail".
struct Feature_AD_STATUS final : IEventData {
  static constexpr std::string_view eventName = "ad_status";
  AdStatusAction action_name = AdStatusAction::NONE;
  std::string status_Ad_position;
  AdStatusResult status_result = AdStatusResult::NONE;
  YesNo status_internet = YesNo::NONE;

  Feature_AD_STATUS() = default;
  Feature_AD_STATUS(AdStatusAction action_name, std::string status_Ad_position, AdStatusResult status_result,
                    YesNo status_internet)
      : action_name(action_name), status_Ad_position(std::move(status_Ad_position)), status_result(status_result),
        status_internet(status_internet) {}
  std::vector<RecordField> Fields() const override;
};

// Has no constructor with values, and its virtual functions keep it from being an aggregate, so it
// is default-constructed and then filled by field name. With six strings in a row, that also
// avoids mixing up positions.
struct Feature_AD_IMPRESSION final : IEventData {
  static constexpr std::string_view eventName = "ad_impression";
  std::string ad_platform;
  std::string ad_source;
  std::string ad_unit_name;
  std::string ad_format;
  std::string currency;
  // Text like the rest, so a numeric revenue has to be formatted before it is stored here.
  std::string value;

  std::vector<RecordField> Fields() const override;
};

// Declared for the analytics plan; the game sends none of these.

struct Feature_UNLOCK_SKIN final : IEventData {
  static constexpr std::string_view eventName = "unlock_skin";
  std::string skin_name;
  UnlockSkinTrigger trigger = UnlockSkinTrigger::NONE;
  std::vector<RecordField> Fields() const override;
};

struct Feature_UNLOCK_PET final : IEventData {
  static constexpr std::string_view eventName = "unlock_pet";
  std::string pet_name;
  UnlockPetTrigger trigger = UnlockPetTrigger::NONE;
  std::vector<RecordField> Fields() const override;
};

// Has its own trigger set, wider than those of skins and pets, so the trigger types cannot be
// exchanged between these records.
struct Feature_UNLOCK_DECOR final : IEventData {
  static constexpr std::string_view eventName = "unlock_decor";
  std::string decor_name;
  UnlockDecorTrigger trigger = UnlockDecorTrigger::NONE;
  std::vector<RecordField> Fields() const override;
};

struct Feature_UNLOCK_RENTER final : IEventData {
  static constexpr std::string_view eventName = "unlock_renter";
  std::string renter_name;
  UnlockRenterTrigger trigger = UnlockRenterTrigger::NONE;
  std::vector<RecordField> Fields() const override;
};

// Carries the level as text; an unset level_id is an empty string, not "NONE".
struct Feature_FULL_DECOR final : IEventData {
  static constexpr std::string_view eventName = "full_decor";
  std::string level_id;
  std::vector<RecordField> Fields() const override;
};

struct Feature_SKIP_CLICK final : IEventData {
  static constexpr std::string_view eventName = "skip_click";
  std::string level_id;
  std::vector<RecordField> Fields() const override;
};

// Holds no data, so two instances produce the same list; the type alone tells which event it is.
struct Feature_MANSION_CLICK final : IEventData {
  static constexpr std::string_view eventName = "mansion_click";
  std::vector<RecordField> Fields() const override;
};

struct Feature_SKIN_CLICK final : IEventData {
  static constexpr std::string_view eventName = "skin_click";
  std::vector<RecordField> Fields() const override;
};

struct Feature_RENTER_CLICK final : IEventData {
  static constexpr std::string_view eventName = "renter_click";
  std::vector<RecordField> Fields() const override;
};

struct Feature_APP_REMOVE final : IEventData {
  static constexpr std::string_view eventName = "app_remove";
  std::vector<RecordField> Fields() const override;
};

} // namespace services
