/*
 * Stands in for remote configuration without any remote source: each key gets the same shared zero
 * value, and both tasks are handed back already completed, so there is nothing to wait for.
 */
#include "services/remoteconfig/NullConfigProvider.h"

namespace services {

const std::shared_ptr<const NullConfigValue>& NullConfigValue::Instance() {
  static const std::shared_ptr<const NullConfigValue> value = std::make_shared<NullConfigValue>();
  return value;
}

std::shared_ptr<const IConfigValue> NullConfigProvider::GetValue(std::string_view) {
  return NullConfigValue::Instance();
}

engine::Task<void> NullConfigProvider::SetDefaultValues(std::shared_ptr<IDefaultConfig>) {
  return engine::Task<void>::CompletedTask();
}

engine::Task<void> NullConfigProvider::Fetch() { return engine::Task<void>::CompletedTask(); }

} // namespace services
