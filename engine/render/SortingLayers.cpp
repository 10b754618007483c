/*
 * Holds one process-wide list of layer names, where a name's position is its draw rank. SetNames
 * replaces the list and bumps a version. SortingLayerChoice stores a name and compares that
 * version to tell when its cached index is stale.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// The list is never empty and defaultIndex always points at Default in it, which NameOf relies on
// for its fallback.
struct State {
  std::vector<std::string> names{std::string(SortingLayers::DefaultName)};
  int defaultIndex = 0;
  unsigned version = 0;
};
// Built on first use, so it is ready even for calls made during static initialisation.
State& Get() {
  static State state;
  return state;
}
} // namespace

void SortingLayers::SetNames(std::vector<std::string> names) {
  State& s = Get();
  std::vector<std::string> unique;
  for (auto& name : names) {
    // The first of several equal names keeps its place: A, B, A becomes A, B.
    if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(std::move(name));
  }
  if (std::find(unique.begin(), unique.end(), DefaultName) == unique.end()) {
    // Goes in front, moving the given names up by one index.
    unique.insert(unique.begin(), std::string(DefaultName));
  }
  s.names = std::move(unique);
  s.defaultIndex = static_cast<int>(std::find(s.names.begin(), s.names.end(), DefaultName) - s.names.begin());
  ++s.version;
}

const std::vector<std::string>& SortingLayers::Names() { return Get().names; }

std::optional<int> SortingLayers::Find(std::string_view name) {
  const auto& names = Get().names;
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<int>(it - names.begin());
}

int SortingLayers::IndexOf(std::string_view name) {
  if (auto index = Find(name)) return *index;
  Log::Warning("Unknown sorting layer \"" + std::string(name) + "\": using Default");
  return DefaultIndex();
}

int SortingLayers::DefaultIndex() { return Get().defaultIndex; }

const std::string& SortingLayers::NameOf(int index) {
  const State& s = Get();
  if (index < 0 || index >= static_cast<int>(s.names.size())) return s.names[s.defaultIndex];
  return s.names[index];
}

unsigned SortingLayers::Version() { return Get().version; }

void SortingLayerChoice::SetName(std::string_view name) {
  name_ = SortingLayers::NameOf(SortingLayers::IndexOf(name));
  // The version alone would not show that the name changed, so the cached index is dropped by
  // hand.
  known_ = false;
}

void SortingLayerChoice::SetIndex(int index) {
  name_ = SortingLayers::NameOf(index);
  known_ = false;
}

int SortingLayerChoice::Index() const {
  const unsigned version = SortingLayers::Version();
  if (!known_ || version_ != version) {
    // Uses Find to avoid a warning when a new list lacks the name. The name itself is kept, so the
    // layer is found again if a later list brings it back.
    index_ = SortingLayers::Find(name_).value_or(SortingLayers::DefaultIndex());
    version_ = version;
    known_ = true;
  }
  return index_;
}

} // namespace engine
