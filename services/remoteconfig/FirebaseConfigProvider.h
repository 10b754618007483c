#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/sdk/remoteconfig/RemoteConfigSdk.h"
#include "framework/services/ILogger.h"
#include "services/remoteconfig/IConfigProvider.h"

namespace services {

// Remote configuration over the remote-configuration SDK. Every outcome is logged through
// the logger and otherwise swallowed: the game goes on with its defaults. After a
// successful fetch the fetched values are activated, OnFetchSuccess is raised and the
// values are written back through the default config, so the preferences hold them.
// Make it with std::make_shared: a pending operation then keeps it alive.
class FirebaseConfigProvider final : public IConfigProvider,
                                     public std::enable_shared_from_this<FirebaseConfigProvider> {
public:
  explicit FirebaseConfigProvider(
      std::shared_ptr<framework::ILogger> logger,
      std::shared_ptr<engine::sdk::IRemoteConfigSdk> sdk = engine::sdk::IRemoteConfigSdk::Instance());

  engine::Event<>& OnFetchSuccess() override { return onFetchSuccess_; }
  std::shared_ptr<const IConfigValue> GetValue(std::string_view id) override;
  engine::Task<void> SetDefaultValues(std::shared_ptr<IDefaultConfig> config) override;
  engine::Task<void> Fetch() override;

  // "MM/dd/yyyy HH:mm:ss", the date form of the log lines.
  static std::string DateText(engine::UtcTime time);

private:
  void WriteBack();

  std::shared_ptr<framework::ILogger> logger;
  std::shared_ptr<engine::sdk::IRemoteConfigSdk> sdk_;
  std::shared_ptr<IDefaultConfig> defaultConfig;
  engine::Event<> onFetchSuccess_;
  // Raised inside only; nothing listens.
  engine::Event<> onFetchFailure_;
  engine::Event<> onDefaultsSet_;
};

} // namespace services
