#include "screens/rate/StorePage.h"

#include <utility>

#include "engine/core/Log.h"

namespace screens {
namespace {

StorePage::Opener& CurrentOpener() {
  static StorePage::Opener opener;
  return opener;
}

} // namespace

std::string StorePage::Url() { return "https://play.google.com/store/apps/details?id=" + std::string(kApplicationId); }

void StorePage::Open() {
  const std::string url = Url();
  if (const Opener& opener = CurrentOpener()) {
    opener(url);
    return;
  }
  engine::Log::Info("Open URL: " + url);
}

void StorePage::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

} // namespace screens
