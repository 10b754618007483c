#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/RenderTypes.h"

namespace engine {

// Headless drawing: textures keep only their size, nothing is drawn, no pixels kept.
// It counts what it was asked to do, for checks of the frame loop.
class NullRenderBackend final : public IRenderBackend {
public:
  explicit NullRenderBackend(int width = ReferenceWidth, int height = ReferenceHeight);

  std::shared_ptr<Texture> CreateTexture(const Image& image, TextureFilter filter) override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void BeginFrame(Color clear) override;
  void Draw(const DrawItem& item) override;
  void EndFrame() override;
  [[nodiscard]] bool ReadPixels(Image& out) override;

  std::int64_t FramesEnded() const { return framesEnded_; }
  std::int64_t DrawCalls() const { return drawCalls_; }

private:
  int width_;
  int height_;
  std::int64_t framesEnded_ = 0;
  std::int64_t drawCalls_ = 0;
};

} // namespace engine
