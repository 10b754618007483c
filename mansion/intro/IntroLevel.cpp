/*
 * Keeps one program-wide maker function and calls it for each intro level requested.
 */
#include "mansion/intro/IntroLevel.h"

#include <utility>

#include "engine/core/Log.h"

namespace mansion {
namespace {

IIntroLevel::Maker& TheMaker() {
  static IIntroLevel::Maker maker;
  return maker;
}

} // namespace

void IIntroLevel::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

std::unique_ptr<IIntroLevel> IIntroLevel::Make() {
  // Calling an empty std::function would throw, so a missing maker is logged and reported as null.
  if (!TheMaker()) {
    engine::Log::Error("Mansion intro: no intro level to play");
    return nullptr;
  }
  return TheMaker()();
}

} // namespace mansion
