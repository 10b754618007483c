#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;
class Engine;

// Draws every registered source once per frame at the Render phase: clear to the main
// camera's background, gather the sources' quads, sort them by (pass, layer, order,
// farther depth first, sequence) keeping submission order among equals, draw, present.
// World items that meet sprite masks are cut to them before sorting.
// One per engine run; it must be made after the engine and go before it.
class Renderer {
public:
  Renderer(Engine& engine, std::unique_ptr<IRenderBackend> backend);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The most recently made renderer still alive, or null.
  static Renderer* Current();

  IRenderBackend& Backend() { return *backend_; }

  // Sources are drawn in registration order among equal keys. Adding twice keeps one
  // entry; removing an unknown source does nothing. Safe to call while a frame draws.
  void AddSource(IDrawSource* source);
  void RemoveSource(IDrawSource* source);
  bool HasSource(const IDrawSource* source) const;
  std::size_t SourceCount() const { return sources_.size(); }

  // Clear colour when no camera is rendering.
  void SetFallbackClearColor(Color color) { fallbackClear_ = color; }

  // One frame, as the Render phase runs it.
  void RenderFrame();
  std::int64_t FramesDrawn() const { return framesDrawn_; }
  std::size_t LastDrawCount() const { return lastDrawCount_; }

  // The draw order: true when a goes before b.
  static bool DrawsBefore(const DrawItem& a, const DrawItem& b);

private:
  // Cuts the masked world items to the sprite masks seen through `camera`.
  void ApplyMasks(const Camera* camera);

  Engine& engine_;
  std::unique_ptr<IRenderBackend> backend_;
  std::vector<IDrawSource*> sources_;
  // Sources removed while the frame collects from a snapshot of them.
  std::vector<IDrawSource*> removedWhileCollecting_;
  bool collecting_ = false;
  std::vector<DrawItem> items_;
  // DrawsBefore's fields of each item, with its place in items_.
  struct SortKey {
    int pass;
    int layer;
    int order;
    float depth;
    std::int64_t sequence;
    std::size_t index;
  };
  std::vector<SortKey> sortKeys_;
  std::uint64_t systemId_ = 0;
  Color fallbackClear_ = Color::Black();
  std::int64_t framesDrawn_ = 0;
  std::size_t lastDrawCount_ = 0;
  Renderer* previous_ = nullptr;
};

} // namespace engine
