#pragma once

#include <memory>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "services/remoteconfig/IConfigValue.h"
#include "services/remoteconfig/IDefaultConfig.h"

namespace services {

// Remote configuration: values by key over the defaults the game supplies. The tasks end
// once the SDK's operation and its handling are done; the game does not wait for them.
class IConfigProvider {
public:
  virtual ~IConfigProvider() = default;

  // Fetched values are active.
  virtual engine::Event<>& OnFetchSuccess() = 0;
  virtual std::shared_ptr<const IConfigValue> GetValue(std::string_view id) = 0;
  virtual engine::Task<void> SetDefaultValues(std::shared_ptr<IDefaultConfig> config) = 0;
  virtual engine::Task<void> Fetch() = 0;
};

} // namespace services
