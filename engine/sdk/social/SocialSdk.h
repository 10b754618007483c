#pragma once

#include <memory>

namespace engine::sdk {

// The social-network SDK as the game sees it: initialized once at start-up.
class ISocialSdk {
public:
  virtual ~ISocialSdk() = default;

  // The game asks for no initialization callbacks, so none are offered.
  virtual void Init() = 0;
  virtual bool IsInitialized() const = 0;

  // The SDK of this run: the stand-in unless another was installed.
  static std::shared_ptr<ISocialSdk> Instance();
  // Null puts the default back.
  static void SetInstance(std::shared_ptr<ISocialSdk> sdk);
};

} // namespace engine::sdk
