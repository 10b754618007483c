#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace screens {

// The game's own page in the phone's store. The address is built from the build's
// application id only (the KELVRA_APPLICATION_ID build setting), never from data.
class StorePage {
public:
  static std::string_view ApplicationId();

  using Opener = std::function<void(const std::string& url)>;

  static std::string Url();
  // Hands the page's address to the platform (engine::Application::OpenURL: the desktop's
  // browser in the window, a log line headless).
  static void Open();
  // Takes the place of the platform for tests; an empty opener puts the platform back.
  static void SetOpener(Opener opener);
};

} // namespace screens
