#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace screens {

// The game's own page in the phone's store. The address is built from the build's
// application id only, never from data.
class StorePage {
public:
  static constexpr std::string_view kApplicationId = "com.kelvra.puzzle";

  using Opener = std::function<void(const std::string& url)>;

  static std::string Url();
  // Hands the page's address to the platform's opener.
  static void Open();
  // The platform's open-URL call; the default only logs the address (desktop and
  // headless runs have no store). An empty opener puts the default back.
  static void SetOpener(Opener opener);
};

} // namespace screens
