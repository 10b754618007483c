#pragma once

#include <memory>

#include "engine/render/sdl/SdlRenderBackend.h"

namespace engine::sdl {

// The SDL software renderer drawing into an RGBA surface: real pixels with no display
// and no video subsystem, for screenshots and pixel tests.
class SdlOffscreenBackend final : public SdlRenderBackend {
public:
  // Null (logged) when SDL cannot make the surface or its renderer.
  static std::unique_ptr<SdlOffscreenBackend> Create(int width = ReferenceWidth, int height = ReferenceHeight);
  ~SdlOffscreenBackend() override;

  void EndFrame() override;
  // The surface as it stood at the last EndFrame; false before the first frame ends
  // and while a frame is being drawn.
  [[nodiscard]] bool ReadPixels(Image& out) override;

  struct Key {
  private:
    friend class SdlOffscreenBackend;
    Key() = default;
  };
  SdlOffscreenBackend(Key, SurfacePtr surface, RendererPtr renderer);

private:
  SurfacePtr surface_;
  bool hasFrame_ = false;
};

} // namespace engine::sdl
