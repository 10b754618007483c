#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/render/Sprite.h"

namespace mansion {

// One would-be renter on the offer screen: who, how it is taken (a video or not), the
// coins it pays on moving in, and what the option shows of it.
struct RenterOffer {
  RenterOffer(std::string id, bool isAds, int coin, std::string talk, std::string nameShort,
              std::shared_ptr<engine::Sprite> sprite)
      : Id(std::move(id)), IsAds(isAds), Coin(coin), Talk(std::move(talk)), NameShort(std::move(nameShort)),
        Sprite(std::move(sprite)) {}

  std::string Id;
  bool IsAds = false;
  int Coin = 0;
  std::string Talk;
  std::string NameShort;
  std::shared_ptr<engine::Sprite> Sprite;
};

} // namespace mansion
