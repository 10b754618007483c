#pragma once

#include <memory>
#include <string>

namespace engine::sdk {

enum class AttributionEnvironment { Sandbox, Production };

// Levels as the attribution SDK numbers them: 5 error, 7 suppress.
struct AttributionConfig {
  std::string appToken; // a credential: never logged or journaled
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  bool allowSuppressLogLevel = false;
  int logLevel = 5;
};

// The install-attribution SDK as the game sees it: configured and started once.
class IAttributionSdk {
public:
  virtual ~IAttributionSdk() = default;

  virtual void Start(const AttributionConfig& config) = 0;
  virtual bool IsStarted() const = 0;

  // The SDK of this run: the stand-in unless another was installed.
  static std::shared_ptr<IAttributionSdk> Instance();
  // Null puts the default back.
  static void SetInstance(std::shared_ptr<IAttributionSdk> sdk);
};

} // namespace engine::sdk
