/*
 * Nothing is cached: each call asks the backend of whichever renderer is current at that moment.
 */
#include "engine/render/Screen.h"

#include "engine/render/Renderer.h"

namespace engine {

int Screen::Width() {
  Renderer* renderer = Renderer::Current();
  return renderer ? renderer->Backend().ScreenWidth() : ReferenceWidth;
}

int Screen::Height() {
  Renderer* renderer = Renderer::Current();
  return renderer ? renderer->Backend().ScreenHeight() : ReferenceHeight;
}

} // namespace engine
