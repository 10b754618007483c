#pragma once

#include <memory>

#include "framework/localization/Language.h"

namespace framework {

// Told the language whenever it changes. A listener that is destroyed without unregistering
// is skipped from then on: services hold listeners through AliveToken, never by ownership.
class ILocalizable {
public:
  virtual ~ILocalizable() = default;
  virtual void OnLocalizing(Language language) = 0;

  // Expires with this object. A copy gets a token of its own, as it is not registered.
  std::weak_ptr<const void> AliveToken() const { return token_; }

protected:
  ILocalizable() = default;
  ILocalizable(const ILocalizable&) {}
  ILocalizable& operator=(const ILocalizable&) { return *this; }

private:
  std::shared_ptr<const void> token_ = std::make_shared<char>();
};

} // namespace framework
