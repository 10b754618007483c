#pragma once

namespace engine {

// Size in pixels of what is drawn: the current renderer's screen, else the reference
// resolution (720x1280), so layout code gives the same answers headless.
class Screen {
public:
  static int Width();
  static int Height();
};

} // namespace engine
