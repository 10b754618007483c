/*
 * Waits for a chosen frame, then saves the renderer's pixels to a file. The constructor adds a
 * Render-phase step ordered after the renderer's own, so the pixels read are those of the finished
 * frame. Success and failure are both final: either flag stops further tries. The engine and
 * renderer are held by reference and must outlive the capture.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// After the renderer's own Render-phase step.
constexpr int kAfterRenderer = 1000;
} // namespace

Screenshot::Screenshot(Engine& engine, Renderer& renderer, std::string path, std::int64_t frame)
    : engine_(engine), renderer_(renderer), path_(std::move(path)), frame_(frame) {
  systemId_ = engine_.AddSystem(FramePhase::Render, kAfterRenderer, [this] {
    // Tests for the exact frame, so a number already past when this is made is never captured.
    if (!taken_ && !failed_ && Time::FrameCount() == frame_) Capture();
  });
}

Screenshot::~Screenshot() {
  // The engine may have gone first.
  if (Engine::TryCurrent() == &engine_) engine_.RemoveSystem(systemId_);
}

void Screenshot::Capture() {
  Image image;
  if (!renderer_.Backend().ReadPixels(image)) {
    Log::Error("Cannot take the screenshot " + path_ + ": this render backend keeps no pixels");
    failed_ = true;
    return;
  }
  if (!SavePng(image, path_)) {
    failed_ = true;
    return;
  }
  taken_ = true;
  Log::Info("Screenshot of frame " + std::to_string(frame_) + " written to " + path_);
}

std::optional<Screenshot::Request> Screenshot::Parse(const std::string& text) {
  Request request{text, std::nullopt};
  // The last @ counts: "a@b@12" gives the path "a@b" and frame 12, while "shot.png@" has no digits
  // after it and stays a file name.
  const std::size_t at = text.rfind('@');
  if (at != std::string::npos && at + 1 < text.size()) {
    const std::string_view digits(text.data() + at + 1, text.size() - at - 1);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      std::int64_t frame = 0;
      auto r = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
      // A number too large for 64 bits is refused here rather than taken as part of the name.
      if (r.ec != std::errc{} || frame < 1) return std::nullopt;
      request.path = text.substr(0, at);
      request.frame = frame;
    }
  }
  // Catches both an empty text and one such as "@5".
  if (request.path.empty()) return std::nullopt;
  return request;
}

} // namespace engine
