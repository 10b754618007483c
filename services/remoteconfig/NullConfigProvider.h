#pragma once

#include "services/remoteconfig/IConfigProvider.h"

namespace services {

// The value of every key with no remote configuration: 0, the empty text, false.
class NullConfigValue final : public IConfigValue {
public:
  // One shared instance serves every key.
  static const std::shared_ptr<const NullConfigValue>& Instance();

  float Float() const override { return 0.0f; }
  int Int() const override { return 0; }
  std::string String() const override { return {}; }
  bool Boolean() const override { return false; }
};

// Remote configuration that does nothing: its tasks have ended already and it never
// raises OnFetchSuccess.
class NullConfigProvider final : public IConfigProvider {
public:
  engine::Event<>& OnFetchSuccess() override { return onFetchSuccess_; }
  std::shared_ptr<const IConfigValue> GetValue(std::string_view id) override;
  engine::Task<void> SetDefaultValues(std::shared_ptr<IDefaultConfig> config) override;
  engine::Task<void> Fetch() override;

private:
  engine::Event<> onFetchSuccess_;
};

} // namespace services
