/*
 * Stands in for a real renderer by answering each call at once and raising counters, so the frame
 * loop runs the same path with no device behind it.
 */
#include "engine/render/null/NullRenderBackend.h"

namespace engine {
namespace {
class NullTexture final : public Texture {
public:
  NullTexture(int width, int height, TextureFilter filter) : Texture(filter), width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }

private:
  int width_;
  int height_;
};
} // namespace

NullRenderBackend::NullRenderBackend(int width, int height, Draws draws)
    : width_(width), height_(height), draws_(draws) {}

std::shared_ptr<Texture> NullRenderBackend::CreateTexture(const Image& image, TextureFilter filter) {
  // Copies only the size, so even an empty image gives a texture rather than null.
  return std::make_shared<NullTexture>(image.width, image.height, filter);
}

void NullRenderBackend::BeginFrame(Color) {}

// Counts under Draws::Skip too; that mode only changes what WantsDraws tells the caller.
void NullRenderBackend::Draw(const DrawItem&) { ++drawCalls_; }

void NullRenderBackend::EndFrame() { ++framesEnded_; }

bool NullRenderBackend::ReadPixels(Image&) { return false; }

} // namespace engine
