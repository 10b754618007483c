#pragma once

#include <memory>
#include <optional>

#include "services/ads/AutoReload.h"
#include "services/ads/BannerDecorator.h"
#include "services/ads/IRequestStrategy.h"

namespace services {

// Loads the banner again, with the request of its last Load, when its strategy says so
// after a failed load.
class AutoRequestBanner final : public BannerDecorator {
public:
  AutoRequestBanner(std::shared_ptr<IRequestStrategy> requestStrategy, std::shared_ptr<IBannerAdapter> adapter);

  void Load(AdPlacement placement, BannerSize size, BannerPosition position) override;

  IRequestStrategy& RequestStrategy() const { return reload_.Strategy(); }

protected:
  void LoadSucceededHandler(const AdPlacement& placement) override;
  void LoadFailedHandler(const AdError& error) override;

private:
  struct Request {
    AdPlacement placement;
    BannerSize size;
    BannerPosition position;
  };
  void Reload();

  std::optional<Request> lastRequest_;
  AutoReload reload_;
};

} // namespace services
