/*
 * Adapters that accept calls without effect, so that a holder such as RewardVideoDecorator can
 * replace a null adapter once and then call it unchecked.
 */
#pragma once

#include <memory>

#include "services/ads/IAdAdapter.h"

namespace services {

// Do-nothing adapters: never ready, never raise anything. One shared instance of each lives
// for the whole run.
class NullBannerAdapter final : public IBannerAdapter {
public:
  static const std::shared_ptr<NullBannerAdapter>& Instance();

  void Load(AdPlacement, BannerSize, BannerPosition) override {}
  void Show() override {}
  void Hide() override {}

private:
  // make_shared needs a public constructor; since outside code cannot name this private type,
  // construction is steered to Instance.
  struct Key {};

public:
  explicit NullBannerAdapter(Key) {}
};

class NullInterstitialAdapter final : public IInterstitialAdapter {
public:
  static const std::shared_ptr<NullInterstitialAdapter>& Instance();

  bool IsReady() const override { return false; }
  void Load() override {}
  void Show(AdPlacement) override {}

private:
  struct Key {};

public:
  explicit NullInterstitialAdapter(Key) {}
};

class NullRewardVideoAdapter final : public IRewardVideoAdapter {
public:
  static const std::shared_ptr<NullRewardVideoAdapter>& Instance();

  bool IsReady() const override { return false; }
  void Load() override {}
  // Raises neither a reward nor a failure, so a caller must not wait for an event after it.
  void Show(RewardData) override {}

private:
  struct Key {};

public:
  explicit NullRewardVideoAdapter(Key) {}
};

} // namespace services
