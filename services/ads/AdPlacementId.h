/*
 * Holds the texts that say where an ad was asked for and, for rewarded video, what it pays. The
 * two structs run in parallel: a reward id has the same member name as its placement, so a new
 * rewarded placement needs an entry in both. Callers should pair them by member name, because the
 * texts themselves do not match.
 */
#pragma once

#include <string_view>

namespace services {

// The placement names the game's screens ask for ads with. Case-sensitive.
struct AdPlacementId {
  // Banner, StartAds and the two Force placements pay no reward, so they have no entry in
  // AdRewardId.
  static constexpr std::string_view Banner = "Banner";
  static constexpr std::string_view ForceLevelComplete = "ForceLevelComplete";
  static constexpr std::string_view StartAds = "StartAds";
  static constexpr std::string_view ForceLevelReplay = "ForceLevelReplay";
  static constexpr std::string_view SkipLevel = "SkipLevel";
  static constexpr std::string_view HintLevel = "HintLevel";
  static constexpr std::string_view LevelCoinMul = "LevelCoinMul";
  static constexpr std::string_view ClaimSkin = "ClaimSkin";
  static constexpr std::string_view HomeSkinUnlock = "HomeSkinUnlock";
  // Pets report the skin placement: the two share one text.
  static constexpr std::string_view HomePetUnlock = "HomeSkinUnlock";
  static constexpr std::string_view DailyGift = "DailyGift";
  static constexpr std::string_view LuckyGift = "LuckyGift";
  static constexpr std::string_view MansionDecor = "MansionDecor";
  static constexpr std::string_view Renter = "Renter";
  static constexpr std::string_view RenterDue = "RenterDue";
};

// The reward id that goes with each rewarded placement.
struct AdRewardId {
  static constexpr std::string_view SkipLevel = "skip";
  static constexpr std::string_view HintLevel = "hint";
  static constexpr std::string_view LevelCoinMul = "mulcoin";
  // The text resembles the LuckyGift placement, whose own id is "gift". ClaimSkinPresenter repeats
  // this id and its placement as its own constants, so a change here must be made there too.
  static constexpr std::string_view ClaimSkin = "luckyGift";
  static constexpr std::string_view HomeSkinUnlock = "skin";
  // With the placement text shared, this id is what tells a pet unlock from a skin unlock.
  static constexpr std::string_view HomePetUnlock = "pet";
  static constexpr std::string_view DailyGift = "daily";
  static constexpr std::string_view LuckyGift = "gift";
  static constexpr std::string_view MansionDecor = "decor";
  static constexpr std::string_view Renter = "claim";
  static constexpr std::string_view RenterDue = "renterDue";
};

} // namespace services
