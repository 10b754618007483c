/*
 * Creates each do-nothing adapter on the first call of its Instance and returns that same object
 * afterwards; the function-local statics construct once even when several threads make the first
 * call together.
 */
#include "services/ads/NullAdAdapters.h"

namespace services {

const std::shared_ptr<NullBannerAdapter>& NullBannerAdapter::Instance() {
  static const auto instance = std::make_shared<NullBannerAdapter>(Key{});
  return instance;
}

const std::shared_ptr<NullInterstitialAdapter>& NullInterstitialAdapter::Instance() {
  static const auto instance = std::make_shared<NullInterstitialAdapter>(Key{});
  return instance;
}

const std::shared_ptr<NullRewardVideoAdapter>& NullRewardVideoAdapter::Instance() {
  static const auto instance = std::make_shared<NullRewardVideoAdapter>(Key{});
  return instance;
}

} // namespace services
