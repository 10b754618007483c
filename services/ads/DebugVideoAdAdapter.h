#pragma once

#include "services/ads/IAdAdapter.h"

namespace services {

// Grants every rewarded video at once, without a video. For tests and debug tools only:
// it lives in this header alone so that no game build links it by accident.
class DebugVideoAdAdapter final : public IRewardVideoAdapter {
public:
  bool IsReady() const override { return true; }
  void Load() override {}
  // Rewards before returning, with the very request given.
  void Show(RewardData rewardData) override { OnRewarded.Invoke(rewardData); }
};

} // namespace services
