#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/RenderTypes.h"

namespace engine {

// Headless drawing: textures keep only their size, nothing is drawn, no pixels kept.
// It counts what it was asked to do, for checks of the frame loop. With Draws::Skip it
// asks for no draws at all, as a headless run of the game needs none; tests keep them, so
// that every frame's draw collection still runs under them.
class NullRenderBackend final : public IRenderBackend {
public:
  enum class Draws { Collect, Skip };

  explicit NullRenderBackend(int width = ReferenceWidth, int height = ReferenceHeight, Draws draws = Draws::Collect);

  std::shared_ptr<Texture> CreateTexture(const Image& image, TextureFilter filter) override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void BeginFrame(Color clear) override;
  void Draw(const DrawItem& item) override;
  void EndFrame() override;
  bool ReadPixels(Image& out) override;
  bool KeepsPixels() const override { return false; }
  bool WantsDraws() const override { return draws_ == Draws::Collect; }

  std::int64_t FramesEnded() const { return framesEnded_; }
  std::int64_t DrawCalls() const { return drawCalls_; }

private:
  int width_;
  int height_;
  Draws draws_;
  std::int64_t framesEnded_ = 0;
  std::int64_t drawCalls_ = 0;
};

} // namespace engine
