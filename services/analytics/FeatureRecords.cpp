/*
 * Flattens event records into ordered name and text pairs, the form in which the tracker takes
 * them. Each Fields method puts the event name first, copies text fields as they are and passes
 * enumeration fields through the AnalyticsText overload for their type. Those overloads share one
 * table lookup, TextOf, so the tables and the enumerations in the header must be changed together.
 */
#include "services/analytics/FeatureRecords.h"

#include <array>

namespace services {
namespace {

// The text of value `value` in a table that lists every value in enumeration order.
template <class E, std::size_t N> std::string_view TextOf(E value, const std::array<std::string_view, N>& texts) {
  // A negative value wraps to a huge index here, so the single upper-bound check below covers both
  // ends.
  const auto index = static_cast<std::size_t>(value);
  // For AdStatusResult, with three texts, succeed has index 2 and gives "_succeed"; a cast value
  // of 3 is out of range and gives "NONE".
  return index < N ? texts[index] : AnalyticsNone;
}

// RecordField owns its value as a string, and a string_view does not convert to one implicitly.
std::string Text(std::string_view text) { return std::string(text); }

} // namespace

// Position is the only link between a table and its enumeration: finish is 2, so it takes the
// third text. Inserting an enumerator in the middle without moving the texts would send wrong
// values with no compile error. The returned view points at a string literal, so it stays valid
// for the whole run.
std::string_view AnalyticsText(LevelStatusAction value) {
  static constexpr std::array<std::string_view, 3> texts{"NONE", "_start", "_finish"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(YesNo value) {
  static constexpr std::array<std::string_view, 3> texts{"NONE", "_yes", "_no"};
  return TextOf(value, texts);
}
// The array size must grow with the enumeration: left at 6, a seventh value would go out as
// "NONE". Raised without a new text, the last entry would be an empty view and go out as empty
// text.
std::string_view AnalyticsText(CoinSourceTrigger value) {
  static constexpr std::array<std::string_view, 6> texts{"NONE",        "_level_complete", "_ads_level_complete",
                                                         "_lucky_gift", "_renter_due",     "_new_renter"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(CoinSinkTrigger value) {
  static constexpr std::array<std::string_view, 4> texts{"NONE", "_decor", "_skin", "_pet"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(UnlockItemType value) {
  static constexpr std::array<std::string_view, 4> texts{"NONE", "_decorations", "_skins", "_pets"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(UnlockType value) {
  static constexpr std::array<std::string_view, 3> texts{"NONE", "_normal", "_watch_ads"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(AdStatusAction value) {
  static constexpr std::array<std::string_view, 4> texts{"NONE", "_banner", "_ads_reward", "_force_ads"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(AdStatusResult value) {
  static constexpr std::array<std::string_view, 3> texts{"NONE", "_fail", "_succeed"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(UnlockSkinTrigger value) {
  static constexpr std::array<std::string_view, 4> texts{"NONE", "_menu", "_luck_gift", "_level_complete"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(UnlockPetTrigger value) {
  static constexpr std::array<std::string_view, 3> texts{"NONE", "_menu", "_luck_gift"};
  return TextOf(value, texts);
}
// The order differs from CoinSourceTrigger although some texts are shared: lucky_gift is 5 here
// and 3 there, so indexes cannot be carried from one to the other.
std::string_view AnalyticsText(UnlockDecorTrigger value) {
  static constexpr std::array<std::string_view, 6> texts{"NONE",        "_menu",           "_new_renter",
                                                         "_renter_due", "_unlock_mansion", "_lucky_gift"};
  return TextOf(value, texts);
}
std::string_view AnalyticsText(UnlockRenterTrigger value) {
  static constexpr std::array<std::string_view, 3> texts{"NONE", "_menu", "_new_renter"};
  return TextOf(value, texts);
}

// Example: finish, no, level "12" and no duration give "level_status", "_finish", "_no", "12" and
// an empty text. The empty duration is still listed; leaving it out is up to the consumer.
std::vector<RecordField> Feature_LEVEL_STATUS::Fields() const {
  return {{"eventName", Text(eventName)},
          {"action_name", Text(AnalyticsText(action_name))},
          {"use_help", Text(AnalyticsText(use_help))},
          {"level", level},
          {"duration", duration}};
}

// Same layout as the coin sink record; the type of trigger selects the matching AnalyticsText
// overload.
std::vector<RecordField> Feature_COIN_SOURCE::Fields() const {
  return {{"eventName", Text(eventName)},
          {"current", current},
          {"amount", amount},
          {"trigger", Text(AnalyticsText(trigger))}};
}

std::vector<RecordField> Feature_COIN_SINK::Fields() const {
  return {{"eventName", Text(eventName)},
          {"current", current},
          {"amount", amount},
          {"trigger", Text(AnalyticsText(trigger))}};
}

// Only the two enumeration fields go through a table; item_name and from are sent exactly as the
// caller wrote them.
std::vector<RecordField> Feature_UNLOCK_ITEMS::Fields() const {
  return {{"eventName", Text(eventName)},
          {"item_type", Text(AnalyticsText(item_type))},
          {"item_name", item_name},
          {"unlock_type", Text(AnalyticsText(unlock_type))},
          {"from", from}};
}

std::vector<RecordField> Feature_RATE::Fields() const {
  return {{"eventName", Text(eventName)}, {"star", star}, {"level", level}};
}

// The keys are written out by hand, so renaming a member does not change what is sent. The capital
// A in status_Ad_position is part of the key.
std::vector<RecordField> Feature_AD_STATUS::Fields() const {
  return {{"eventName", Text(eventName)},
          {"action_name", Text(AnalyticsText(action_name))},
          {"status_Ad_position", status_Ad_position},
          {"status_result", Text(AnalyticsText(status_result))},
          {"status_internet", Text(AnalyticsText(status_internet))}};
}

// All the parameters are plain text, so an unset one is empty here and never "NONE".
std::vector<RecordField> Feature_AD_IMPRESSION::Fields() const {
  return {{"eventName", Text(eventName)},
          {"ad_platform", ad_platform},
          {"ad_source", ad_source},
          {"ad_unit_name", ad_unit_name},
          {"ad_format", ad_format},
          {"currency", currency},
          {"value", value}};
}

// The result owns its values and the names view literals, so the list remains usable after the
// record is gone.
std::vector<RecordField> Feature_UNLOCK_SKIN::Fields() const {
  return {{"eventName", Text(eventName)}, {"skin_name", skin_name}, {"trigger", Text(AnalyticsText(trigger))}};
}

std::vector<RecordField> Feature_UNLOCK_PET::Fields() const {
  return {{"eventName", Text(eventName)}, {"pet_name", pet_name}, {"trigger", Text(AnalyticsText(trigger))}};
}

std::vector<RecordField> Feature_UNLOCK_DECOR::Fields() const {
  return {{"eventName", Text(eventName)}, {"decor_name", decor_name}, {"trigger", Text(AnalyticsText(trigger))}};
}

std::vector<RecordField> Feature_UNLOCK_RENTER::Fields() const {
  return {{"eventName", Text(eventName)}, {"renter_name", renter_name}, {"trigger", Text(AnalyticsText(trigger))}};
}

std::vector<RecordField> Feature_FULL_DECOR::Fields() const {
  return {{"eventName", Text(eventName)}, {"level_id", level_id}};
}

std::vector<RecordField> Feature_SKIP_CLICK::Fields() const {
  return {{"eventName", Text(eventName)}, {"level_id", level_id}};
}

// The click and removal events carry no parameters: the list holds just the name.
std::vector<RecordField> Feature_MANSION_CLICK::Fields() const { return {{"eventName", Text(eventName)}}; }
std::vector<RecordField> Feature_SKIN_CLICK::Fields() const { return {{"eventName", Text(eventName)}}; }
std::vector<RecordField> Feature_RENTER_CLICK::Fields() const { return {{"eventName", Text(eventName)}}; }
std::vector<RecordField> Feature_APP_REMOVE::Fields() const { return {{"eventName", Text(eventName)}}; }

} // namespace services
