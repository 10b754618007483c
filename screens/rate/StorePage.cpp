/*
 * Builds the store address from the compiled-in application id and hands it to a replaceable
 * opener, or to the platform when none is set.
 */
#include "screens/rate/StorePage.h"

#include <utility>

#include "engine/scenes/Application.h"

#ifndef KELVRA_APPLICATION_ID
#error "KELVRA_APPLICATION_ID is set by the build (screens/CMakeLists.txt)"
#endif

namespace screens {
namespace {

// A function-local static is created on first use, so an opener can be set during start-up too.
StorePage::Opener& CurrentOpener() {
  static StorePage::Opener opener;
  return opener;
}

} // namespace

std::string_view StorePage::ApplicationId() { return KELVRA_APPLICATION_ID; }

std::string StorePage::Url() { return "https://play.google.com/store/apps/details?id=" + std::string(ApplicationId()); }

void StorePage::Open() {
  const std::string url = Url();
  // An empty function tests as false and falls through to the platform.
  if (const Opener& opener = CurrentOpener()) {
    opener(url);
    return;
  }
  static_cast<void>(engine::Application::OpenURL(url)); // it logs an address it could not open
}

void StorePage::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

} // namespace screens
