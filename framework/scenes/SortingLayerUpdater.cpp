/*
 * Keeps the registered layers and ticks them once per LateUpdate, passing the same time to each.
 * The list gives the order and the id set answers membership, so add, remove and the sweep after
 * the ticks must change both together.
 */
#include "framework/scenes/SortingLayerUpdater.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/scenes/AutoSortingLayer.h"

namespace framework {

void SortingLayerUpdater::Awake() {
  SingletonComponent<SortingLayerUpdater>::Awake();
  sortingLayers_.reserve(50);
  created_ = true;
}

void SortingLayerUpdater::add(AutoSortingLayer& layer) {
  // The created_ test comes first: a layer refused before Awake must leave no id behind, or its
  // later registration would be taken for a duplicate.
  if (!created_ || !lookup_.insert(layer.InstanceId()).second) return;
  sortingLayers_.push_back({engine::Ref<AutoSortingLayer>(&layer), layer.InstanceId()});
}

void SortingLayerUpdater::remove(AutoSortingLayer& layer) {
  const std::int64_t id = layer.InstanceId();
  if (lookup_.erase(id) == 0) return;
  std::erase_if(sortingLayers_, [id](const Entry& entry) { return entry.id == id; });
}

void SortingLayerUpdater::Add(AutoSortingLayer& layer) {
  if (SortingLayerUpdater* updater = Instance()) updater->add(layer);
}

void SortingLayerUpdater::Remove(AutoSortingLayer& layer) {
  if (SortingLayerUpdater* updater = Instance()) updater->remove(layer);
}

bool SortingLayerUpdater::Contains(const AutoSortingLayer& layer) const { return lookup_.contains(layer.InstanceId()); }

void SortingLayerUpdater::LateUpdate() {
  const auto now = static_cast<float>(engine::Time::TimeSinceStart());
  // A snapshot, so a tick may register or unregister layers.
  const std::vector<Entry> snapshot = sortingLayers_;
  // A layer registered by a tick waits for the next frame, and the reference is resolved only at
  // its turn, so one destroyed by an earlier tick is skipped.
  for (const Entry& entry : snapshot) {
    if (AutoSortingLayer* layer = entry.layer.Get()) layer->Tick(now);
  }
  // Components destroyed without unregistering are dropped.
  std::erase_if(sortingLayers_, [this](const Entry& entry) {
    if (entry.layer) return false;
    // The id comes from the entry because the layer can no longer be asked for it.
    lookup_.erase(entry.id);
    return true;
  });
}

} // namespace framework
