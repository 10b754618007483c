#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::sdk {

// The full-screen stand-in for an ad on screen: a dark backdrop that takes every touch
// (a tap on it is a click on the ad), a title, and the Watch and Close buttons. It lives
// in the persistent scene, so a scene load under it does not take it away; it is
// destroyed with this object.
class AdOverlay {
public:
  struct Handlers {
    std::function<void()> onWatch;
    std::function<void()> onClose;
    std::function<void()> onClick;
  };

  static constexpr int SortingOrder = 32000; // above every screen of the game
  static constexpr std::string_view RootName = "AdOverlay";
  static constexpr std::string_view WatchName = "Watch";
  static constexpr std::string_view CloseName = "Close";

  // Null, logged, when there is no scene to build it in.
  static std::unique_ptr<AdOverlay> Open(std::string_view title, Handlers handlers);
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  GameObject* Root() const { return root_.Get(); }
  GameObject* WatchButton() const { return watch_.Get(); }
  GameObject* CloseButton() const { return close_.Get(); }

private:
  AdOverlay() = default;

  Ref<GameObject> root_;
  Ref<GameObject> watch_;
  Ref<GameObject> close_;
  std::vector<Subscription> clicks_;
};

} // namespace engine::sdk
