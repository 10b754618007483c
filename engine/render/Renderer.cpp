/*
 * Turns the registered sources into one drawn frame. Construction hooks RenderFrame into the
 * engine's Render phase and makes this renderer the current one; destruction undoes both. A frame
 * collects items into a member vector, cuts or drops the masked ones, sorts keys that point back
 * into that vector, and hands the items to the backend in key order. Nothing may add, drop or move
 * items between building the keys and drawing, since a key holds only an index.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MaskClipping.h"
#include "engine/render/SpriteMask.h"

namespace engine {
namespace {
Renderer* g_current = nullptr;

// The draw order over anything with an item's sort fields.
template <class T> bool Before(const T& a, const T& b) {
  if (a.pass != b.pass) return a.pass < b.pass;
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  // Depth runs the other way from the fields above: an item at depth 10 goes before one at depth
  // 2, which then paints over it.
  if (a.depth != b.depth) return a.depth > b.depth;
  return a.sequence < b.sequence;
}
} // namespace

Renderer::Renderer(Engine& engine, std::unique_ptr<IRenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)), previous_(g_current) {
  g_current = this;
  systemId_ = engine_.AddSystem(FramePhase::Render, 0, [this] { RenderFrame(); });
}

Renderer::~Renderer() {
  // The engine may have gone first.
  if (Engine::TryCurrent() == &engine_) engine_.RemoveSystem(systemId_);
  // A renderer that is no longer current leaves the newer one in place.
  if (g_current == this) g_current = previous_;
}

Renderer* Renderer::Current() { return g_current; }

void Renderer::AddSource(IDrawSource* source) {
  if (!source || HasSource(source)) return;
  sources_.push_back(source);
  // Taking the note back lets a source that was removed and added again in the same collection
  // still be drawn this frame. A wholly new source is not in the snapshot and waits for the next
  // frame.
  if (collecting_) std::erase(removedWhileCollecting_, source);
}

void Renderer::RemoveSource(IDrawSource* source) {
  std::erase(sources_, source);
  // The walk only compares this pointer, so a source may be destroyed once it has been removed,
  // even in mid-collection.
  if (collecting_) removedWhileCollecting_.push_back(source);
}

bool Renderer::HasSource(const IDrawSource* source) const {
  return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
}

bool Renderer::DrawsBefore(const DrawItem& a, const DrawItem& b) { return Before(a, b); }

void Renderer::RenderFrame() {
  Camera* camera = Camera::Main();
  backend_->BeginFrame(camera ? camera->BackgroundColor() : fallbackClear_);

  items_.clear();
  // The frame is still begun, ended and counted, but no source is asked for items.
  if (!backend_->WantsDraws()) {
    lastDrawCount_ = 0;
    backend_->EndFrame();
    ++framesDrawn_;
    return;
  }
  // A source may unregister another while collecting: walk a snapshot and skip the gone,
  // which are noted as they go rather than looked up for every source.
  const std::vector<IDrawSource*> snapshot = sources_;
  removedWhileCollecting_.clear();
  collecting_ = true;
  try {
    for (IDrawSource* source : snapshot) {
      const bool gone = !removedWhileCollecting_.empty() &&
                        std::find(removedWhileCollecting_.begin(), removedWhileCollecting_.end(), source) !=
                            removedWhileCollecting_.end();
      if (!gone) source->CollectDraws(items_);
    }
  } catch (...) {
    collecting_ = false;
    throw;
  }
  collecting_ = false;
  ApplyMasks(camera);
  // The sort moves small keys, not the items: a frame has thousands of them.
  sortKeys_.clear();
  sortKeys_.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    sortKeys_.push_back({item.pass, item.layer, item.order, item.depth, item.sequence, i});
  }
  std::stable_sort(sortKeys_.begin(), sortKeys_.end(), Before<SortKey>);
  for (const SortKey& key : sortKeys_)
    backend_->Draw(items_[key.index]);
  lastDrawCount_ = items_.size();

  backend_->EndFrame();
  ++framesDrawn_;
}

void Renderer::ApplyMasks(const Camera* camera) {
  const auto masked = [](const DrawItem& item) {
    return item.pass == RenderPass::World && item.maskInteraction != SpriteMaskInteraction::None;
  };
  // Most of the work is skipped when no item needs cutting: no shapes are gathered.
  if (std::none_of(items_.begin(), items_.end(), masked)) return;
  std::vector<MaskShape> masks;
  if (camera) SpriteMask::CollectShapes(*camera, masks);
  // An item for which ApplySpriteMasks answers false is dropped. Without a camera the shape list
  // is empty, but masked items still go through the same call.
  std::erase_if(items_, [&](DrawItem& item) { return masked(item) && !ApplySpriteMasks(item, masks); });
}

} // namespace engine
