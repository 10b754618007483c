#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "framework/scenes/AutoSortingLayer.h"
#include "framework/scenes/SingletonComponent.h"

namespace framework {

// Refreshes the depth of every registered AutoSortingLayer after each frame's updates
// (its LateUpdate), in registration order.
class SortingLayerUpdater : public SingletonComponent<SortingLayerUpdater> {
public:
  // Registers once per component; nothing before this updater has woken.
  void add(AutoSortingLayer& layer);
  void remove(AutoSortingLayer& layer);
  // The same on the current instance, when there is one.
  static void Add(AutoSortingLayer& layer);
  static void Remove(AutoSortingLayer& layer);

  bool Contains(const AutoSortingLayer& layer) const;
  std::size_t Count() const { return sortingLayers_.size(); }

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  struct Entry {
    engine::Ref<AutoSortingLayer> layer;
    std::int64_t id;
  };
  std::vector<Entry> sortingLayers_;
  std::unordered_set<std::int64_t> lookup_;
  bool created_ = false;
};

} // namespace framework
